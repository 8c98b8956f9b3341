#pragma once
#include "core/BillLineSet.h"

// Dispatch of a repair order's items to workers, without the windows: the worker lines of
// one repair order (`WX_SendList`, numbered within their item) and the status the dispatch
// list shows.
namespace ServiceSend {
// The worker lines of a repair order, keyed by item and line, without a blank line.
BillLineSet::Keys keys();
// Appends a worker to an item: hours and commission 0.
int addWorker(BillLineSet& lines, const QString& billID, int itemListID, const QString& employeeID);
// Saves the lines of one repair order: refuses negative hours or commission
// ("分配工时或分配提成，不能小于零！"), drops lines without a worker, one transaction;
// "保存失败!" on a database error.
bool save(BillLineSet& lines);
// "已收款" / "已派工" / "未派工" as an SQL expression over the repair order A: collected when
// type A settlements quote it and each of them is fully received.
QString statusExpression();
} // namespace ServiceSend
