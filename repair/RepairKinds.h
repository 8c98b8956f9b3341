#pragma once
#include "core/BillKind.h"
#include "core/TakeOver.h"

class BillLineSet;

// The three bills of the workshop over the same header and the same three line sets
// (items, parts, charges): the estimate, the repair order and the settlement.
namespace RepairKinds {
enum Set { Items = 0, Parts = 1, Charges = 2 };

BillKind prize();   // "估算单"
BillKind service(); // "维修单"
BillKind foot();    // "结算单"

// The take-overs of a settlement by its type: "A" from repair orders, "B" from type A
// settlements; one per set, in set order.
QList<TakeOver::Source> footSources(const QString& billType);
// The repair order's take-overs from estimates, one per set.
QList<TakeOver::Source> serviceSources();

// Line money of repair orders and estimates: only "客付" lines are worth anything.
void repairMoney(BillSession&, BillLineSet& lines, int row);
// Settlement lines: an empty type is priced like "客付".
void footMoney(BillSession&, BillLineSet& lines, int row);

// The car particulars of the bill's member into its header (empty member: cleared).
void copyCar(BillSession& bill);
// "会员卡号：": the member with this card becomes the bill's owner; false with
// "会员不存在，请重新查询！" when there is none.
bool enterCard(BillSession& bill, const QString& card);

const QStringList& payTypes(); // "客付", "三包", "保险", "返修", "赠送"
} // namespace RepairKinds
