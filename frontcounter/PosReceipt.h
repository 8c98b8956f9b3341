#pragma once
#include "printing/ReportData.h"

#include <QString>

class QWidget;

// The receipt of a saved front-counter sale: the sale window's "销售小票" template over the
// sale's lines, its page as long as its lines (CounterReceipt decides print or preview).
namespace PosReceipt {
ReportData data(const QString& billID);
bool afterSale(const QString& billID, QWidget* parent);
} // namespace PosReceipt
