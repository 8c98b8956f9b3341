/*
 * The back office's main window: a menu bar, a blue top band with quick buttons, a left band of
 * page buttons next to a stack of function pages, and a status bar. The constructor first turns
 * every catalogue entry into a QAction kept by name. It then builds the menus, buttons and links,
 * all of which trigger those actions, so whether each is enabled is fixed once from the window
 * registry. Catalogue actions run through runAction under ActionGuard. Three timers run: a
 * one-shot startup reminder, a five-minute message sender that other code controls through
 * MainHooks, and the status-bar clock.
 */
#include "mainwindow/TfrmMain.h"

#include "core/SystemIni.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/MainHooks.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainIcons.h"
#include "frameworks/ActionGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QTextBrowser>
#include <QVBoxLayout>
#include "printing/DesktopFiles.h"
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used as the window title and painted as the title in the top band.
const QString kTitle = QStringLiteral("澄序汽车美容维修管理系统");
// Left and right colours of the top band's horizontal gradient.
const QColor kDeep(18, 78, 140);
const QColor kBright(40, 150, 200);

// The top band: the shop's blue gradient with the emblem and the program title.
class TopBand : public QWidget {
public:
    explicit TopBand(QWidget* parent) : QWidget(parent)
    {
        // 78 pixels holds the 50-pixel quick buttons between the layout's 14-pixel top and bottom
        // margins (14+50+14).
        setFixedHeight(78);
        m_emblem = MainIcons::picture(QStringLiteral("banner"), QSize(84, 56));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().topRight());
        g.setColorAt(0, kDeep);
        g.setColorAt(1, kBright);
        p.fillRect(rect(), g);
        p.setPen(QColor(255, 255, 255, 60));
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
        // The 84-pixel emblem drawn at x 14 ends at 98, so the title starts at 108, ten pixels
        // further right.
        p.drawPixmap(14, 11, m_emblem);
        QFont f = font();
        f.setPointSize(16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // The picture buttons sit at the right; the title gets the room left of them.
        int right = width();
        // For example, in a band 1280 wide whose leftmost button is at x 720, the title gets
        // 720-8-108 = 604 pixels. With 60 or fewer, the title is not drawn at all.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) right = qMin(right, w->x());
        const int textLeft = 108;
        const int textWidth = right - 8 - textLeft;
        if (textWidth > 60)
            p.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(kTitle, Qt::ElideRight, textWidth));
    }

private:
    QPixmap m_emblem;
};

// Top-band buttons: white text on the gradient, a translucent box on hover, and dimmed text when
// disabled.
const char* kQuickButtonStyle =
    "QToolButton{color:white;font-size:8pt;border:1px solid transparent;border-radius:6px;padding:1px;}"
    "QToolButton:hover{background:rgba(255,255,255,45);border-color:rgba(255,255,255,90);}"
    "QToolButton:pressed{background:rgba(0,0,0,40);}"
    "QToolButton:disabled{color:rgba(255,255,255,110);}";

// Left band: a pale gradient, with the checked page button shown white, bold and with a blue left
// edge.
const char* kLeftBandStyle =
    "#leftBand{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #e4eff9,stop:1 #d3e4f3);"
    "border-right:1px solid #b9cfe4;}"
    "#leftBand QToolButton{color:#1b3d63;font-size:11pt;border:none;border-radius:8px;padding:6px 10px;"
    "text-align:left;}"
    "#leftBand QToolButton:hover{background:rgba(255,255,255,150);}"
    "#leftBand QToolButton:checked{background:white;color:#124e8c;font-weight:bold;border-left:4px solid #1d7fc6;}";

// Pages: white rounded frames for the function buttons and the link list on a light background,
// under an underlined header.
const char* kPageStyle =
    "QWidget#page{background:#f6f9fc;}"
    "QLabel#header{color:#124e8c;font-size:15pt;font-weight:bold;padding:4px 2px 8px 2px;"
    "border-bottom:2px solid #8fbde3;}"
    "QFrame#functions,QFrame#links{background:white;border:1px solid #d5e2ef;border-radius:10px;}"
    "QFrame#functions QToolButton{color:#1b3d63;border:1px solid transparent;border-radius:8px;padding:6px;}"
    "QFrame#functions QToolButton:hover{background:#eaf4fd;border-color:#b9d7f1;}"
    "QFrame#functions QToolButton:pressed{background:#d5e9fa;}"
    "QFrame#functions QToolButton:disabled{color:#a9b4bf;}"
    "QFrame#links QLabel{font-size:10pt;padding:3px 6px;}";

} // namespace

// When set, helpFile returns this path instead of the manual in the shared data folder.
QString TfrmMain::helpFileOverride;
// Replaceable opener used by openHelp. Local files go to DesktopFiles and other URLs to the
// desktop. A false result makes openHelp fall back to its own viewer.
std::function<bool(const QUrl&)> TfrmMain::openUrl = [](const QUrl& url) {
    return url.isLocalFile() ? DesktopFiles::open(url.toLocalFile()) : QDesktopServices::openUrl(url);
};

QString TfrmMain::helpFile()
{
    if (!helpFileOverride.isEmpty()) return helpFileOverride;
    return SystemIni::sharedDataFolder() + QStringLiteral("/help/index.html");
}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), m_loginTime(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kTitle);
    setWindowIcon(MainIcons::icon(QStringLiteral("page-service")));
    // Covers the primary screen minus 30 pixels of height; with no screen the default size is
    // kept.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        resize(r.width(), r.height() - 30);
        move(r.topLeft());
    }

    // The actions must exist before the menus, bands and pages are built, because those look them
    // up by name in m_actions.
    buildActions();
    buildMenus();

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(buildTopBand());
    auto* h = new QHBoxLayout;
    h->setSpacing(0);
    h->addWidget(buildLeftBand());
    pcMain = new QStackedWidget(central);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    // One stacked page per PageDef in catalogue order, so page indexes match the left-band button
    // indexes.
    for (int i = 0; i < MainActions::pages().size(); ++i) pcMain->addWidget(buildPage(i));
    h->addWidget(pcMain, 1);
    v->addLayout(h, 1);
    setCentralWidget(central);
    buildStatusBar();

    m_timer1.setInterval(1000);
    // Fires one second after it is started in showEvent; Timer1Timer stops it at once, so it acts
    // as a one-shot.
    connect(&m_timer1, &QTimer::timeout, this, ActionGuard::slot(this, &TfrmMain::Timer1Timer));
    // 300000 ms is five minutes between reminder-message sends.
    m_send.setInterval(300000);
    connect(&m_send, &QTimer::timeout, this, ActionGuard::slot(this, &TfrmMain::SendTimer));
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, &TfrmMain::updateClock);
    // Lets other windows start, stop and query the send timer. These lambdas capture this, so the
    // destructor clears them.
    MainHooks::sendTimerControl() = [this](bool running) { running ? m_send.start() : m_send.stop(); };
    MainHooks::sendTimerState() = [this] { return m_send.isActive(); };
}

TfrmMain::~TfrmMain()
{
    // Cleared so that later callers cannot reach a destroyed window through the hooks.
    MainHooks::sendTimerControl() = nullptr;
    MainHooks::sendTimerState() = nullptr;
}

void TfrmMain::buildActions()
{
    for (const ActionDef& def : MainActions::all()) {
        auto* a = new QAction(MainIcons::icon(def.icon), def.caption, this);
        a->setObjectName(def.name);
        a->setProperty("category", def.category);
        a->setProperty("module", def.moduleID);
        // Disabled when no window class is registered; the buttons and links built later copy this
        // state.
        a->setEnabled(MainActions::available(def));
        // The action name is copied into the lambda, and triggering goes through runAction, which
        // adds the right check and ActionGuard.
        connect(a, &QAction::triggered, this, [this, name = def.name] { runAction(name); });
        m_actions.insert(def.name, a);
    }
    // Creates the window's own commands. They have no module and therefore no right check; their
    // slots run under ActionGuard.
    auto own = [this](const QString& name, const QString& caption, const QString& icon, std::function<void()> slot) {
        auto* a = new QAction(caption, this);
        if (!icon.isEmpty()) a->setIcon(MainIcons::icon(icon));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, ActionGuard::slot(std::move(slot)));
        m_actions.insert(name, a);
        return a;
    };
    own(QStringLiteral("mnuExit"), QStringLiteral("退出系统"), QStringLiteral("exit"), [this] { close(); });
    own(QStringLiteral("mnuHelp"), QStringLiteral("帮助"), {}, [this] { openHelp(); });
    // About is offered only when a TfrmAbout window is registered.
    own(QStringLiteral("mnuAbout"), QStringLiteral("关于"), {}, [this] { openAbout(); })
        ->setEnabled(WindowRegistry::find(QStringLiteral("TfrmAbout")) != nullptr);
}

void TfrmMain::buildMenus()
{
    // Maps the catalogue's command tokens to the names of the own actions; any other item is
    // looked up unchanged as an action name.
    static const QHash<QString, QString> commands = {{QStringLiteral("cmd:exit"), QStringLiteral("mnuExit")},
                                                     {QStringLiteral("cmd:help"), QStringLiteral("mnuHelp")},
                                                     {QStringLiteral("cmd:about"), QStringLiteral("mnuAbout")}};
    for (const MenuDef& m : MainActions::menus()) {
        QMenu* menu = menuBar()->addMenu(m.title);
        for (int i = 0; i < m.items.size(); ++i) {
            const QString& item = m.items.at(i);
            // The comma expression adds the action to the menu and then yields it as a, so the
            // hiding step below has the action to work on.
            QAction* a = item == QLatin1String("-") ? menu->addSeparator()
                                                    : (menu->addAction(m_actions.value(commands.value(item, item))),
                                                       m_actions.value(commands.value(item, item)));
            // Items kept on the menu but not offered; these actions appear nowhere else.
            if (m.hiddenFrom >= 0 && i >= m.hiddenFrom) a->setVisible(false);
        }
    }
}

QToolButton* TfrmMain::pictureButton(const QString& actionName, const QString& caption, QSize iconSize, QSize buttonSize)
{
    // The action must already be in m_actions. The button copies its text, icon and enabled state
    // once, and a click triggers the action.
    QAction* a = m_actions.value(actionName);
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("btn_") + actionName);
    // An empty caption falls back to the action's own caption.
    b->setText(caption.isEmpty() ? a->text() : caption);
    b->setIcon(a->icon());
    b->setIconSize(iconSize);
    b->setFixedSize(buttonSize);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setEnabled(a->isEnabled());
    b->setProperty("action", actionName);
    connect(b, &QToolButton::clicked, a, &QAction::trigger);
    return b;
}

QWidget* TfrmMain::buildTopBand()
{
    auto* band = new TopBand(this);
    band->setObjectName(QStringLiteral("topBand"));
    band->setStyleSheet(QString::fromLatin1(kQuickButtonStyle));
    auto* h = new QHBoxLayout(band);
    h->setContentsMargins(8, 14, 10, 14);
    h->setSpacing(2);
    // The stretch pushes the quick buttons and the exit button to the right, leaving the left side
    // for the emblem and title that TopBand paints around them.
    h->addStretch(1);
    for (const QString& name : MainActions::quickButtons()) h->addWidget(pictureButton(name, {}, QSize(26, 26), QSize(65, 50)));
    h->addSpacing(12);
    auto* exit = new QToolButton(band);
    exit->setObjectName(QStringLiteral("btnExit"));
    exit->setText(QStringLiteral("退出系统"));
    exit->setIcon(MainIcons::icon(QStringLiteral("exit")));
    exit->setIconSize(QSize(26, 26));
    exit->setFixedSize(65, 50);
    exit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    exit->setAutoRaise(true);
    exit->setCursor(Qt::PointingHandCursor);
    // Goes through close, so closeEvent still asks for confirmation.
    connect(exit, &QToolButton::clicked, this, &TfrmMain::close);
    h->addWidget(exit);
    return band;
}

QWidget* TfrmMain::buildLeftBand()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("leftBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setFixedWidth(168);
    band->setStyleSheet(QString::fromLatin1(kLeftBandStyle));
    auto* v = new QVBoxLayout(band);
    v->setContentsMargins(8, 14, 8, 14);
    v->setSpacing(6);
    const QList<PageDef>& pages = MainActions::pages();
    for (int i = 0; i < pages.size(); ++i) {
        auto* b = new QToolButton(band);
        b->setObjectName(pages.at(i).button);
        b->setText(pages.at(i).title);
        b->setIcon(MainIcons::icon(pages.at(i).icon));
        b->setIconSize(QSize(36, 36));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedSize(152, 58);
        b->setCheckable(true);
        // Auto-exclusive buttons with the same parent act as a radio group: checking one unchecks
        // the others.
        b->setAutoExclusive(true);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, i] { showPage(i); });
        m_pageButtons.append(b);
        v->addWidget(b);
    }
    v->addStretch(1);
    return band;
}

QWidget* TfrmMain::buildPage(int index)
{
    const PageDef& def = MainActions::pages().at(index);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QString::fromLatin1(kPageStyle));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(24, 16, 24, 16);
    v->setSpacing(14);
    auto* header = new QLabel(def.header, page);
    header->setObjectName(QStringLiteral("header"));
    v->addWidget(header);

    auto* functions = new QFrame(page);
    functions->setObjectName(QStringLiteral("functions"));
    auto* grid = new QGridLayout(functions);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(10);
    // Four buttons per row; for example, the button at index 5 lands in row 1, column 1.
    const int perRow = 4;
    for (int i = 0; i < def.buttons.size(); ++i)
        grid->addWidget(pictureButton(def.buttons.at(i).action, def.buttons.at(i).caption, QSize(48, 48), QSize(112, 88)),
                        i / perRow, i % perRow);
    functions->setMinimumWidth(640);
    v->addWidget(functions, 0, Qt::AlignLeft);

    auto* links = new QFrame(page);
    links->setObjectName(QStringLiteral("links"));
    auto* lg = new QGridLayout(links);
    lg->setContentsMargins(16, 10, 16, 10);
    lg->setHorizontalSpacing(28);
    lg->setVerticalSpacing(2);
    // Links fill three columns from top to bottom. Seven links give (7+2)/3 = 3 per column, so
    // link 4 sits in row 1 of column 1 and link 6 alone in column 2. With no links the loop never
    // divides by the zero.
    const int perColumn = (def.links.size() + 2) / 3;
    for (int i = 0; i < def.links.size(); ++i) {
        const PageLinkDef& l = def.links.at(i);
        auto* label = new QLabel(links);
        label->setObjectName(QStringLiteral("lnk_") + l.action);
        // A disabled action gets grey text with no anchor, so linkActivated cannot fire for it.
        const bool on = m_actions.value(l.action)->isEnabled();
        // The href is the action name, which linkActivated hands back to runAction.
        label->setText(on ? QStringLiteral("<a href=\"%1\" style=\"color:#1a5d9e;text-decoration:none\">%2</a>").arg(l.action, l.caption)
                          : QStringLiteral("<span style=\"color:#a9b4bf\">%1</span>").arg(l.caption));
        label->setEnabled(on);
        label->setProperty("caption", l.caption);
        label->setProperty("action", l.action);
        label->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
        connect(label, &QLabel::linkActivated, this, [this](const QString& name) { runAction(name); });
        lg->addWidget(label, i % perColumn, i / perColumn);
    }
    links->setMinimumWidth(640);
    v->addWidget(links, 0, Qt::AlignLeft);
    v->addStretch(1);
    return page;
}

void TfrmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    auto pane = [bar](const QString& name, int width, Qt::Alignment align) {
        auto* l = new QLabel(bar);
        l->setObjectName(name);
        l->setFixedWidth(width);
        l->setAlignment(align | Qt::AlignVCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(l);
        return l;
    };
    pane(QStringLiteral("stbWelcome"), 161, Qt::AlignHCenter)->setText(QStringLiteral("欢迎使用澄序软件！"));
    m_stbDatabase = pane(QStringLiteral("stbDatabase"), 200, Qt::AlignLeft);
    m_stbUser = pane(QStringLiteral("stbUser"), 160, Qt::AlignLeft);
    m_stbLoginTime = pane(QStringLiteral("stbLoginTime"), 200, Qt::AlignLeft);
    m_stbClock = new QLabel(bar);
    m_stbClock->setObjectName(QStringLiteral("stbClock"));
    m_stbClock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(m_stbClock);
    // Filled once immediately so the pane is not empty during the first second.
    updateClock();
    m_clock.start();
}

void TfrmMain::updateClock()
{
    m_stbClock->setText(QStringLiteral("系统时间：") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void TfrmMain::showPage(int index)
{
    // Indexes outside the stack are ignored.
    if (index < 0 || index >= pcMain->count()) return;
    pcMain->setCurrentIndex(index);
    // Checking the matching button keeps the left band in step when code changes the page.
    m_pageButtons.at(index)->setChecked(true);
}

int TfrmMain::currentPage() const { return pcMain->currentIndex(); }

// Catalogue actions go through MainActions::run. Names found only in m_actions, such as mnuExit,
// are triggered directly, and their slots carry their own guard.
void TfrmMain::runAction(const QString& name)
{
    // A database error inside the action's window is shown; the main window stays.
    if (const ActionDef* def = MainActions::find(name)) ActionGuard::run([&] { MainActions::run(*def, this); });
    else if (QAction* a = m_actions.value(name)) a->trigger();
}

void TfrmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Later shows, such as restoring from minimised, skip this one-time setup.
    if (m_shown) return;
    m_shown = true;
    showPage(0);
    // An SQLite account set is named by its file, the whole path in the tooltip.
    const QString set = DM->CurDatabaseName;
    const bool file = set.contains(QLatin1Char('/'));
    // For example, a set stored as "/data/shop.main.db" shows as "shop.main"; a name without '/'
    // is shown as it is.
    m_stbDatabase->setText(QStringLiteral("帐套名称：") + (file ? QFileInfo(set).completeBaseName() : set));
    m_stbDatabase->setToolTip(set);
    m_stbUser->setText(QStringLiteral("登录用户名：") + DM->CurUserName);
    m_stbLoginTime->setText(QStringLiteral("登录时间：") + m_loginTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    // Started here so the startup reminder comes one second after the window first appears.
    m_timer1.start();
    ActionGuard::run([this] {
        // With no company row, the send timer keeps its current state. Otherwise the first row's
        // FSend flag starts or stops it, and a null flag counts as off.
        if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Sys_Company")) != QLatin1String("0")) {
            const bool send = DM->QueryValue(QStringLiteral("SELECT COALESCE(FSend,0) FROM Sys_Company LIMIT 1")).toInt() != 0;
            send ? m_send.start() : m_send.stop();
        }
    });
}

void TfrmMain::Timer1Timer()
{
    // Stopped first so the reminder runs only once.
    m_timer1.stop();
    // A true result from CheckEnterRight for Sys004 skips the reminder.
    if (DM->CheckEnterRight(QStringLiteral("Sys004"), false)) return;
    // When no hook is set, nothing happens.
    if (MainHooks::startupReminder()) MainHooks::startupReminder()(this);
}

void TfrmMain::SendTimer()
{
    // Runs every five minutes while the timer is active; with no hook set, nothing happens.
    if (MainHooks::sendReminderMessages()) MainHooks::sendReminderMessages()();
}

void TfrmMain::openHelp()
{
    const QString file = helpFile();
    // Checked first so a missing manual gives a warning instead of a failed open.
    if (!QFile::exists(file)) {
        Prompt::hint(QStringLiteral("帮助文件不存在！"), Prompt::Warning);
        return;
    }
    if (openUrl(QUrl::fromLocalFile(file))) return;
    // No browser on this desktop: the manual opens inside the program.
    QDialog viewer(this);
    viewer.setObjectName(QStringLiteral("frmHelp"));
    viewer.setWindowTitle(QStringLiteral("帮助"));
    viewer.resize(900, 650);
    auto* browser = new QTextBrowser(&viewer);
    browser->setObjectName(QStringLiteral("txtHelp"));
    browser->setOpenExternalLinks(false);
    // External opening is off, so links inside the manual are followed within this viewer.
    browser->setSource(QUrl::fromLocalFile(file));
    auto* lay = new QVBoxLayout(&viewer);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(browser);
    viewer.exec();
}

void TfrmMain::openAbout() { ModalWindow::open(QStringLiteral("TfrmAbout"), this); }

void TfrmMain::closeEvent(QCloseEvent* e)
{
    // Every close passes through this question, whether it comes from the menu, the exit button or
    // the title bar; declining keeps the window open.
    if (!Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否退出本系统?"))) {
        e->ignore();
        return;
    }
    // The timers are stopped before the window closes, so no reminder or send starts during
    // shutdown.
    m_timer1.stop();
    m_send.stop();
    e->accept();
}
