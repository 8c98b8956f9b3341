#pragma once
#include "frameworks/billquery/BillQueryDef.h"

// The bill query windows, one declaration each.
namespace BillQueries {
BillQueryDef buy();           // TfrmBuyBillSearch
BillQueryDef buyAccount();    // TfrmBuyAccountSearch
BillQueryDef sell();          // TfrmSellBillSearch
BillQueryDef sellAccount();   // TfrmSellAccountSearch
BillQueryDef sales();         // TfrmSalesBillSearch
BillQueryDef cash();          // TfrmCashBillSearch
BillQueryDef discount();      // TfrmDiscountBillSearch
BillQueryDef stockInit();     // TfrmStockInitBillSearch
BillQueryDef stockMove();     // TfrmStockMoveBillSearch
BillQueryDef stockLose();     // TfrmStockLoseBillSearch
BillQueryDef stockCheck();    // TfrmStockCheckBillSearch
BillQueryDef service();       // TfrmServiceBillSearch
BillQueryDef prize();         // TfrmPrizeBillSearch
BillQueryDef foot();          // TfrmFootBillSearch
// All fourteen, in the order above.
QList<BillQueryDef> all();
} // namespace BillQueries
