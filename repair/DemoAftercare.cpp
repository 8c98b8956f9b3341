/*
 * Seeds demo return calls and insurance registrations. Each set is written only while its table is
 * still empty. The code drives the list window definitions, a RowSet and the AftercareRules calls
 * exactly as the dialogs do, so every value passes the same rules as typed input. Return calls
 * follow the most recent repair orders, and registrations go to the first enabled members that
 * have a car number. The two fillers are registered as demo steps 64 and 65.
 */
#include "core/DataModule.h"
#include "frameworks/DemoSteps.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"
#include "repair/AftercareRules.h"
#include "repair/TfrmReturnCall.h"
#include "repair/TfrmSafeRegist.h"

#include <QDate>

// Return calls a few days after recent repair orders, and insurance registrations for some
// members' cars (their expiry dates reach the member records), written as the dialogs write.
namespace {
void fillReturnCalls()
{
    // The count is compared as text against "0". Any existing return call skips the whole step, so
    // running the demos again adds no duplicates.
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM WX_ReturnCall")) != QLatin1String("0")) return;
    const QList<QSqlRecord> orders = DM->OpenSQL(QStringLiteral(
        "SELECT M.FBillCode, M.FBillDate, C.FClientCode, C.FClientName, C.FCarNum, C.FPhone, C.FMobile "
        "FROM WX_ServiceMain M JOIN Bs_ClientInfo C ON C.FClientID=M.FClientID ORDER BY M.FBillDate DESC, M.FBillCode"));
    const QList<QSqlRecord> staff = DM->OpenSQL(QStringLiteral("SELECT FName FROM Bs_Employee ORDER BY FEmployeeID"));
    // Only the first ten characters of the server date are parsed, so a value that carries a time
    // still yields the day.
    const QDate today = QDate::fromString(DM->GetServerDate().left(10), Qt::ISODate);
    const ListWindowDef def = TfrmReturnCall::windowDef();
    RowSet rows;
    ListTable table(def, rows);
    table.load();
    // The four arrays are indexed by the same i, and the loop caps i at 6, their length. An empty
    // entry in problems or handling leaves that remark unset.
    const char* repairs[] = {"非常满意", "满意", "满意", "一般", "非常满意", "不满意"};
    const char* shop[] = {"非常满意", "满意", "非常满意", "满意", "满意", "一般"};
    const char* problems[] = {"", "", "空调出风略有异响", "等候时间较长", "", "刹车仍有轻微异响"};
    const char* handling[] = {"", "", "预约下周免费复查", "已致歉，下次优先安排", "", "请客户回店复检，免工时费"};
    for (int i = 0; i < orders.size() && i < 6; ++i) {
        QVariantMap order;
        const QSqlRecord& o = orders.at(i);
        // By the declared names: PostgreSQL reports the columns in lower case.
        for (const char* name : {"FBillCode", "FBillDate", "FClientCode", "FClientName", "FCarNum", "FPhone", "FMobile"})
            order.insert(QString::fromLatin1(name), o.value(QString::fromLatin1(name)));
        const QDate repaired = QDate::fromString(o.value("FBillDate").toString().left(10), Qt::ISODate);
        // A call falls three days after its repair but never later than today. For example, an
        // order from two days ago plus three days lands on tomorrow, which is cut back to today.
        QDate called = repaired.addDays(3);
        if (called > today) called = today;
        const int row = table.beginAdd();
        // A negative row means no new row could be started, so the step stops without writing
        // anything further.
        if (row < 0) return;
        AftercareRules::takeRepairOrder(rows, row, order);
        // This runs after takeRepairOrder so that the call date replaces whatever date the chosen
        // order put into FBillDate.
        rows.setValue(row, "FBillDate", called.toString(Qt::ISODate));
        // Staff names are handed out in turn. With three names, calls 0 to 5 get names 0, 1, 2, 0,
        // 1, 2.
        if (!staff.isEmpty()) rows.setValue(row, "FUserName", staff.at(i % staff.size()).value(0));
        rows.setValue(row, "FWXMYD", QString::fromUtf8(repairs[i]));
        rows.setValue(row, "FGSMYD", QString::fromUtf8(shop[i]));
        if (*problems[i]) rows.setValue(row, "FWTRemark", QString::fromUtf8(problems[i]));
        if (*handling[i]) rows.setValue(row, "FCLRemark", QString::fromUtf8(handling[i]));
        // A failed post ends the step, so no further rows are added after a rejected one.
        if (!rows.post()) return;
    }
}

void fillRegistrations()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Bs_SafeRegistMain")) != QLatin1String("0")) return;
    const QList<QSqlRecord> members = DM->OpenSQL(QStringLiteral(
        "SELECT FClientID FROM Bs_ClientInfo WHERE coalesce(FEnable,0)=0 AND coalesce(FCarNum,'')<>'' ORDER BY FClientCode"));
    const QDate today = QDate::fromString(DM->GetServerDate().left(10), Qt::ISODate);
    const ListWindowDef def = TfrmSafeRegist::windowDef();
    RowSet rows;
    ListTable table(def, rows);
    table.load();
    const char* insurers[] = {"平安保险", "人保财险", "太平洋保险", "大地保险"};
    for (int i = 0; i < members.size() && i < 4; ++i) {
        const int row = table.beginAdd();
        if (row < 0) return;
        // Registration i is dated 4 + 25·i days back, which gives 4, 29, 54 and 79 days.
        rows.setValue(row, "FBillDate", today.addDays(-25 * i - 4).toString(Qt::ISODate));
        rows.setValue(row, "FClientID", members.at(i).value(0));
        // Copying the member's car must come before the date lines below. kCarFields includes
        // FNSDate, FCCDate, FBXDate and FBizDate, so dates set earlier would be replaced by the
        // member's stored ones.
        AftercareRules::copyMemberCar(rows, row);
        const QDate renewed = today.addDays(-25 * i - 4).addYears(1);
        rows.setValue(row, "FBXDate", renewed.toString(Qt::ISODate));
        rows.setValue(row, "FBXMoney", 950.0);
        rows.setValue(row, "FBXInsurer", QString::fromUtf8(insurers[i]));
        rows.setValue(row, "FBizDate", renewed.toString(Qt::ISODate));
        rows.setValue(row, "FBizMoney", 2800.0 + 350 * i);
        rows.setValue(row, "FBizInsurer", QString::fromUtf8(insurers[i]));
        // Only registrations 0 and 2 get FNSDate and FCCDate. The odd ones keep whatever
        // copyMemberCar brought in.
        if (i % 2 == 0) {
            rows.setValue(row, "FNSDate", today.addMonths(6 + i).toString(Qt::ISODate));
            rows.setValue(row, "FNSMoney", 260.0);
            rows.setValue(row, "FCCDate", renewed.toString(Qt::ISODate));
            rows.setValue(row, "FCCMoney", 480.0);
        }
        // saveRegistration also writes the filled expiry dates into the member record. A failure
        // leaves both unchanged and ends the step.
        if (!AftercareRules::saveRegistration(rows)) return;
    }
}
} // namespace

QARVO_REGISTER_DEMO(return_calls, 64, fillReturnCalls)
QARVO_REGISTER_DEMO(safe_regist, 65, fillRegistrations)
