#include "repair/ServiceSend.h"

#include "core/DataModule.h"
#include "core/Prompt.h"

BillLineSet::Keys ServiceSend::keys()
{
    BillLineSet::Keys k;
    k.billKey = QStringLiteral("FWXBillID");
    k.keys = {QStringLiteral("FWXBillID"), QStringLiteral("FWXListID"), QStringLiteral("FListID")};
    k.listKey = QStringLiteral("FListID");
    return k;
}

int ServiceSend::addWorker(BillLineSet& lines, const QString& billID, int itemListID, const QString& employeeID)
{
    return lines.appendLine({{QStringLiteral("FWXBillID"), billID},
                             {QStringLiteral("FWXListID"), itemListID},
                             {QStringLiteral("FEmployeeID"), employeeID},
                             {QStringLiteral("FAmount"), 0.0},
                             {QStringLiteral("FAllMoney"), 0.0}});
}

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

QString ServiceSend::statusExpression()
{
    const QString quotedBy = QStringLiteral(
        "SELECT F.FBillID FROM WX_FootMain F WHERE F.FBillType='A' AND (EXISTS(SELECT 1 FROM WX_FootItem X WHERE X.FBillID=F.FBillID AND X.FServiceBillID=A.FBillID)"
        " OR EXISTS(SELECT 1 FROM WX_FootGoods X WHERE X.FBillID=F.FBillID AND X.FServiceBillID=A.FBillID)"
        " OR EXISTS(SELECT 1 FROM WX_FootCharge X WHERE X.FBillID=F.FBillID AND X.FServiceBillID=A.FBillID))");
    return QStringLiteral("CASE WHEN EXISTS(%1) AND NOT EXISTS(SELECT 1 FROM WX_FootMain G WHERE G.FBillID IN (%1)"
                          " AND coalesce(G.FPayMoney,0) < G.FAllMoney - 0.005) THEN '已收款'"
                          " WHEN EXISTS(SELECT 1 FROM WX_SendList S WHERE S.FWXBillID=A.FBillID) THEN '已派工'"
                          " ELSE '未派工' END")
        .arg(quotedBy);
}
