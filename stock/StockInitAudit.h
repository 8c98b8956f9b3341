#pragma once
#include <QString>

class BillSession;

// "启用" / "反启用" of the initial stock bill shown: puts its opening quantities in force or
// takes them out again, header and lines in one transaction.
namespace StockInitAudit {
// The shown bill is in force (as the session last read it).
bool inForce(const BillSession& bill);
// "反启用" for a bill in force, "启用" otherwise.
QString caption(const BillSession& bill);
// The command for the shown bill, in browse state: the right, the state as the database
// holds it now, one bill in force at a time, the negative-stock check, then the flags.
// Reloads the bill and StockInitAudited. True when the bill changed.
bool run(BillSession& bill);
} // namespace StockInitAudit
