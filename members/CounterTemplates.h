#pragma once
#include "printing/ReportData.h"

// Receipts of a top-up ("充值小票", window "frmClientMoney") and of a counted-service sale
// ("计次收费小票", window "frmClientTime"): the receipt layout over one line per item.
namespace CounterTemplates {
extern const QString kTopUpReceipt;
extern const QString kCountCardReceipt;
ReportData topUp(const QString& billID);
ReportData countCardSale(const QString& billID);
} // namespace CounterTemplates
