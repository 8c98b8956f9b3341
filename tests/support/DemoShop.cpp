/*
 * Builds the demo shop on a fresh test account set, then names the current database; loginAs logs
 * a demo user in through the data module's own login check and fails the running test when that
 * check refuses.
 */
#include "tests/support/DemoShop.h"

#include "admin/SetupCommands.h"
#include "core/DataModule.h"
#include "core/Prompt.h"

#include <QTest>

DemoShop::DemoShop() : m_set(std::make_unique<TestAccountSet>())
{
    SetupCommands::seedTemplates(m_set->db());
    SetupCommands::fillDemo(m_set->db(), QString::fromLatin1(kPassword));
    // Loaded after the demo fill, so the data module reads the company rows just written.
    DM->LoadCompany();
    DM->CurDatabaseName = QStringLiteral("演示帐套");
}

DemoShop::~DemoShop() = default;

void DemoShop::loginAs(const QString& userName)
{
    DM->FailedLogins = 0;
    // Only admin uses the account set's admin password; every demo user shares kPassword.
    const QString password = userName == QStringLiteral("admin") ? QString::fromLatin1(TestAccountSet::kAdminPassword)
                                                                 : QString::fromLatin1(kPassword);
    if (DM->CheckLogin(userName, password) != TDM::LoginResult::Ok)
        QTest::qFail(qPrintable(QStringLiteral("could not log in as %1").arg(userName)), __FILE__, __LINE__);
}
