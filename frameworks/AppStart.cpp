#include "frameworks/AppStart.h"

#include "core/DataModule.h"
#include "core/HeapTuning.h"
#include "frameworks/MessageBoxPrompt.h"
#include "frameworks/LongWork.h"
#include "frameworks/TfrmLogin.h"
#include "frameworks/TfrmShow.h"
#include "frameworks/bill/TfrmUnStockAmount.h"
#include "core/MoneyToUpper.h"
#include "printing/ReportFunctions.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void AppStart::prepare(QApplication& app, const QString& title)
{
    HeapTuning::apply();
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(title);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    QFont f = QApplication::font();
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"), f.family()});
    f.setPointSize(9);
    QApplication::setFont(f);
    ReportFunctions::registerSmallToBig(MoneyToUpper);
    static MessageBoxPrompt prompt;
    Prompt::install(&prompt);
}

bool AppStart::connectAndLogin(const QString& title)
{
    if (TDM::create() != TDM::ConnectResult::Connected) return false;
    UnStockDetail::install();
    LongWork::warmUp(DM->AdoConn().settings());
    {
        TfrmShow splash(title);
        splash.exec();
    }
    if (Login(title) < 3) return true;
    TDM::destroy();
    return false;
}
