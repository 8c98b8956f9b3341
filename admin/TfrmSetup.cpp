#include "admin/TfrmSetup.h"

#include "admin/SetupCommands.h"
#include "core/Prompt.h"
#include "core/SystemIni.h"
#include "database/SchemaManager.h"
#include "printing/FileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSetup::TfrmSetup(const QString& iniPath, QWidget* parent) : QDialog(parent), m_iniPath(iniPath)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("帐套设置"));
    auto* root = new QVBoxLayout(this);

    auto* kind = new QGroupBox(QStringLiteral("帐套位置"), this);
    auto* kindRow = new QHBoxLayout(kind);
    rbSqlite = new QRadioButton(QStringLiteral("本机单机帐套"), kind);
    rbPg = new QRadioButton(QStringLiteral("数据库服务器（多台电脑共用）"), kind);
    kindRow->addWidget(rbSqlite);
    kindRow->addWidget(rbPg);
    root->addWidget(kind);

    auto* form = new QFormLayout;
    edFile = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("浏览..."), this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edFile);
    fileRow->addWidget(browse);
    form->addRow(QStringLiteral("帐套文件："), fileRow);
    edHost = new QLineEdit(this);
    edPort = new QLineEdit(QStringLiteral("5432"), this);
    edDatabase = new QLineEdit(QStringLiteral("qarvo"), this);
    edUser = new QLineEdit(this);
    form->addRow(QStringLiteral("服务器："), edHost);
    form->addRow(QStringLiteral("端口："), edPort);
    form->addRow(QStringLiteral("数据库："), edDatabase);
    form->addRow(QStringLiteral("登录名："), edUser);
    edPassword = new QLineEdit(this);
    edPassword2 = new QLineEdit(this);
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword2->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("管理员密码："), edPassword);
    form->addRow(QStringLiteral("确认密码："), edPassword2);
    cbDemo = new QCheckBox(QStringLiteral("加入演示数据"), this);
    form->addRow(QString(), cbDemo);
    root->addLayout(form);
    auto* note = new QLabel(QStringLiteral("服务器的登录密码请写在 ~/.pgpass 中，本程序不保存数据库密码。"), this);
    note->setWordWrap(true);
    root->addWidget(note);
    lblState = new QLabel(this);
    root->addWidget(lblState);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("建立/升级帐套"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    root->addLayout(buttons);

    const SystemIni ini = SystemIni::read(iniPath);
    const bool pg = ini.driver.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
    (pg ? rbPg : rbSqlite)->setChecked(true);
    edFile->setText(!pg && !ini.databaseName.isEmpty() ? ini.connection().database
                                                        : QDir(SetupCommands::accountSetFolder()).filePath(QStringLiteral("qarvo.db")));
    if (pg) {
        edHost->setText(ini.serverName == QLatin1String(".") ? QString() : ini.serverName);
        if (ini.port) edPort->setText(QString::number(ini.port));
        edDatabase->setText(ini.databaseName);
        if (ini.userNameGiven) edUser->setText(ini.userName);
    }
    connect(rbSqlite, &QRadioButton::toggled, this, &TfrmSetup::switchKind);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString f = FileDialogs::saveFile(this, QStringLiteral("帐套文件"), edFile->text(), QStringLiteral("帐套文件 (*.db)"),
                                                SetupCommands::accountSetFolder(), false);
        if (!f.isEmpty()) edFile->setText(f);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (apply()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    switchKind();
}

void TfrmSetup::switchKind()
{
    const bool sqlite = rbSqlite->isChecked();
    edFile->setEnabled(sqlite);
    for (QLineEdit* e : {edHost, edPort, edDatabase, edUser}) e->setEnabled(!sqlite);
}

bool TfrmSetup::apply()
{
    SetupCommands::Options o;
    if (rbSqlite->isChecked()) {
        if (edFile->text().trimmed().isEmpty()) {
            Prompt::hint(QStringLiteral("请选择帐套文件！"));
            edFile->setFocus();
            return false;
        }
        o.sqliteFile = edFile->text().trimmed();
    } else {
        if (edDatabase->text().trimmed().isEmpty()) {
            Prompt::hint(QStringLiteral("请填写数据库名！"));
            edDatabase->setFocus();
            return false;
        }
        QStringList parts;
        if (!edHost->text().trimmed().isEmpty()) parts << "host=" + edHost->text().trimmed();
        if (!edPort->text().trimmed().isEmpty()) parts << "port=" + edPort->text().trimmed();
        parts << "dbname=" + edDatabase->text().trimmed();
        if (!edUser->text().trimmed().isEmpty()) parts << "user=" + edUser->text().trimmed();
        o.pgConninfo = parts.join(' ');
    }
    QString error;
    std::unique_ptr<Database> db = SetupCommands::openTarget(o, true, &error);
    if (!db) {
        Prompt::info(error, Prompt::Warning);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const bool fresh = SchemaManager(*db).storedVersion() == 0;
        if (fresh) {
            if (edPassword->text() != edPassword2->text()) {
                QApplication::restoreOverrideCursor();
                Prompt::hint(QStringLiteral("两次输入的密码不一致！"));
                edPassword->setFocus();
                return false;
            }
            SetupCommands::initialise(*db, edPassword->text(), cbDemo->isChecked());
        } else {
            // An existing account set keeps admin's password; a typed one replaces it.
            const QString pw = edPassword->text().isEmpty() ? QString() : edPassword->text();
            SetupCommands::initialise(*db, pw, cbDemo->isChecked() && !pw.isEmpty());
        }
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        Prompt::info(QStringLiteral("建立帐套失败：%1").arg(e.message()), Prompt::Warning);
        return false;
    }
    QApplication::restoreOverrideCursor();
    if (!SetupCommands::writeIni(m_iniPath, db->settings(), &error)) {
        Prompt::info(error, Prompt::Warning);
        return false;
    }
    Prompt::hint(QStringLiteral("帐套设置完成。"));
    return true;
}
