/*
 * Shows the text-message log for a period chosen in two date boxes in the query window's filter
 * bar. The button and the window's own query both go through btnQueryClick, which builds the SQL
 * with parameters and opens qryMain; the print title reads the same boxes.
 */
#include "reminders/TfrmQrySendMess.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QARVO_REGISTER_WINDOW(TfrmQrySendMess, "frmQrySendMess")

QueryWindowDef TfrmQrySendMess::definition()
{
    // Returned by value and built anew on each call.
    QueryWindowDef d;
    d.windowKey = QStringLiteral("frmQrySendMess");
    d.caption = QStringLiteral("短信群发日志");
    d.moduleCode = QStringLiteral("Sys009");
    d.size = {960, 540};
    d.columns = {GridColumn("FDate", "发送时间", 135).footer("合计"), GridColumn("FMobile", "手机号码", 110).countFooter(),
                 GridColumn("FClientName", "车主姓名", 80), GridColumn("FCarNum", "车牌号码", 85),
                 GridColumn("FText", "发送内容", 380), GridColumn("FRemark", "发送标志", 70).centred()};
    d.actions = {"act_Export", "act_Print"};
    // The printout names the period.
    d.printTitle = [](QWidget* w) {
        auto* log = static_cast<TfrmQrySendMess*>(w);
        return QList<QPair<QString, QString>>{{QStringLiteral("开始日期"), log->dtFrom->text()},
                                              {QStringLiteral("结束日期"), log->dtTo->text()}};
    };
    return d;
}

TfrmQrySendMess::TfrmQrySendMess(QWidget* owner) : TQueryWindow(definition(), owner)
{
    filters->addWidget(new QLabel(QStringLiteral("日期段"), Panel1));
    dtFrom = new DateBox(Panel1);
    dtFrom->setObjectName(QStringLiteral("dtFrom"));
    filters->addWidget(dtFrom);
    filters->addWidget(new QLabel(QStringLiteral("至"), Panel1));
    dtTo = new DateBox(Panel1);
    dtTo->setObjectName(QStringLiteral("dtTo"));
    filters->addWidget(dtTo);
    btnQuery = new QPushButton(QStringLiteral("查询"), Panel1);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    // Not auto-default, so it does not become the default button just by taking focus.
    btnQuery->setAutoDefault(false);
    filters->addWidget(btnQuery);
    filters->addStretch(1);
    connect(btnQuery, &QPushButton::clicked, this, ActionGuard::slot([this] { btnQueryClick(); }));
    ActionGuard::run([this] {
        // Both boxes start at the server's date, showing today's log.
        const QString today = DM->GetServerDate();
        dtFrom->setText(today);
        dtTo->setText(today);
    });
}

void TfrmQrySendMess::btnQueryClick()
{
    // Both boxes empty means the whole log; only one filled is refused.
    if (dtFrom->text().isEmpty() != dtTo->text().isEmpty()) {
        Prompt::hint(QStringLiteral("请选择查询日期段!"));
        dtFrom->setFocus();
        return;
    }
    if (PeriodRefused(dtFrom, dtTo)) return;
    QString sql = QStringLiteral("Select A.*,B.FClientName,B.FCarNum From Bs_MessageLog A"
                                 " Left Join Bs_ClientInfo B On A.FClientID=B.FClientID Where 1=1");
    Params params;
    if (!dtFrom->text().isEmpty()) {
        sql += QStringLiteral(" and A.FDate>=?");
        params << dtFrom->text();
    }
    if (!dtTo->text().isEmpty()) {
        // The whole of the last day.
        sql += QStringLiteral(" and A.FDate<?");
        // The upper bound is the day after with <, so a text at 23:59:59 on the last day still
        // counts.
        params << QDate::fromString(dtTo->text(), Qt::ISODate).addDays(1).toString(Qt::ISODate);
    }
    // Entries with the same time keep the order of FID.
    qryMain->setSql(sql + QStringLiteral(" Order By A.FDate, A.FID"), params);
    qryMain->open();
}

// Refreshes from the window run the same checks as the button.
void TfrmQrySendMess::runQuery() { btnQueryClick(); }
