/*
 * Checks an event before it is stored, one rule at a time. It returns the first refusal, with its
 * message and the control to focus; an empty refusal lets the event pass.
 */
#include "reminders/EventRules.h"

#include "database/Database.h"

EventRules::Refusal EventRules::check(Database& db, const Event& e)
{
    if (e.billCode.trimmed().isEmpty()) return {QStringLiteral("单号不能为空！"), QStringLiteral("cxBillCode")};
    // The code must be unique among other events. Excluding the event's own ID lets an edited
    // event keep its code. Only this refusal sets the info flag.
    if (db.exists(QStringLiteral("SELECT 1 FROM S_Event WHERE FBillCode=? AND FBillID<>?"), {e.billCode.trimmed(), e.billID}))
        return {QStringLiteral("单号不能重复，请重新输入！"), QStringLiteral("cxBillCode"), true};
    if (e.billDate.isEmpty()) return {QStringLiteral("开单日期不能为空！"), QStringLiteral("cxBillDate")};
    // The member is one key shown in two boxes: card number first, then the owner.
    if (e.clientID.isEmpty()) return {QStringLiteral("客户卡号不能为空！"), QStringLiteral("cxClientCode")};
    if (e.hintDate.isEmpty()) return {QStringLiteral("提醒日期不能为空！"), QStringLiteral("cxHintDate")};
    // Dates are compared as strings, which orders them only when both use one fixed-width form
    // such as yyyy-MM-dd.
    if (e.billDate > e.hintDate) return {QStringLiteral("开单日期不能比提醒日期大！"), QStringLiteral("cxBillDate")};
    if (e.remark.trimmed().isEmpty()) return {QStringLiteral("提醒内容不能为空!"), QStringLiteral("cxRemark")};
    return {};
}
