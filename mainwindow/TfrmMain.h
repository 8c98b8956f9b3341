#pragma once
#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <functional>

class QAction;
class QLabel;
class QStackedWidget;
class QToolButton;
struct ActionDef;

// The back-office main window: menu bar, quick buttons, six function pages, status bar with
// a running clock, the start-up reminder and the automatic-sending timer.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // "act_Base001" ... and the own commands "mnuExit", "mnuHelp", "mnuAbout".
    QAction* action(const QString& name) const { return m_actions.value(name); }
    // Runs an action by name as its menu item would (also when its window is not available).
    void runAction(const QString& name);
    void showPage(int index);
    int currentPage() const;

    QStackedWidget* pcMain = nullptr;
    QTimer* Timer1() { return &m_timer1; }
    QTimer* Send() { return &m_send; }

    // Where the help manual is looked for and how it is opened; tests replace them.
    static QString helpFile();
    static QString helpFileOverride;
    static std::function<bool(const QUrl&)> openUrl;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildActions();
    void buildMenus();
    QWidget* buildTopBand();
    QWidget* buildLeftBand();
    QWidget* buildPage(int index);
    void buildStatusBar();
    QToolButton* pictureButton(const QString& action, const QString& caption, QSize iconSize, QSize buttonSize);
    void updateClock();
    void Timer1Timer();
    void SendTimer();
    void openHelp();
    void openAbout();

    QHash<QString, QAction*> m_actions;
    QList<QToolButton*> m_pageButtons;
    QLabel* m_stbDatabase = nullptr;
    QLabel* m_stbUser = nullptr;
    QLabel* m_stbLoginTime = nullptr;
    QLabel* m_stbClock = nullptr;
    QTimer m_timer1;
    QTimer m_send;
    QTimer m_clock;
    QDateTime m_loginTime;
    bool m_shown = false;
};
