#pragma once
#include "core/SearchFilter.h"
#include "frameworks/billquery/BillQueryDef.h"

#include <QDate>

// The statements of a bill query, without a window.
namespace BillQuery {
// "日期段不能为空!" when either end of the period is missing, else empty.
QString periodError(const QDate& from, const QDate& to);
// The header statement: the filters whose trimmed text is not empty (texts in the order of
// def.filters, each a bound substring pattern — "%" and "_" keep their meaning), the
// period by day with both ends included, the order.
SearchFilter header(const BillQueryDef& def, const Dialect& dialect, const QStringList& texts, const QDate& from,
                    const QDate& to);
// The same without the order (def.orderBy), for a row set that orders and pages it.
SearchFilter selection(const BillQueryDef& def, const Dialect& dialect, const QStringList& texts, const QDate& from,
                       const QDate& to);
// The statement of `lines` for a bill of `kind`; empty when the grid has none for it.
QString linesSql(const BillQueryLines& lines, const QString& kind);
// The kind OpenBill is given for a row whose FBillType is `rowKind`.
QString openKind(const BillQueryDef& def, const QString& rowKind);
} // namespace BillQuery
