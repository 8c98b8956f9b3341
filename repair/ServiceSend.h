#pragma once
#include "core/BillLineSet.h"

#include <QDate>

// Dispatch of a repair order's items to workers, without the windows: the worker lines of
// one repair order (`WX_SendList`, numbered within their item) and the status the dispatch
// list shows.
namespace ServiceSend {
extern const QString kNotSent;   // "未派工"
extern const QString kSent;      // "已派工"
extern const QString kCollected; // "已收款"

// The worker lines of a repair order, keyed by item and line, without a blank line.
BillLineSet::Keys keys();
// Appends a worker to an item: hours and commission 0.
int addWorker(BillLineSet& lines, const QString& billID, int itemListID, const QString& employeeID);
// The entry row of one item: drops every blank line (of any item) and appends a blank line
// for this item at the end, numbered after the item's last line. Returns its row.
int topUp(BillLineSet& lines, const QString& billID, int itemListID);
// Saves the lines of one repair order: refuses negative hours or commission
// ("分配工时或分配提成，不能小于零！"), drops lines without a worker, one transaction;
// "保存失败!" on a database error.
bool save(BillLineSet& lines);
// "已收款" / "已派工" / "未派工" as an SQL expression over the repair order A: collected when
// type A settlements quote it and each of them is fully received.
QString statusExpression();

// The dispatch list's filters; texts match anywhere, an empty text filters nothing.
struct ListFilter {
    QDate from, to;
    QString clientName, carNum, billCode, ywType, serviceType, carBrand, carModel;
    QString status; // kNotSent / kSent / kCollected; anything else: all
};
// "日期段不能为空！" / "开始日期不能大于结束日期!" or empty.
QString listError(const ListFilter& filter);
// The list's statement with its bound values: repair orders with at least one item, newest first.
QString listSql(const ListFilter& filter, Params* params);
// Why "派工" is refused for a repair order of this status, or empty.
QString dispatchRefusal(const QString& status);
} // namespace ServiceSend
