/*
 * A first-run dialog that sets up an account set and writes its connection to the ini path given
 * to the constructor. A stack holds the choices page and the demo, local SQLite and PostgreSQL
 * server pages. showPage and finish use the Page value as the stack index, so the pages are added
 * in that order. finish dispatches on the current page, and each finish step checks its page,
 * opens the database, builds the schema only when none is stored, and writes the ini; the dialog
 * accepts only when the step returns true. Busy shows a waiting text and cursor around the slow
 * steps.
 */
#include "admin/TfrmSetup.h"

#include "admin/SetupCommands.h"
#include "core/Prompt.h"
#include "core/SystemIni.h"
#include "database/PgServer.h"
#include "database/Schema.h"
#include "database/SchemaManager.h"
#include "printing/FileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel* note(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:#1a4f8b;"));
    return l;
}

QLineEdit* passwordBox(QWidget* parent, const QString& text = {})
{
    auto* e = new QLineEdit(text, parent);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// A scope guard around a blocking step. The constructor sets the label and the wait cursor; the
// destructor restores the cursor and clears the label, also when a DbError leaves the scope.
class Busy {
public:
    Busy(QLabel* label, const QString& text) : m_label(label)
    {
        m_label->setText(text);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Lets pending paints run, but not user input, so the waiting text is on screen before the
        // work blocks the event loop.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~Busy()
    {
        QApplication::restoreOverrideCursor();
        m_label->clear();
    }

private:
    QLabel* m_label;
};

} // namespace

TfrmSetup::TfrmSetup(const QString& iniPath, QWidget* parent) : QDialog(parent), m_iniPath(iniPath)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("帐套设置"));
    setMinimumWidth(560);
    auto* root = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(choicesPage());
    m_pages->addWidget(demoPage());
    m_pages->addWidget(localPage());
    m_pages->addWidget(serverPage());
    root->addWidget(m_pages);
    m_busy = new QLabel(this);
    root->addWidget(m_busy);
    auto* buttons = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("上一步"), this);
    m_finish = new QPushButton(QStringLiteral("完成"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    for (QPushButton* b : {m_back, m_finish, close}) b->setAutoDefault(false);
    buttons->addWidget(m_back);
    buttons->addStretch();
    buttons->addWidget(m_finish);
    buttons->addWidget(close);
    root->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, [this] { showPage(Choices); });
    connect(m_finish, &QPushButton::clicked, this, &TfrmSetup::finish);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // What system.ini names already: its page, filled in.
    const SystemIni ini = SystemIni::read(iniPath);
    // Relies on the pages built above, since it fills their boxes. An empty database name opens
    // the choices page. A PostgreSQL driver in any letter case fills and opens the server page;
    // any other driver is treated as a file, which only prefills the local file box before the
    // choices page opens.
    if (!ini.databaseName.isEmpty()) {
        if (ini.driver.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
            const ConnectionSettings c = ini.connection();
            edHost->setText(c.host);
            // A port of 0 keeps the 5432 already in the box.
            if (c.port) edPort->setText(QString::number(c.port));
            edDatabase->setText(c.database);
            edUser->setText(c.user);
            showPage(Server);
            return;
        }
        edFile->setText(ini.connection().database);
    }
    showPage(Choices);
}

QWidget* TfrmSetup::choicesPage()
{
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("欢迎使用澄序汽车美容维修管理系统。请选择怎样开始："), page);
    title->setStyleSheet(QStringLiteral("font-size:11pt;font-weight:bold;"));
    lay->addWidget(title);
    auto* grid = new QGridLayout;
    struct Choice { QString caption, text; Page page; };
    const Choice choices[] = {
        {QStringLiteral("试用演示店"),
         QStringLiteral("建立一个有六个月营业数据的演示帐套，马上试用各项功能。演示数据不是真实的店铺数据。"), Demo},
        {QStringLiteral("在本机新建店铺帐套"),
         QStringLiteral("只有这一台电脑使用本系统。帐套保存在本机的数据文件夹，请经常备份。"), Local},
        {QStringLiteral("连接店铺的数据库服务器"),
         QStringLiteral("几台电脑共用店里 PostgreSQL 数据库服务器上的帐套：新建帐套，或连接已有的帐套。"), Server},
    };
    int row = 0;
    for (const Choice& c : choices) {
        auto* b = new QPushButton(c.caption, page);
        b->setMinimumSize(200, 48);
        b->setAutoDefault(false);
        grid->addWidget(b, row, 0);
        auto* l = new QLabel(c.text, page);
        l->setWordWrap(true);
        grid->addWidget(l, row, 1);
        // The page value is copied into the lambda because c is only a loop reference.
        const Page target = c.page;
        connect(b, &QPushButton::clicked, this, [this, target] { showPage(target); });
        ++row;
    }
    grid->setColumnStretch(1, 1);
    lay->addLayout(grid);
    lay->addStretch();
    return page;
}

QWidget* TfrmSetup::demoPage()
{
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(note(QStringLiteral("演示帐套建立在 %1。\n登录名 admin；演示操作员“收银员”“维修主管”使用同一个密码。")
                            .arg(QDir(SystemIni::dataFolder()).filePath(QStringLiteral("qarvo-demo.db"))),
                        page));
    auto* form = new QFormLayout;
    // A playground's password, shown so that it can be remembered and changed.
    edDemoPassword = new QLineEdit(QStringLiteral("888888"), page);
    form->addRow(QStringLiteral("登录密码："), edDemoPassword);
    lay->addLayout(form);
    lay->addStretch();
    return page;
}

QWidget* TfrmSetup::localPage()
{
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(note(QStringLiteral("帐套是本机上的一个文件，只供这一台电脑使用。放在数据文件夹里，不要放在共享文件夹或网盘中。"), page));
    auto* form = new QFormLayout;
    edShopName = new QLineEdit(page);
    form->addRow(QStringLiteral("店铺名称："), edShopName);
    // Defaults to qarvo.db in the data folder, next to the demo file.
    edFile = new QLineEdit(QDir(SystemIni::dataFolder()).filePath(QStringLiteral("qarvo.db")), page);
    auto* browse = new QPushButton(QStringLiteral("浏览..."), page);
    browse->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edFile);
    fileRow->addWidget(browse);
    form->addRow(QStringLiteral("帐套文件："), fileRow);
    edPassword = passwordBox(page);
    edPassword2 = passwordBox(page);
    form->addRow(QStringLiteral("管理员密码："), edPassword);
    form->addRow(QStringLiteral("确认密码："), edPassword2);
    lay->addLayout(form);
    lay->addWidget(note(QStringLiteral("登录名为 admin。已有帐套的文件直接使用，密码不变。"), page));
    lay->addStretch();
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString f = FileDialogs::saveFile(this, QStringLiteral("帐套文件"), edFile->text(), QStringLiteral("帐套文件 (*.db)"),
                                                SystemIni::dataFolder(), false);
        // An empty result leaves the box as it was.
        if (!f.isEmpty()) edFile->setText(f);
    });
    return page;
}

QWidget* TfrmSetup::serverPage()
{
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(note(QStringLiteral("填写店里数据库服务器的地址和登录名。密码保存在本机用户的 ~/.pgpass 文件中，不写入设置文件。"), page));
    auto* form = new QFormLayout;
    edHost = new QLineEdit(page);
    edHost->setPlaceholderText(QStringLiteral("如 192.168.1.10；本机服务器可不填"));
    edPort = new QLineEdit(QStringLiteral("5432"), page);
    edDatabase = new QLineEdit(QStringLiteral("qarvo"), page);
    edUser = new QLineEdit(page);
    edServerPassword = passwordBox(page);
    edServerPassword->setPlaceholderText(QStringLiteral("已保存在 ~/.pgpass 中时可不填"));
    form->addRow(QStringLiteral("服务器："), edHost);
    form->addRow(QStringLiteral("端口："), edPort);
    form->addRow(QStringLiteral("数据库："), edDatabase);
    form->addRow(QStringLiteral("登录名："), edUser);
    form->addRow(QStringLiteral("密码："), edServerPassword);
    cbCreate = new QCheckBox(QStringLiteral("数据库不存在时新建"), page);
    // Checked by default, so finishServer asks to create a missing database unless the user
    // unticks this.
    cbCreate->setChecked(true);
    form->addRow(QString(), cbCreate);
    auto* testRow = new QHBoxLayout;
    auto* test = new QPushButton(QStringLiteral("测试连接"), page);
    test->setAutoDefault(false);
    lblTest = new QLabel(page);
    lblTest->setWordWrap(true);
    testRow->addWidget(test);
    testRow->addWidget(lblTest, 1);
    form->addRow(QString(), testRow);
    edPgAdmin = passwordBox(page);
    edPgAdmin2 = passwordBox(page);
    form->addRow(QStringLiteral("管理员密码："), edPgAdmin);
    form->addRow(QStringLiteral("确认密码："), edPgAdmin2);
    lay->addLayout(form);
    lay->addWidget(note(QStringLiteral("管理员密码只在新建帐套时使用（登录名 admin）；连接已有的帐套时不用填写。"), page));
    lay->addStretch();
    connect(test, &QPushButton::clicked, this, &TfrmSetup::testConnection);
    return page;
}

void TfrmSetup::showPage(Page page)
{
    // The Back and finish buttons are hidden on the choices page, where the choice buttons do the
    // navigation. The focus moves to the first box of the local and server pages.
    m_pages->setCurrentIndex(page);
    m_back->setVisible(page != Choices);
    m_finish->setVisible(page != Choices);
    m_finish->setText(page == Demo ? QStringLiteral("建立演示帐套") : QStringLiteral("完成"));
    if (page == Local) edShopName->setFocus();
    if (page == Server) edHost->setFocus();
}

void TfrmSetup::finish()
{
    bool done = false;
    // The Choices case does nothing; the button is hidden there anyway.
    switch (Page(m_pages->currentIndex())) {
    case Demo: done = finishDemo(); break;
    case Local: done = finishLocal(); break;
    case Server: done = finishServer(); break;
    case Choices: break;
    }
    if (done) accept();
}

bool TfrmSetup::passwordsAgree(QLineEdit* a, QLineEdit* b)
{
    // An empty first box is reported first. On a mismatch only the confirmation is cleared, so the
    // user retypes just that one.
    if (a->text().isEmpty()) {
        Prompt::hint(QStringLiteral("请设置管理员密码！"));
        a->setFocus();
        return false;
    }
    if (a->text() != b->text()) {
        Prompt::hint(QStringLiteral("两次输入的密码不一致！"));
        b->clear();
        b->setFocus();
        return false;
    }
    return true;
}

bool TfrmSetup::writeIni(const ConnectionSettings& c)
{
    QString error;
    // The error text from SetupCommands is shown together with a hint about the folder's
    // permissions.
    if (!SetupCommands::writeIni(m_iniPath, c, &error)) {
        Prompt::info(QStringLiteral("%1\n请检查这个文件夹是否可写。").arg(error), Prompt::Warning);
        return false;
    }
    return true;
}

bool TfrmSetup::useSqlite(const QString& file, const QString& password, const QString& password2, bool demo,
                          const QString& shopName)
{
    const QFileInfo fi(file);
    // A path that names a folder is refused; a path that does not exist yet passes.
    if (fi.exists() && !fi.isFile()) {
        Prompt::hint(QStringLiteral("“%1”是一个文件夹，请填写帐套文件的名称。").arg(file));
        return false;
    }
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(fi.absolutePath())) {
        Prompt::info(QStringLiteral("无法建立文件夹 %1，请换一个位置。").arg(fi.absolutePath()), Prompt::Warning);
        return false;
    }
    Database db(ConnectionSettings::sqlite(fi.absoluteFilePath()));
    QString error;
    if (!db.open(&error)) {
        Prompt::info(QStringLiteral("无法打开帐套文件 %1：%2\n请换一个位置或文件名。").arg(file, error), Prompt::Warning);
        return false;
    }
    try {
        // A stored version above 0 means the file already holds a schema. The user is asked
        // whether to use it, and declining returns false without writing the ini.
        const int version = SchemaManager(db).storedVersion();
        if (version > 0) {
            // An account set is already there: it is used as it is (upgraded at the program's start).
            if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("%1 中已有帐套，是否直接使用它？").arg(file))) return false;
        } else {
            // Passwords are compared only when a new set is built.
            if (password != password2) {
                Prompt::hint(QStringLiteral("两次输入的密码不一致！"));
                return false;
            }
            // Busy lives until the end of this block, so it covers both initialise and the name
            // update.
            Busy busy(m_busy, demo ? QStringLiteral("正在建立演示帐套，需要几十秒，请稍候……") : QStringLiteral("正在建立帐套，请稍候……"));
            SetupCommands::initialise(db, password, demo);
            // A non-blank shop name, trimmed, becomes both the full and the short company name.
            if (!shopName.trimmed().isEmpty())
                db.exec(QStringLiteral("UPDATE Sys_Company SET FCompanyName=?, FShortName=?"), {shopName.trimmed(), shopName.trimmed()});
        }
    } catch (const DbError& e) {
        // A DbError from the version read, initialise or the name update ends here, and the ini is
        // not written.
        Prompt::info(QStringLiteral("建立帐套失败：%1").arg(e.message()), Prompt::Warning);
        return false;
    }
    // The ini gets the settings the open database reports, which were built from the absolute file
    // path.
    return writeIni(db.settings());
}

bool TfrmSetup::finishDemo()
{
    if (edDemoPassword->text().isEmpty()) {
        Prompt::hint(QStringLiteral("请设置管理员密码！"));
        edDemoPassword->setFocus();
        return false;
    }
    const QString file = QDir(SystemIni::dataFolder()).filePath(QStringLiteral("qarvo-demo.db"));
    // The demo always uses the fixed file in the data folder. The same text goes in as both
    // passwords, so the comparison in useSqlite always passes, and no shop name is set.
    if (!useSqlite(file, edDemoPassword->text(), edDemoPassword->text(), true, QString())) return false;
    Prompt::hint(QStringLiteral("演示帐套已建立。请以 admin 和密码 %1 登录。").arg(edDemoPassword->text()));
    return true;
}

bool TfrmSetup::finishLocal()
{
    const QString file = edFile->text().trimmed();
    if (file.isEmpty()) {
        Prompt::hint(QStringLiteral("请选择帐套文件！"));
        edFile->setFocus();
        return false;
    }
    // A file that exists and is not empty counts as an existing set, so no new password is
    // required for it. An empty or missing file needs both password boxes filled and in agreement.
    const bool existing = QFileInfo(file).isFile() && QFileInfo(file).size() > 0;
    if (!existing && !passwordsAgree(edPassword, edPassword2)) return false;
    if (!useSqlite(file, edPassword->text(), edPassword2->text(), false, edShopName->text())) return false;
    Prompt::hint(QStringLiteral("帐套设置完成。请以 admin 登录。"));
    return true;
}

namespace {
ConnectionSettings serverSettings(QLineEdit* host, QLineEdit* port, QLineEdit* database, QLineEdit* user)
{
    ConnectionSettings c;
    c.backend = Backend::PostgreSQL;
    c.host = host->text().trimmed();
    // toInt gives 0 for an empty box and for text that is not a number; finishServer tells these
    // apart by the text.
    c.port = port->text().trimmed().toInt();
    c.database = database->text().trimmed();
    c.user = user->text().trimmed();
    return c;
}
} // namespace

void TfrmSetup::testConnection()
{
    const ConnectionSettings c = serverSettings(edHost, edPort, edDatabase, edUser);
    if (c.database.isEmpty()) {
        lblTest->setText(QStringLiteral("请填写数据库名。"));
        edDatabase->setFocus();
        return;
    }
    QString error;
    PgServer::Failure failure = PgServer::Failure::None;
    std::unique_ptr<Database> db;
    {
        Busy busy(m_busy, QStringLiteral("正在连接服务器……"));
        // The braces end Busy right after the connect, so the cursor is back before the result is
        // shown. Where finishServer passes the create checkbox, this passes false.
        db = PgServer::connect(c, edServerPassword->text(), false, &error, &failure);
    }
    if (!db) {
        lblTest->setText(error);
        return;
    }
    int version = 0;
    try {
        // A failed version read is reported the same way as an empty database.
        version = SchemaManager(*db).storedVersion();
    } catch (const DbError&) {
    }
    lblTest->setText(version > 0 ? QStringLiteral("连接成功：服务器上已有帐套（数据库版本 %1），完成后直接使用它。").arg(version)
                                 : QStringLiteral("连接成功：数据库是空的，完成后在其中新建帐套。"));
}

bool TfrmSetup::finishServer()
{
    const ConnectionSettings c = serverSettings(edHost, edPort, edDatabase, edUser);
    if (c.database.isEmpty()) {
        Prompt::hint(QStringLiteral("请填写数据库名！"));
        edDatabase->setFocus();
        return false;
    }
    // An empty port box passes with port 0; any other text must parse to a number from 1 to 65535.
    // For example, "abc" gives 0 and "70000" is above the range, so both are refused.
    if (!edPort->text().trimmed().isEmpty() && (c.port <= 0 || c.port > 65535)) {
        Prompt::hint(QStringLiteral("端口应是 1 到 65535 之间的数字！"));
        edPort->setFocus();
        return false;
    }
    QString error;
    std::unique_ptr<Database> db;
    {
        Busy busy(m_busy, QStringLiteral("正在连接服务器……"));
        db = PgServer::connect(c, edServerPassword->text(), cbCreate->isChecked(), &error);
    }
    if (!db) {
        lblTest->setText(error);
        Prompt::info(error, Prompt::Warning);
        return false;
    }
    try {
        // The schema is built only when the server has none; for an existing set the admin
        // password boxes are ignored. A DbError here stops before the server password or the ini
        // is saved.
        if (SchemaManager(*db).storedVersion() == 0) {
            if (!passwordsAgree(edPgAdmin, edPgAdmin2)) return false;
            Busy busy(m_busy, QStringLiteral("正在服务器上建立帐套，请稍候……"));
            SetupCommands::initialise(*db, edPgAdmin->text(), false);
        }
    } catch (const DbError& e) {
        Prompt::info(QStringLiteral("建立帐套失败：%1").arg(e.message()), Prompt::Warning);
        return false;
    }
    // The server password is stored only when one was typed; an empty box relies on whatever is
    // already stored. If storing fails, setup stops before the ini is written.
    if (!edServerPassword->text().isEmpty() && !PgServer::storePassword(c, edServerPassword->text(), &error)) {
        Prompt::info(error, Prompt::Warning);
        return false;
    }
    // The ini is written last, so it only names a server whose set exists and whose password, when
    // given, was stored.
    if (!writeIni(db->settings())) return false;
    Prompt::hint(QStringLiteral("帐套设置完成。请以 admin 登录。"));
    return true;
}
