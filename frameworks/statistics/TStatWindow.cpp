/*
 * Keeps a list of statistics window definitions and gives each one to WindowRegistry as a factory
 * keyed by class name. The factory builds a TStatWindow from the definition it looks up when it is
 * called. The window builds its filter row from the definition's filters and turns the boxes into
 * a StatQuery. It runs the definition's procedure on longWork() and puts the returned rows into
 * the grid, and it can show them as a bar chart instead. A double click opens the declared detail
 * window with the period, warehouse and the row's values pinned as exact conditions, then runs its
 * query.
 */
#include "frameworks/statistics/TStatWindow.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/LongWork.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/PrintMenuHook.h"
#include "frameworks/statistics/PartnerBox.h"
#include "frameworks/statistics/StatChart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSqlRecord>
#include <QTimer>
#include <QToolBar>

namespace {
// A function-local static, so the list is built on first use, whichever registration calls add
// first.
QList<StatWindowDef>& registry()
{
    static QList<StatWindowDef> list;
    return list;
}
} // namespace

void StatWindows::add(const StatWindowDef& def)
{
    registry() << def;
    const QString cls = def.className;
    // The factory captures only the class name and looks the definition up when a window is made.
    // If two definitions share a name, find returns the first, and a missing one yields nullptr.
    WindowRegistry::add({cls, def.window.windowKey, [cls](QWidget* owner) -> QWidget* {
                             const StatWindowDef* d = StatWindows::find(cls);
                             return d ? new TStatWindow(*d, owner) : nullptr;
                         }});
}

QList<StatWindowDef> StatWindows::all() { return registry(); }

const StatWindowDef* StatWindows::find(const QString& className)
{
    for (const StatWindowDef& d : registry())
        if (d.className == className) return &d;
    return nullptr;
}

TStatWindow::TStatWindow(const StatWindowDef& def, QWidget* owner) : TQueryWindow(def.window, owner), m_stat(def)
{
    // The query of a window that opens querying runs once the window is on screen, so a
    // message it gives (a required partner) stands over the window, not before it.
    bool required = false;
    // Any filter with a non-empty required message makes the window's first query depend on user
    // input.
    for (const StatFilterDef& f : def.filters) required = required || !f.required.isEmpty();
    // At most one of the two flags is set. With queryOnShow and a required partner filter, the
    // query is deferred to showEvent and the base class's queryOnShow stays off.
    m_queryAfterShow = def.queryOnShow && required;
    queryOnShow = def.queryOnShow && !required;
    DBGridEh1->setFrozenColumns(def.frozen);
    DBGridEh1->setTitleSort(def.sortable);

    auto label = [this](const QString& text) { filters->addWidget(new QLabel(text, Panel1)); };
    label(QStringLiteral("日期段"));
    FDate = new DateBox(Panel1);
    FDate->setObjectName(QStringLiteral("FDate"));
    filters->addWidget(FDate);
    label(QStringLiteral("至"));
    EDate = new DateBox(Panel1);
    EDate->setObjectName(QStringLiteral("EDate"));
    filters->addWidget(EDate);
    if (def.stockBox) {
        label(QStringLiteral("仓库名称"));
        TxtStockName = new QComboBox(Panel1);
        TxtStockName->setObjectName(QStringLiteral("TxtStockName"));
        // The blank first entry has empty data, so leaving it selected makes stockID() empty and
        // the query is not limited to a warehouse.
        TxtStockName->addItem(QString(), QString());
        ActionGuard::run([this] {
            for (const QSqlRecord& r : DM->OpenSQL(QStringLiteral("SELECT FStockID, FStockName FROM Bs_StockInfo ORDER BY FStockID")))
                TxtStockName->addItem(r.value(1).toString(), r.value(0).toString());
        });
        filters->addWidget(TxtStockName);
    }
    for (const StatFilterDef& f : def.filters) {
        using Kind = StatFilterDef::Kind;
        // A check box carries its own text, so it gets no separate label.
        if (f.kind == Kind::ZeroCheck) {
            auto* c = new QCheckBox(f.label, Panel1);
            c->setObjectName(f.box);
            c->setChecked(f.checked);
            filters->addWidget(c);
            m_checks.insert(f.box, c);
            continue;
        }
        label(f.label);
        if (f.kind == Kind::Status) {
            auto* c = new QComboBox(Panel1);
            c->setObjectName(f.box);
            c->addItems(f.entries);
            filters->addWidget(c);
            m_status.insert(f.box, c);
            continue;
        }
        // Text filters get a plain line edit. Every other kind that reaches here gets a
        // PartnerBox: Provider if declared so, and Member otherwise.
        QLineEdit* e = f.kind == Kind::Text ? new QLineEdit(Panel1)
                                            : new PartnerBox(f.kind == Kind::Provider ? PartnerBox::Kind::Provider
                                                                                      : PartnerBox::Kind::Member,
                                                             Panel1);
        e->setObjectName(f.box);
        // A long filter row shares the screen's width: the boxes narrow, never below what a
        // code or a name needs.
        e->setMinimumWidth(f.kind == Kind::Text ? 72 : 100);
        e->setMaximumWidth(f.kind == Kind::Text ? 110 : 150);
        filters->addWidget(e);
        m_boxes.insert(f.box, e);
        // Enter in any filter box runs the query, the same as the button.
        connect(e, &QLineEdit::returnPressed, this, ActionGuard::slot([this] { btnQueryClick(); }));
    }
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setAutoDefault(false);
    filters->addWidget(btnQuery);
    filters->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));

    // The load step: the server's current month.
    ActionGuard::run([this] {
        // A server date in the middle of a month fills the first and the last day of that month.
        const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
        FDate->setText(TDM::MonthFirstDay(today).toString(Qt::ISODate));
        EDate->setText(TDM::MonthLastDay(today).toString(Qt::ISODate));
    });

    // The chart sits after the grid in the same splitter and stays hidden until the chart action
    // turns it on.
    chart = new StatChart(splitter());
    chart->setObjectName(QStringLiteral("chart"));
    chart->hide();
    splitter()->addWidget(chart);
    act_Chart = new QAction(QStringLiteral("图表"), this);
    act_Chart->setObjectName(QStringLiteral("act_Chart"));
    act_Chart->setCheckable(true);
    act_Chart->setToolTip(QStringLiteral("以条形图显示前20行"));
    // The action is shown only when the definition names a value field to chart.
    act_Chart->setVisible(!def.chartValue.isEmpty());
    ToolBar1->insertAction(act_Close, act_Chart);
    connect(act_Chart, &QAction::toggled, this, ActionGuard::slot([this] { showChart(act_Chart->isChecked()); }));

    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int row) { ActionGuard::run([this, row] { openDetail(row); }); });
    // Edited boxes forget what a summary pinned on them.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        connect(it.value(), &QLineEdit::textEdited, this, [this, name = it.key()] { m_pinned.remove(name); });
}

PartnerBox* TStatWindow::partnerBox(const QString& name) const { return qobject_cast<PartnerBox*>(m_boxes.value(name)); }

void TStatWindow::showEvent(QShowEvent* e)
{
    TQueryWindow::showEvent(e);
    // The flag is cleared first, so later show events do not query again.
    if (!m_queryAfterShow) return;
    m_queryAfterShow = false;
    // A zero-delay timer lets the show finish before the query runs, so a required-partner message
    // appears over the visible window.
    QTimer::singleShot(0, this, ActionGuard::slot([this] { btnQueryClick(); }));
}

void TStatWindow::pin(const QString& boxName, const QString& shown, const StatCondition& exact)
{
    // A partner box takes the exact value itself and needs no pin record. Any other box shows the
    // text and remembers the text together with the exact condition.
    if (PartnerBox* p = partnerBox(boxName)) {
        p->setPartner(exact.value);
        return;
    }
    if (QLineEdit* e = box(boxName)) {
        e->setText(shown);
        m_pinned.insert(boxName, {shown, exact});
    }
}

void TStatWindow::setStockID(const QString& stockID)
{
    // findData returns -1 for an unknown id; qMax turns that into 0, the blank entry.
    if (TxtStockName) TxtStockName->setCurrentIndex(qMax(0, TxtStockName->findData(stockID)));
}

QString TStatWindow::stockID() const
{
    return TxtStockName && !TxtStockName->currentText().isEmpty() ? TxtStockName->currentData().toString() : QString();
}

bool TStatWindow::buildQuery(StatQuery& q)
{
    if (FDate->text().trimmed().isEmpty() || EDate->text().trimmed().isEmpty()) {
        Prompt::info(QStringLiteral("日期段不能为空!"));
        return false;
    }
    // PeriodRefused returns true to stop the query, having dealt with the message itself.
    if (PeriodRefused(FDate, EDate)) return false;
    q.from = QDate::fromString(FDate->text(), Qt::ISODate);
    q.to = QDate::fromString(EDate->text(), Qt::ISODate);
    q.sign = m_stat.sign;
    q.stockID = stockID();
    for (const StatFilterDef& f : m_stat.filters) {
        using Kind = StatFilterDef::Kind;
        // Check boxes and status boxes both write q.zero. If several are declared, the last one in
        // the definition's order decides.
        if (f.kind == Kind::ZeroCheck) {
            q.zero = m_checks.value(f.box)->isChecked();
            continue;
        }
        if (f.kind == Kind::Status) {
            // For a status box, zero is true whenever the chosen entry is not the declared open
            // entry.
            q.zero = m_status.value(f.box)->currentText() != f.openEntry;
            continue;
        }
        // A partner box is resolved before its value is read. An empty value is refused only when
        // the filter has a required message; otherwise an empty partnerID goes into the query.
        if (PartnerBox* p = partnerBox(f.box)) {
            p->resolve();
            if (p->value().isEmpty() && !f.required.isEmpty()) {
                Prompt::info(f.required);
                p->setFocus();
                return false;
            }
            q.partnerID = p->value();
            continue;
        }
        const QString text = m_boxes.value(f.box)->text();
        if (text.trimmed().isEmpty()) continue;
        const auto pinned = m_pinned.constFind(f.box);
        // The pinned exact condition is used only while the box still shows the text that was
        // pinned. For example, a drill-down pins "A001"; left unchanged it queries equals, but any
        // other text falls back to contains on the column.
        if (pinned != m_pinned.cend() && pinned->first == text)
            q.search << pinned->second;
        else
            q.search << StatCondition::contains(f.alias, f.column, text);
    }
    return true;
}

void TStatWindow::btnQueryClick()
{
    StatQuery q;
    if (!buildQuery(q)) return;
    // The procedure runs on the window's long work; the rows replace the grid's when it ends.
    longWork()->start([proc = m_stat.procedure, q](LongWork::Context& c) { return QVariant::fromValue(proc(c.db(), q)); },
                      [this](const QVariant& result) { showRows(result.value<ProcedureRows>()); });
}

void TStatWindow::showRows(const ProcedureRows& rows)
{
    qryMain->setRows(rows.fields, rows.rows);
    if (m_stat.headingRows) {
        QList<int> headings;
        // Rows with an empty FBillType are the ones highlighted as headings.
        const int type = qryMain->fieldIndex(QStringLiteral("FBillType"));
        for (int r = 0; r < qryMain->rowCount(); ++r)
            if (qryMain->value(r, type).toString().isEmpty()) headings << r;
        DBGridEh1->setHighlightedRows(headings);
    }
    // An open chart is redrawn from the new rows.
    if (chart->isVisible()) showChart(true);
}

void TStatWindow::runQuery() { btnQueryClick(); }

void TStatWindow::showChart(bool on)
{
    if (on && !m_stat.chartValue.isEmpty()) {
        QString title;
        // The chart title uses the caption of the last column whose field is the charted one, or
        // stays empty if none matches.
        for (const GridColumn& c : m_stat.window.columns)
            if (c.field == m_stat.chartValue) title = c.caption;
        // Only the first 20 rows become bars.
        chart->setBars(*qryMain, m_stat.chartLabel, m_stat.chartValue, windowTitle() + QStringLiteral(" · ") + title, 20,
                       m_stat.chartDetails);
    }
    chart->setVisible(on);
    DBGridEh1->setVisible(!on);
    // The shown one takes the splitter's room.
    QList<int> sizes = splitter()->sizes();
    for (int i = 0; i < splitter()->count(); ++i) {
        if (splitter()->widget(i) == chart) sizes[i] = on ? splitter()->width() : 0;
        if (splitter()->widget(i) == DBGridEh1) sizes[i] = on ? 0 : splitter()->width();
    }
    splitter()->setSizes(sizes);
    // The action is set only when it differs. This keeps a toggle from calling showChart twice,
    // while showRows still leaves the action in step.
    if (act_Chart->isChecked() != on) act_Chart->setChecked(on);
}

void TStatWindow::openDetail(int sourceRow)
{
    // Nothing opens without a declared drill, with an empty grid or without a valid row.
    if (!m_stat.drill || qryMain->isEmpty() || sourceRow < 0) return;
    const StatDrillDef drill = *m_stat.drill;
    // As in PosEntry, a true result from CheckEnterRight refuses entry.
    if (DM->CheckEnterRight(drill.module, false)) return;
    // The period, warehouse and row values are copied now, because the callback runs later on the
    // detail window and captures them by value.
    QString from = FDate->text(), to = EDate->text(), stock = drill.copyStock ? stockID() : QString();
    QList<QPair<StatHandOver, QPair<QString, QString>>> values;
    for (const StatHandOver& h : drill.handOver)
        values << qMakePair(h, qMakePair(qryMain->value(sourceRow, h.shownField).toString(),
                                         qryMain->value(sourceRow, h.keyField).toString()));
    ModalWindow::open(drill.detailClass, this, [=](QWidget* w) {
        auto* detail = qobject_cast<TStatWindow*>(w);
        if (!detail) return;
        detail->FDate->setText(from);
        detail->EDate->setText(to);
        // Each hand-over pins a detail box to the row's shown text and an equals condition on its
        // key field.
        for (const auto& v : values) detail->pin(v.first.box, v.second.first, StatCondition::equals(v.first.alias, v.first.column, v.second.second));
        if (drill.copyStock) detail->setStockID(stock);
        // The detail window queries at once with the copied filters.
        detail->btnQueryClick();
    });
}

QString TStatWindow::printCaption() const
{
    return QStringLiteral("%1  %2 至 %3").arg(windowTitle(), FDate->text(), EDate->text());
}

QList<QPair<QString, QString>> TStatWindow::printTitle() const
{
    QList<QPair<QString, QString>> title = {{QStringLiteral("开始日期"), FDate->text()}, {QStringLiteral("结束日期"), EDate->text()}};
    for (const StatFilterDef& f : m_stat.filters)
        if (!f.printName.isEmpty()) title << qMakePair(f.printName, m_boxes.value(f.box)->text());
    if (TxtStockName) title << qMakePair(QStringLiteral("仓库名称"), TxtStockName->currentText());
    return title;
}

void TStatWindow::act_PrintExecute()
{
    // An empty grid offers no print menu.
    if (qryMain->isEmpty()) return;
    FillPrintMenu(pm_printview, m_stat.window.windowKey, DBGridEh1, printCaption(), [this] { return printTitle(); });
    if (chart->isVisible()) {
        pm_printview->addSeparator();
        QAction* a = pm_printview->addAction(QStringLiteral("打印图表"));
        connect(a, &QAction::triggered, this, ActionGuard::slot([this] { chart->print(); }));
    }
    // The menu pops up only if FillPrintMenu or the chart entry put something in it.
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}
