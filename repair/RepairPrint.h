#pragma once
#include "printing/ReportData.h"
#include "printing/ReportTemplate.h"

struct BillKind;

// The printed workshop order: what a repair order, an estimate or a settlement prints from
// (qryMain: the header with the owner; qryItem, qryGoods, qryCharge: the three sets with
// their names) and the three templates the batch print offers.
namespace RepairPrint {
extern const QString kWindowKey;   // "frmServiceMain": the batch print's templates live here
extern const QStringList kReports; // "维修项目", "配件明细", "费用明细"

// The stored bill `billID` of the kind; `master` becomes the master dataset (the grid as
// shown, for the standard list), the sets are added by name.
ReportData data(const BillKind& kind, const QString& billID, const QString& caption, const ReportDataset& master = {});

// "维修项目": the whole order with the three sets, the total in words and the signatures;
// "配件明细" and "费用明细": the same header with the parts or the charges alone.
ReportTemplate workOrder();
ReportTemplate partsList();
ReportTemplate chargesList();
} // namespace RepairPrint
