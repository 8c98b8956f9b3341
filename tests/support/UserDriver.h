#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include <Qt>

class QWidget;

// A person at the keyboard and mouse, for window tests.
//
// A story runs on its own thread (`runStory`); every action reaches the windows as real input
// events on the window thread — keys into the focused widget, clicks at the on-screen
// rectangle of a button, tab, menu item or grid cell found by its caption or column title —
// and every read is what a person sees: a cell's display text, a label, a message box's
// text, the active window's title. Nothing here calls a window's methods or writes a model.
// A modal window opened by an action simply becomes the active window the next step works in.
//
// Message boxes are the production ones (`MessageBoxPrompt`): a story reads and answers them
// (`expectMessage`). A step that cannot be done throws `StoryFailure` with an account of the
// step ("double-clicked 数量 of line 1: no editor opened") and the steps before it.
// A category of a bar chart as drawn: its label on the category axis, the length in pixels of
// the bar beside it (the parts of a stacked bar together; 0 when no bar is drawn there), and
// whether the label can be read (not hidden, not running into a neighbour's).
struct DrawnBar {
    QString label;
    double length = 0;
    bool shown = true;
};
// The categories of the chart view `chartView` (a QChartView), lying bars top to bottom or
// standing bars left to right. Call on the window thread.
QList<DrawnBar> barsDrawnIn(QWidget* chartView, Qt::Orientation bars);

class StoryFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class User {
public:
    explicit User(QString who = QStringLiteral("用户"));

    // --- Keyboard ---
    void type(const QString& text);                            // into the focused widget
    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void enter() { key(Qt::Key_Return); }

    // --- Mouse on named things of the active window ---
    // A push button, tool button, check box, radio button or toolbar action by its caption
    // ("保存", "派工"; an accelerator like "(&S)" is ignored). Fails when greyed or hidden.
    void click(const QString& caption);
    bool canClick(const QString& caption);          // shown and enabled
    bool isShown(const QString& caption);           // a button or label with that caption is visible
    void clickTab(const QString& caption);
    // The menu bar's `menu`, then its item `item` (sub-menus as further names).
    void menu(const QStringList& path);
    // The item of the popup menu that is open (a context menu).
    void clickMenuItem(const QString& item);
    void rightClickCell(const QString& column, int line, const QString& grid = {});

    // The input beside (right of, or below) the label `label` ("会员卡号", "出货仓库"; a
    // trailing colon on either side is ignored): clicked, its text selected, `text` typed.
    void fill(const QString& label, const QString& text);
    // Clicks into the input beside `label` without typing.
    void focus(const QString& label);
    void doubleClickBeside(const QString& label);
    // The drop-down beside `label`: opened by a click, `item` clicked in its list.
    void choose(const QString& label, const QString& item);
    // What the input or value label beside `label` shows.
    QString valueBeside(const QString& label);
    bool isEnabledBeside(const QString& label);
    // The text of a visible label that starts with `start` ("金额合计"), whole.
    QString labelStarting(const QString& start);

    // --- Grids (the grid of the active window that has a column titled `column`, or the
    //     one inside the group box titled `grid`). Lines count from 1. ---
    void clickCell(const QString& column, int line, const QString& grid = {});
    void doubleClickCell(const QString& column, int line, const QString& grid = {});
    // The "…" button at the right edge of a cell (on the current line, so the cell is clicked first).
    void clickCellButton(const QString& column, int line, const QString& grid = {});
    // Double-clicks the cell, checks that an editor opened, selects its text and types `text`,
    // then Enter.
    void editCell(const QString& column, int line, const QString& text, const QString& grid = {});
    // Clicks the cell and types into it (a closed cell opens its editor on the first key), Enter.
    void typeIntoCell(const QString& column, int line, const QString& text, const QString& grid = {});
    // In the open drop-down editor of a cell (double-clicked first), clicks `item`.
    void chooseInCell(const QString& column, int line, const QString& item, const QString& grid = {});
    QString cell(const QString& column, int line, const QString& grid = {});
    int lineCount(const QString& column, const QString& grid = {});
    // The line (from 1) whose `column` shows `text`, 0 when none.
    int findLine(const QString& column, const QString& text, const QString& grid = {});
    QString footer(const QString& column, const QString& grid = {});
    QStringList columnTitles(const QString& anyColumn, const QString& grid = {});
    bool cellHasEditor();                                       // an editor is open in a grid

    // The bars of the chart shown in the active window (see DrawnBar); fails when none is.
    QList<DrawnBar> chartBars(Qt::Orientation bars = Qt::Horizontal);

    // --- Windows and messages ---
    QString activeWindow();                                     // its title
    void waitForWindow(const QString& title, int timeoutMs = 10000);
    // Waits for a message box, checks its text (exact, or its start when `start`), clicks `button`.
    void expectMessage(const QString& text, const QString& button = QStringLiteral("确定"));
    void expectMessageStarting(const QString& start, const QString& button = QStringLiteral("确定"));
    QString messageText(int timeoutMs = 10000);                 // the open message box's text
    QString messageCaption(int timeoutMs = 10000);              // its title ("系统信息")
    void answer(const QString& button);                         // a button of the open message box
    bool messageOpen();
    void closeWindow();                                         // Esc, as a person leaves a dialog
    // Waits until `check` (run on the window thread, reading what is shown) holds.
    void waitUntil(const QString& what, const std::function<bool()>& check, int timeoutMs = 10000);

    // A step of the story in the account of a failure ("收银员: 保存 the sale").
    void note(const QString& step);
    [[noreturn]] void fail(const QString& what);
    // Fails with `what` unless `ok`.
    void check(bool ok, const QString& what);
    // Runs `f` on the window thread and returns its result: for reading the database at the
    // end of a story (never the windows).
    static void onWindowThread(const std::function<void()>& f);

private:
    void act(const QString& step, const std::function<void()>& f);
    // Waits while the window in front is still reading its rows.
    void waitForRows();
    QString m_who;
    QStringList m_steps;
};

// Runs `story` as a person on its own thread while this thread runs the windows; returns the
// failure's account, empty when the story went through. Open modal windows are closed after
// a failure. `start` (optional) runs first on this thread, e.g. to show the first window.
QString runStory(const std::function<void(User&)>& story, int timeoutMs = 180000);

// In a Qt Test slot.
#define QARVO_STORY(body)                                                                             \
    do {                                                                                              \
        const QString storyFailure_ = runStory(body);                                                 \
        QVERIFY2(storyFailure_.isEmpty(), qPrintable(storyFailure_));                                 \
    } while (0)
