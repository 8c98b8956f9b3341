/*
 * Handles dispatching repair-order items to workers and listing repair orders by status. keys()
 * ties each dispatch line to its repair order through FWXBillID and to an item through FWXListID;
 * addWorker and topUp append lines, and save checks, trims and writes them in one transaction.
 * listSql builds the list query with statusExpression computing each order's status, and listError
 * is meant to vet the filter first. dispatchRefusal turns a status into a refusal message.
 */
#include "repair/ServiceSend.h"

#include "core/DataModule.h"
#include "core/Prompt.h"

// These three texts are also written out as literals inside statusExpression and must match them
// for the status filter to work.
const QString ServiceSend::kNotSent = QStringLiteral("未派工");
const QString ServiceSend::kSent = QStringLiteral("已派工");
const QString ServiceSend::kCollected = QStringLiteral("已收款");

// A line is identified by its repair order, the item's list id and its own FListID, and saves are
// scoped by FWXBillID.
BillLineSet::Keys ServiceSend::keys()
{
    BillLineSet::Keys k;
    k.billKey = QStringLiteral("FWXBillID");
    k.keys = {QStringLiteral("FWXBillID"), QStringLiteral("FWXListID"), QStringLiteral("FListID")};
    k.listKey = QStringLiteral("FListID");
    return k;
}

// A new worker line starts with zero hours and zero commission.
int ServiceSend::addWorker(BillLineSet& lines, const QString& billID, int itemListID, const QString& employeeID)
{
    return lines.appendLine({{QStringLiteral("FWXBillID"), billID},
                             {QStringLiteral("FWXListID"), itemListID},
                             {QStringLiteral("FEmployeeID"), employeeID},
                             {QStringLiteral("FAmount"), 0.0},
                             {QStringLiteral("FAllMoney"), 0.0}});
}

// The loop runs backwards so that removing a row does not shift the rows still to be checked. The
// new line carries only the two keys.
int ServiceSend::topUp(BillLineSet& lines, const QString& billID, int itemListID)
{
    for (int r = lines.lineCount() - 1; r >= 0; --r)
        if (lines.isBlank(r)) lines.removeLine(r);
    return lines.appendLine({{QStringLiteral("FWXBillID"), billID}, {QStringLiteral("FWXListID"), itemListID}});
}

// Every remaining line is checked before anything is removed or written; zero is allowed, and one
// negative value rejects the whole save.
bool ServiceSend::save(BillLineSet& lines)
{
    for (int r = 0; r < lines.lineCount(); ++r) {
        if (lines.isBlank(r)) continue;
        if (lines.value(r, QStringLiteral("FAmount")).toDouble() < 0 || lines.value(r, QStringLiteral("FAllMoney")).toDouble() < 0) {
            Prompt::info(QStringLiteral("分配工时或分配提成，不能小于零！"));
            return false;
        }
    }
    // Lines without a worker are never written; only this repair order's lines are touched.
    for (int r = lines.lineCount() - 1; r >= 0; --r)
        if (lines.isBlank(r)) lines.removeLine(r);
    // On a DbError the lines are not marked saved, so the edits stay pending for another try.
    try {
        Database::Transaction tx(DM->AdoConn());
        lines.save();
        tx.commit();
    } catch (const DbError&) {
        Prompt::info(QStringLiteral("保存失败!"));
        return false;
    }
    lines.markSaved();
    Prompt::info(QStringLiteral("信息保存成功!"));
    return true;
}

// 已收款 needs at least one type-A settlement quoting this order, and none of them underpaid by more
// than 0.005. With FAllMoney 100, a payment of 99.996 counts as paid but 99.99 does not, and a
// null payment counts as 0. Type-B settlements never count. Otherwise any WX_SendList row gives
// 已派工. The expression refers to A.FBillID, so it only works where A is the repair-order table.
QString ServiceSend::statusExpression()
{
    // The settlements whose lines quote this repair order, found through the lines' index on
    // the quoted order (never a scan of every settlement per order).
    const QString quoting = QStringLiteral(
        "SELECT X.FBillID FROM WX_FootItem X WHERE X.FServiceBillID=A.FBillID"
        " UNION SELECT X.FBillID FROM WX_FootGoods X WHERE X.FServiceBillID=A.FBillID"
        " UNION SELECT X.FBillID FROM WX_FootCharge X WHERE X.FServiceBillID=A.FBillID");
    return QStringLiteral("CASE WHEN EXISTS(SELECT 1 FROM WX_FootMain F WHERE F.FBillType='A' AND F.FBillID IN (%1))"
                          " AND NOT EXISTS(SELECT 1 FROM WX_FootMain G WHERE G.FBillType='A' AND G.FBillID IN (%1)"
                          " AND coalesce(G.FPayMoney,0) < G.FAllMoney - 0.005) THEN '已收款'"
                          " WHEN EXISTS(SELECT 1 FROM WX_SendList S WHERE S.FWXBillID=A.FBillID) THEN '已派工'"
                          " ELSE '未派工' END")
        .arg(quoting);
}

// Both dates are required; equal dates are allowed and select a single day.
QString ServiceSend::listError(const ListFilter& f)
{
    if (!f.from.isValid() || !f.to.isValid()) return QStringLiteral("日期段不能为空！");
    if (f.from > f.to) return QStringLiteral("开始日期不能大于结束日期！");
    return {};
}

// Parameters follow the order of the ? marks: from and to, then each non-blank filter in list
// order, then the status. Only orders with at least one item are listed. A car number of " 粤A "
// becomes "%粤A%". params may be null when only the SQL is wanted.
QString ServiceSend::listSql(const ListFilter& f, Params* params)
{
    QString where = QStringLiteral(" WHERE A.FBillDate>=? AND A.FBillDate<=?"
                                   " AND EXISTS(SELECT 1 FROM WX_ServiceItem I WHERE I.FBillID=A.FBillID)");
    Params p{f.from.toString(Qt::ISODate), f.to.toString(Qt::ISODate)};
    const QList<QPair<QString, QString>> likes = {
        {QStringLiteral("B.FClientName"), f.clientName}, {QStringLiteral("A.FCarNum"), f.carNum},
        {QStringLiteral("A.FBillCode"), f.billCode},     {QStringLiteral("A.FYWType"), f.ywType},
        {QStringLiteral("A.FServiceType"), f.serviceType}, {QStringLiteral("A.FCarBrand"), f.carBrand},
        {QStringLiteral("A.FCarModel"), f.carModel}};
    for (const auto& [column, text] : likes) {
        if (text.trimmed().isEmpty()) continue;
        where += QStringLiteral(" AND %1 LIKE ?").arg(column);
        p << QStringLiteral("%") + text.trimmed() + QStringLiteral("%");
    }
    QString sql = QStringLiteral("SELECT * FROM (SELECT A.*, B.FClientCode, B.FClientName, %1 AS FType"
                                 " FROM WX_ServiceMain A LEFT JOIN Bs_ClientInfo B ON A.FClientID=B.FClientID%2) L")
                      .arg(statusExpression(), where);
    // FType exists only outside the derived table, so the status test goes on L; any other status
    // text means no status filter.
    if (f.status == kNotSent || f.status == kSent || f.status == kCollected) {
        sql += QStringLiteral(" WHERE L.FType=?");
        p << f.status;
    }
    sql += QStringLiteral(" ORDER BY L.FBillDate DESC, L.FMakeTime DESC");
    if (params) *params = p;
    return sql;
}

// An empty result means dispatch is allowed; only a collected order is refused.
QString ServiceSend::dispatchRefusal(const QString& status)
{
    return status == kCollected ? QStringLiteral("该单已收款，不允许派工！") : QString();
}
