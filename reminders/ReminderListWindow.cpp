/*
 * Provides one reminder list window in two forms: the due-reminder window and the reminder
 * summary. A definition chooses each form's columns, optional filter boxes, types and whether only
 * due rows are read. The constructor builds the filter row from the definition and wires the query
 * button. btnQueryClick checks the date range, then either reads the due rows at once or reads
 * every kind on a LongWork thread. On that thread it appends batches as they arrive and reorders
 * them at the end. TfrmHint adds a text-message action that hands the current rows to another
 * window.
 */
#include "reminders/ReminderListWindow.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/LongWork.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "reminders/TakesReminderRows.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

QARVO_REGISTER_WINDOW(TfrmHint, "frmHint")
QARVO_REGISTER_WINDOW(TfrmQryHint, "frmQryHint")

namespace {
// Adds a label and a named line edit to the filter row inside Panel1 and returns the edit, so the
// caller can keep it as a member.
QLineEdit* box(ReminderListWindow* w, QHBoxLayout* lay, const QString& label, const QString& name, int width = 90)
{
    lay->addWidget(new QLabel(label, w->Panel1));
    auto* e = new QLineEdit(w->Panel1);
    e->setObjectName(name);
    e->setFixedWidth(width);
    lay->addWidget(e);
    return e;
}

QList<GridColumn> columns(bool summary)
{
    // The date footer counts rows. The summary calls the name column the owner and adds the car
    // number before the phones.
    QList<GridColumn> c = {GridColumn("FType", "提醒类型", 85).footer("合计"), GridColumn("FDate", "日期", 85).centred().countFooter(),
                           GridColumn("FClientCode", "会员卡号", 90),
                           GridColumn("FClientName", summary ? "车主姓名" : "会员姓名", 80),
                           GridColumn("FRemark", "提醒内容", 260)};
    if (summary) c << GridColumn("FCarNum", "车牌号码", 85);
    c << GridColumn("FPhone", "联系电话", 100) << GridColumn("FMobile", "移动电话", 100);
    return c;
}
} // namespace

ReminderListWindow::ReminderListWindow(const ReminderListDef& def, QWidget* owner) : TQueryWindow(def.window, owner), m_def(def)
{
    TxtClientCode = box(this, filters, QStringLiteral("会员卡号"), QStringLiteral("TxtClientCode"));
    TxtClientName = box(this, filters, def.nameLabel, QStringLiteral("TxtClientName"), 80);
    // TxtCarNum exists only when the definition asks for it, so filter() tests it for null.
    if (def.carNumBox) TxtCarNum = box(this, filters, QStringLiteral("车牌号码"), QStringLiteral("TxtCarNum"), 80);
    TxtPhone = box(this, filters, QStringLiteral("联系电话"), QStringLiteral("TxtPhone"));
    filters->addWidget(new QLabel(QStringLiteral("提醒类型"), Panel1));
    cbType = new QComboBox(Panel1);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->addItems(def.types);
    filters->addWidget(cbType);
    TxtRemark = box(this, filters, QStringLiteral("提醒内容"), QStringLiteral("TxtRemark"), 110);
    // Both date boxes are created together or not at all, so testing dtFrom alone also covers
    // dtTo.
    if (def.dayRange) {
        filters->addWidget(new QLabel(QStringLiteral("日期段"), Panel1));
        dtFrom = new DateBox(Panel1);
        dtFrom->setObjectName(QStringLiteral("dtFrom"));
        // The boxes start empty; an empty box gives an invalid QDate in filter().
        dtFrom->setText({});
        filters->addWidget(dtFrom);
        filters->addWidget(new QLabel(QStringLiteral("至"), Panel1));
        dtTo = new DateBox(Panel1);
        dtTo->setObjectName(QStringLiteral("dtTo"));
        dtTo->setText({});
        filters->addWidget(dtTo);
    }
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnQuery->setAutoDefault(false);
    filters->addWidget(btnQuery);
    filters->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
    // A cancelled summary shows no part of a list: its count would read as the whole.
    connect(longWork(), &LongWork::cancelled, this, [this] { qryMain->setRows(Reminders::fields(), {}); });
}

Reminders::Filter ReminderListWindow::filter() const
{
    Reminders::Filter f;
    f.type = cbType->currentText();
    f.remark = TxtRemark->text();
    f.clientName = TxtClientName->text();
    f.clientCode = TxtClientCode->text();
    if (TxtCarNum) f.carNum = TxtCarNum->text();
    f.phone = TxtPhone->text();
    if (dtFrom) f.from = QDate::fromString(dtFrom->text(), Qt::ISODate);
    if (dtTo) f.to = QDate::fromString(dtTo->text(), Qt::ISODate);
    return f;
}

void ReminderListWindow::btnQueryClick()
{
    // Exactly one filled date is refused. Both empty or both filled go on to the period check.
    if (dtFrom && dtFrom->text().isEmpty() != dtTo->text().isEmpty()) {
        Prompt::hint(QStringLiteral("请选择查询日期段!"));
        dtFrom->setFocus();
        return;
    }
    if (dtFrom && PeriodRefused(dtFrom, dtTo)) return;
    // Today comes from the server date, not the local clock.
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    // The due list is read at once on the window's thread and kept in m_rows. The summary path
    // below clears m_rows and fills only the grid.
    if (m_def.dueOnly) {
        m_rows = sp_Sys_Hint(DM->AdoConn(), filter(), today);
        qryMain->setRows(Reminders::fields(), Reminders::table(m_rows));
        return;
    }
    // The summary may list every reminder on record: read off the window's thread, each kind's
    // rows shown as they arrive (with the count), put into the lists' order at the end.
    m_rows.clear();
    // Empties the grid before the work starts, so incoming batches append to a clean list.
    qryMain->setRows(Reminders::fields(), {});
    // The filter is copied into the worker by value, so the worker never reads the widgets.
    const Reminders::Filter f = filter();
    longWork()->start(
        [f, today](LongWork::Context& c) {
            Reminders::SortKeys keys;
            // Called once per reminder kind with that kind's rows. Sort keys for all rows are
            // gathered before splitting, so order() can give the final order across kinds.
            Reminders::anyByKind(c.db(), today, f, [&](QList<Reminders::Row>& rows) {
                keys.add(rows);
                // For example, 12,000 rows of one kind go out as batches of 5000, 5000 and 2000.
                constexpr qsizetype kBatch = 5000;
                for (qsizetype at = 0; at < rows.size(); at += kBatch)
                    c.deliver(QVariant::fromValue(Reminders::table(rows.mid(at, kBatch))));
                // Progress reports the running count of keys after each kind.
                c.progress(keys.size());
                return true;
            });
            return QVariant::fromValue(keys.order());
        },
        [this](const QVariant& order) { qryMain->reorder(order.value<QList<int>>()); },
        [this](const QVariant& batch) { qryMain->appendRows(batch.value<QList<QVariantList>>()); });
}

// Runs the same checks and path as the query button.
void ReminderListWindow::runQuery() { btnQueryClick(); }

ReminderListDef TfrmHint::definition()
{
    ReminderListDef d;
    d.window.windowKey = QStringLiteral("frmHint");
    d.window.caption = QStringLiteral("事件提醒");
    d.window.moduleCode = QStringLiteral("Sys004");
    d.window.size = {960, 540};
    d.window.columns = columns(false);
    d.window.actions = {"act_Export", "act_Print"};
    // The due window reads through sp_Sys_Hint and has no car number box or date range. The empty
    // first type is the combo's initial choice.
    d.dueOnly = true;
    d.nameLabel = QStringLiteral("会员姓名");
    d.types = {QString(), QStringLiteral("事件提醒"), QStringLiteral("生日提醒")};
    return d;
}

TfrmHint::TfrmHint(QWidget* owner) : ReminderListWindow(definition(), owner)
{
    act_SendMessage = new QAction(QStringLiteral("发短信"), this);
    act_SendMessage->setObjectName(QStringLiteral("act_SendMessage"));
    act_SendMessage->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    ToolBar1->insertAction(act_Export, act_SendMessage);
    connect(act_SendMessage, &QAction::triggered, this, ActionGuard::slot([this] { act_SendMessageExecute(); }));
    // The text-message window belongs to the back office only.
    act_SendMessage->setEnabled(WindowRegistry::find(QStringLiteral("TfrmSendMessage")) != nullptr);
}

void TfrmHint::act_SendMessageExecute()
{
    // The rows are taken into a local list before opening. The callback hands them over only if
    // the opened window implements TakesReminderRows.
    const QList<Reminders::Row> current = rows();
    ModalWindow::open(QStringLiteral("TfrmSendMessage"), this, [&current](QWidget* w) {
        if (auto* t = dynamic_cast<TakesReminderRows*>(w)) t->takeReminderRows(current);
    });
}

ReminderListDef TfrmQryHint::definition()
{
    ReminderListDef d;
    d.window.windowKey = QStringLiteral("frmQryHint");
    d.window.caption = QStringLiteral("日常提醒汇总");
    d.window.moduleCode = QStringLiteral("Sys008");
    d.window.size = {1100, 560};
    d.window.columns = columns(true);
    d.window.actions = {"act_Export", "act_Print"};
    // The printout names the period ("全部" when a day is left open).
    d.window.printTitle = [](QWidget* w) {
        // static_cast relies on the print title being asked of a ReminderListWindow. A null or
        // empty date box reads as "全部".
        auto* list = static_cast<ReminderListWindow*>(w);
        auto day = [](DateBox* b) { return b && !b->text().isEmpty() ? b->text() : QStringLiteral("全部"); };
        return QList<QPair<QString, QString>>{{QStringLiteral("开始日期"), day(list->dtFrom)},
                                              {QStringLiteral("结束日期"), day(list->dtTo)}};
    };
    // The summary reads every reminder kind through the long-work path and offers car number and
    // date range filters.
    d.dueOnly = false;
    d.carNumBox = true;
    d.dayRange = true;
    d.nameLabel = QStringLiteral("车主姓名");
    // Compulsory insurance is named "交强险提醒" here as in the senders.
    d.types = {QString(), "年审提醒", "交强险提醒", "商业险提醒", "车船提醒", "保养提醒", "回访提醒", "事件提醒", "洗车提醒", "生日提醒"};
    return d;
}

TfrmQryHint::TfrmQryHint(QWidget* owner) : ReminderListWindow(definition(), owner) {}
