// Cheap checks over every registered window on the demo shop, reading what a person sees:
// columns wide enough for their titles and first values, nothing internal on screen, the
// toolbar as a granted role sees it, kept columns never offered, a reversed period refused.
#include "core/DataModule.h"
#include "frameworks/LongWork.h"
#include "core/Prompt.h"
#include "database/Database.h"
#include "database/ModuleCatalog.h"
#include "database/Schema.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/LineGrid.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/GridModel.h"
#include "frameworks/grid/TfrmColumn.h"
#include "frameworks/grid/UnseenColumns.h"
#include "frameworks/grid/RowSet.h"
#include "mainwindow/TfrmMain.h"
#include "tests/support/DemoShop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

namespace {

// Records every message and answers it as a person dismissing it would.
class RecordingPrompt : public Prompt {
public:
    RecordingPrompt() { Prompt::install(this); }
    ~RecordingPrompt() override { Prompt::install(nullptr); }
    Answer show(const QString&, const QString& text, Icon, Buttons buttons) override
    {
        texts << text;
        return buttons == YesNoButtons ? No : Ok;
    }
    QStringList texts;
};

QString plain(QString s)
{
    s.remove(QLatin1Char('&'));
    static const QRegularExpression accel(QStringLiteral("\\([A-Za-z0-9]\\)$"));
    s.remove(accel);
    return s.trimmed();
}

// The grids a person sees in a window (a frozen overlay is part of its grid).
QList<DataGrid*> shownGrids(QWidget* w)
{
    QList<DataGrid*> out;
    for (DataGrid* g : w->findChildren<DataGrid*>())
        if (g->isVisible() && g->window() == w && g->view()->isVisible()) out << g;
    return out;
}

QStringList visibleColumns(const DataGrid* g)
{
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        if (!g->view()->isColumnHidden(c)) out << g->columns().at(c).caption.trimmed();
    return out;
}

struct ToolbarState {
    QStringList enabled, disabled;
};

ToolbarState toolbarOf(QWidget* w)
{
    ToolbarState s;
    for (QToolBar* bar : w->findChildren<QToolBar*>()) {
        if (bar->window() != w || !bar->isVisible()) continue;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator() || !a->isVisible() || plain(a->text()).isEmpty()) continue;
            (a->isEnabled() ? s.enabled : s.disabled) << plain(a->text());
        }
    }
    return s;
}

// Every fault on its own line, then one failure that counts them.
#define report(faults)                                                                                   \
    do {                                                                                                 \
        for (const QString& f : faults) qWarning().noquote() << f;                                       \
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size()))); \
    } while (0)

} // namespace

class TestWindowChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<DemoShop> m_shop;
    std::unique_ptr<TfrmMain> m_main;
    QSet<QString> m_identifiers; // names of the code and the schema, lower case
    QHash<QString, QString> m_roles; // module -> the role holding its every function

    QPointer<QWidget> open(const QString& className)
    {
        const WindowEntry* entry = WindowRegistry::find(className);
        if (!entry) return {};
        QPointer<QWidget> w = entry->create(m_main.get());
        if (!w) return {};
        if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) return {};
        // The rows as a person sees them: once the window's reading (started just after its
        // showing) has ended and the window has fitted them.
        for (int settle = 0; settle < 3; ++settle) {
            QTest::qWait(20);
            for (LongWork* work : w->findChildren<LongWork*>()) work->wait(60000);
        }
        QTest::qWait(20);
        return w;
    }
    static void close(QPointer<QWidget>& w)
    {
        if (!w) return;
        w->hide();
        delete w.data();
    }

    // A role holding every function of `moduleID` (every module when empty, none with `none`).
    QString roleFor(const QString& moduleID, bool none = false)
    {
        if (!m_roles.contains(moduleID) || none)
            if (!none) m_roles.insert(moduleID, QStringLiteral("9%1").arg(m_roles.size() + 100));
        const QString roleID = none ? QStringLiteral("99") : m_roles.value(moduleID);
        Database& db = m_shop->db();
        if (db.exists(QStringLiteral("SELECT 1 FROM Sys_RoleInfo WHERE FRoleID=?"), {roleID})) return roleID;
        db.exec(QStringLiteral("INSERT INTO Sys_RoleInfo(FRoleID,FRoleName,FRemark) VALUES(?,?,'')"), {roleID, QStringLiteral("检查") + roleID});
        if (none) return roleID;
        for (const ModuleDef& m : ModuleCatalog::modules()) {
            if (!moduleID.isEmpty() && m.moduleID != moduleID) continue;
            db.exec(QStringLiteral("INSERT INTO Sys_Right(FRoleID,FModuleID,FListID,FIsSelect,FRemark)"
                                   " SELECT ?,FModuleID,FListID,1,'' FROM Sys_ModuleList WHERE FModuleID=?"),
                    {roleID, m.moduleID});
        }
        return roleID;
    }

    static QStringList registered()
    {
        QStringList out;
        for (const WindowEntry& e : WindowRegistry::all()) out << e.className;
        out.sort();
        return out;
    }

    // An internal name among the words of a shown text.
    QString internalWord(const QString& text) const
    {
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        static const QRegularExpression snake(QStringLiteral("^[A-Za-z]+[0-9]*_[A-Za-z0-9_]+$"));
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString w = it.next().captured();
            if (w.size() < 3) continue;
            if (snake.match(w).hasMatch() || m_identifiers.contains(w.toLower())) return w;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<DemoShop>();
        DemoShop::loginAs(QStringLiteral("admin"));
        {
            RecordingPrompt quiet;
            m_main = std::make_unique<TfrmMain>();
        }
        m_main->Timer1()->stop();
        // Names a person must never read: classes and keys of windows, modules, tables and
        // their columns. Short or common words ("Name", "ID") are not names of ours.
        for (const WindowEntry& e : WindowRegistry::all()) m_identifiers << e.className.toLower() << e.windowKey.toLower();
        for (const ModuleDef& m : ModuleCatalog::modules()) m_identifiers << m.moduleID.toLower();
        for (const TableDef& t : Schema::instance().tables()) {
            m_identifiers << t.name.toLower();
            for (const ColumnDef& c : t.columns)
                if (c.name.size() > 3 && c.name.startsWith(QLatin1Char('F'))) m_identifiers << c.name.toLower();
        }
    }

    void cleanupTestCase()
    {
        m_main.reset();
        m_shop.reset();
    }

    void init() { DemoShop::loginAs(QStringLiteral("admin")); }

    // At its opening size every column shows its whole title and the whole values of the first
    // rows, and no grid runs past the window's edge unless the window fills the screen.
    void columnsFitTitlesAndValues()
    {
        RecordingPrompt quiet;
        QStringList faults;
        const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
        for (const QString& cls : registered()) {
            QPointer<QWidget> w = open(cls);
            if (!w) {
                faults << cls + QStringLiteral(": did not open");
                continue;
            }
            for (DataGrid* g : shownGrids(w)) {
                QTableView* v = g->view();
                const QHeaderView* h = v->horizontalHeader();
                const int margin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1) + 1;
                int total = 0;
                for (int c = 0; c < g->columnCount(); ++c) {
                    if (v->isColumnHidden(c)) continue;
                    const GridColumn& col = g->columns().at(c);
                    const int width = h->sectionSize(c);
                    total += width;
                    const QString title = col.caption.trimmed();
                    if (h->fontMetrics().horizontalAdvance(title) + margin > width)
                        faults << QStringLiteral("%1 [%2]: title cut at %3 px").arg(cls, title).arg(width);
                    // Long free texts (a text message, a remark) stop at the widest column the
                    // grid makes by itself.
                    if (col.checkBox || width >= 360) continue;
                    for (int r = 0; r < std::min(g->rowCount(), 20); ++r) {
                        const QString text = g->gridModel()->index(r, c).data().toString();
                        if (v->fontMetrics().horizontalAdvance(text) + margin > width) {
                            faults << QStringLiteral("%1 [%2]: \"%3\" cut at %4 px").arg(cls, title, text).arg(width);
                            break;
                        }
                    }
                }
                if (total > v->viewport()->width() && w->width() < screenWidth)
                    faults << QStringLiteral("%1: columns %2 px in a grid of %3 px, window %4 px")
                                  .arg(cls).arg(total).arg(v->viewport()->width()).arg(w->width());
            }
            close(w);
        }
        report(faults);
    }

    // In a new bill every line cell the window declares editable opens an editor on a double
    // click and on typing.
    void editableCellsOpenEditors()
    {
        RecordingPrompt quiet;
        QStringList faults;
        int cells = 0;
        // A picker or message a click opens is closed as a person would.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        closer.start(200);
        for (const QString& cls : registered()) {
            QPointer<QWidget> w = open(cls);
            if (!w) continue;
            if (w->findChildren<LineGrid*>().isEmpty()) {
                close(w);
                continue;
            }
            for (QToolBar* bar : w->findChildren<QToolBar*>())
                for (QAction* a : bar->actions())
                    if (a->isVisible() && a->isEnabled() && plain(a->text()) == QStringLiteral("增加"))
                        QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
            QTest::qWait(20);
            for (LineGrid* g : w->findChildren<LineGrid*>()) {
                if (!g->isVisible() || g->rowCount() == 0) continue;
                QTableView* v = g->view();
                auto editorOpen = [v] {
                    for (QWidget* f = QApplication::focusWidget(); f; f = f->parentWidget())
                        if (f == v->viewport()) return QApplication::focusWidget() != v->viewport();
                    return false;
                };
                for (int c = 0; c < g->columnCount(); ++c) {
                    const GridColumn& col = g->columns().at(c);
                    if (col.readOnly || col.checkBox || !col.choices.isEmpty() || v->isColumnHidden(c)) continue;
                    const QModelIndex cell = g->gridModel()->index(0, c);
                    v->scrollTo(cell);
                    const QPoint at = v->visualRect(cell).center();
                    ++cells;
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
                    QTest::qWait(10);
                    if (!editorOpen()) faults << QStringLiteral("%1: double-clicked %2 of line 1: no editor opened").arg(cls, col.caption.trimmed());
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    if (!w || !w->isVisible()) break;
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
                    QTest::qWait(10);
                    if (!editorOpen()) faults << QStringLiteral("%1: typed into %2 of line 1: no editor opened").arg(cls, col.caption.trimmed());
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    if (!w || !w->isVisible()) break;
                }
            }
            close(w);
        }
        QVERIFY(cells > 20);
        report(faults);
    }

    // Titles, labels, buttons, tabs and the first rows' cells are the shop's words.
    void nothingInternalOnScreen()
    {
        RecordingPrompt quiet;
        QStringList faults;
        for (const QString& cls : registered()) {
            QPointer<QWidget> w = open(cls);
            if (!w) continue;
            auto look = [&](const QString& where, const QString& text) {
                const QString found = internalWord(text);
                if (!found.isEmpty()) faults << QStringLiteral("%1 %2: \"%3\"").arg(cls, where, text);
            };
            look(QStringLiteral("title"), w->windowTitle());
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->isVisible()) look(QStringLiteral("label"), l->text());
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->isVisible()) look(QStringLiteral("button"), b->text());
            for (QGroupBox* b : w->findChildren<QGroupBox*>())
                if (b->isVisible()) look(QStringLiteral("group"), b->title());
            for (QTabBar* t : w->findChildren<QTabBar*>())
                for (int i = 0; t->isVisible() && i < t->count(); ++i) look(QStringLiteral("tab"), t->tabText(i));
            for (QComboBox* c : w->findChildren<QComboBox*>())
                for (int i = 0; c->isVisible() && i < c->count(); ++i) look(QStringLiteral("list"), c->itemText(i));
            for (DataGrid* g : shownGrids(w))
                for (int c = 0; c < g->columnCount(); ++c) {
                    if (g->view()->isColumnHidden(c)) continue;
                    look(QStringLiteral("column"), g->columns().at(c).caption);
                    for (int r = 0; r < std::min(g->rowCount(), 20); ++r)
                        look(QStringLiteral("cell of %1").arg(g->columns().at(c).caption.trimmed()),
                             g->gridModel()->index(r, c).data().toString());
                }
            close(w);
        }
        report(faults);
    }

    // What admin may press, a role holding every function of the window's module may press;
    // every button admin may press is one of the module's functions or free to everyone; and
    // with no function at all "关闭" still closes.
    void rightsCanAlwaysBeGranted()
    {
        RecordingPrompt quiet;
        QStringList faults;
        const QString noRole = roleFor({}, true);
        for (const QString& cls : registered()) {
            DM->CurRoleID = QStringLiteral("1");
            QPointer<QWidget> w = open(cls);
            if (!w) continue;
            const ToolbarState admin = toolbarOf(w);
            const QString module = w->property("rightsModule").toString();
            close(w);
            if (admin.enabled.isEmpty()) continue;

            DM->CurRoleID = roleFor(module);
            w = open(cls);
            if (!w) {
                faults << QStringLiteral("%1: does not open for a role holding every function of %2").arg(cls, module);
                continue;
            }
            const ToolbarState granted = toolbarOf(w);
            close(w);
            for (const QString& b : admin.enabled)
                if (!granted.enabled.contains(b))
                    faults << QStringLiteral("%1: \"%2\" greyed for a role holding every function of %3").arg(cls, b, module.isEmpty() ? QStringLiteral("every module") : module);

            DM->CurRoleID = noRole;
            w = open(cls);
            if (!w) continue; // a window may refuse a role without its entry right
            if (!toolbarOf(w).enabled.contains(QStringLiteral("关闭")) && admin.enabled.contains(QStringLiteral("关闭")))
                faults << QStringLiteral("%1: \"关闭\" greyed for a role without its functions").arg(cls);
            close(w);
        }
        DM->CurRoleID = QStringLiteral("1");
        report(faults);
    }

    // Columns a window keeps for its own use are neither shown nor offered in "设置列...",
    // even after "全选"; the columns offered are ticked as they are shown.
    void keptColumnsStayUnseen()
    {
        RecordingPrompt quiet;
        QStringList faults;
        for (const QString& cls : registered()) {
            QPointer<QWidget> w = open(cls);
            if (!w) continue;
            try {
            for (DataGrid* g : shownGrids(w)) {
                if (g->windowKey().isEmpty()) continue;
                QStringList kept;
                for (const GridColumn& c : g->columns())
                    if (UnseenColumns::contains(g->windowKey(), c.caption)) kept << c.caption.trimmed();
                const QStringList shown = visibleColumns(g);
                for (const QString& k : kept)
                    if (shown.contains(k)) faults << QStringLiteral("%1: kept column %2 shown").arg(cls, k);
                // The column setup as a person opens it: right click, "设置列...".
                QStringList offered, ticked;
                QTimer::singleShot(0, this, [&] {
                    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (!menu) return;
                    for (QAction* a : menu->actions())
                        if (plain(a->text()) == QStringLiteral("设置列...")) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                });
                bool dialogSeen = false;
                QTimer::singleShot(300, this, [&] {
                    TfrmColumn* dlg = TfrmColumn::instance();
                    if (!dlg->isVisible()) return;
                    dialogSeen = true;
                    DataGrid* list = dlg->DBGridEh1();
                    for (int r = 0; r < list->rowCount(); ++r) {
                        offered << list->gridModel()->index(r, 0).data().toString().trimmed();
                        if (list->gridModel()->index(r, 1).data(Qt::CheckStateRole).toInt() == Qt::Checked) ticked << offered.last();
                    }
                    QTest::mouseClick(dlg->btnAll, Qt::LeftButton);
                    QTest::mouseClick(dlg->btnOk, Qt::LeftButton);
                });
                QWidget* vp = g->view()->viewport();
                const QPoint at(vp->width() / 2, std::min(vp->height() / 2, 30));
                QContextMenuEvent ev(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
                QApplication::sendEvent(vp, &ev);
                QTest::qWait(500);
                if (!dialogSeen) {
                    faults << QStringLiteral("%1: no \"设置列...\" on the grid's right click").arg(cls);
                    continue;
                }
                for (const QString& k : kept)
                    if (offered.contains(k)) faults << QStringLiteral("%1: kept column %2 offered in 设置列").arg(cls, k);
                for (const QString& o : offered)
                    if (shown.contains(o) != ticked.contains(o))
                        faults << QStringLiteral("%1: %2 is %3 but %4 in 设置列").arg(cls, o, shown.contains(o) ? "shown" : "unseen",
                                                                                      ticked.contains(o) ? "ticked" : "unticked");
                for (const QString& k : kept)
                    if (visibleColumns(g).contains(k)) faults << QStringLiteral("%1: kept column %2 shown after 全选").arg(cls, k);
            }
            } catch (const std::exception& e) {
                faults << QStringLiteral("%1: %2").arg(cls, QString::fromUtf8(e.what()));
            }
            close(w);
        }
        m_shop->db().exec(QStringLiteral("DELETE FROM Sys_Column"));
        report(faults);
    }

    // A period whose end is before its start is refused and nothing is listed anew.
    void reversedPeriodRefused()
    {
        QStringList faults;
        int windows = 0;
        for (const QString& cls : registered()) {
            RecordingPrompt prompt;
            QPointer<QWidget> w = open(cls);
            if (!w) continue;
            // The period: two date boxes side by side in one filter row.
            QList<QDateEdit*> dates;
            for (QDateEdit* d : w->findChildren<QDateEdit*>())
                if (d->isVisible() && d->isEnabled() && !d->isReadOnly() && d->window() == w) dates << d;
            // A period: two date boxes on one line with "至" between them.
            auto between = [w](QDateEdit* a, QDateEdit* b) {
                const QRect ra(a->mapTo(w, QPoint(0, 0)), a->size()), rb(b->mapTo(w, QPoint(0, 0)), b->size());
                if (a == b || std::abs(ra.top() - rb.top()) > 8 || rb.left() <= ra.right()) return false;
                for (QLabel* l : w->findChildren<QLabel*>()) {
                    const QRect rl(l->mapTo(w, QPoint(0, 0)), l->size());
                    if (l->isVisible() && QStringList{"至", "到"}.contains(l->text().trimmed()) && rl.left() >= ra.right() - 2
                        && rl.right() <= rb.left() + 2 && std::abs(rl.center().y() - ra.center().y()) < 12)
                        return true;
                }
                return false;
            };
            QDateEdit *from = nullptr, *to = nullptr;
            for (QDateEdit* a : dates)
                for (QDateEdit* b : dates)
                    if (!from && between(a, b)) from = a, to = b;
            // What runs the query: "查询" beside the filters, else the toolbar's.
            QAbstractButton* run = nullptr;
            for (const QString& caption : {QStringLiteral("查询"), QStringLiteral("刷新")}) {
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    if (!run && b->isVisible() && b->isEnabled() && b->window() == w && plain(b->text()) == caption) run = b;
                for (QToolBar* bar : w->findChildren<QToolBar*>())
                    for (QAction* a : bar->actions())
                        if (!run && a->isVisible() && a->isEnabled() && plain(a->text()) == caption)
                            run = qobject_cast<QAbstractButton*>(bar->widgetForAction(a));
            }
            if (!from || !run) {
                close(w);
                continue;
            }
            ++windows;
            // An empty (open) end takes today from the arrow key, as a person gives it a day.
            for (QDateEdit* d : {from, to})
                if (d->text().trimmed().isEmpty()) {
                    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(8, d->height() / 2));
                    QTest::keyClick(d, Qt::Key_Down);
                }
            // The end a year before the start: the year of the end box, one step down.
            QTest::mouseClick(to, Qt::LeftButton, {}, QPoint(8, to->height() / 2));
            QTest::keyClick(to, Qt::Key_Home);
            to->setCurrentSection(QDateTimeEdit::YearSection);
            QTest::keyClick(to, Qt::Key_Down);
            if (!(to->date() < from->date())) {
                faults << QStringLiteral("%1: could not set the end before the start").arg(cls);
                close(w);
                continue;
            }
            QList<QStringList> before;
            for (DataGrid* g : shownGrids(w)) before << QStringList{QString::number(g->rowCount())};
            prompt.texts.clear();
            QTest::mouseClick(run, Qt::LeftButton);
            QTest::qWait(20);
            if (!prompt.texts.contains(QStringLiteral("开始日期不能大于结束日期！")))
                faults << QStringLiteral("%1: %2 with %3 … %4 said %5").arg(cls, plain(run->text()), from->text(), to->text(),
                                                                              prompt.texts.isEmpty() ? QStringLiteral("nothing") : prompt.texts.join(QStringLiteral(" / ")));
            QList<QStringList> after;
            for (DataGrid* g : shownGrids(w)) after << QStringList{QString::number(g->rowCount())};
            if (before != after) faults << QStringLiteral("%1: the rows changed under a refused period").arg(cls);
            close(w);
        }
        QVERIFY(windows > 10);
        report(faults);
    }
};

QTEST_MAIN(TestWindowChecks)
#include "tst_windowchecks.moc"
