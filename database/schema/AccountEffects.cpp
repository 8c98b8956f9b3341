#include "database/Effects.h"
#include "database/accounts/PartnerLedger.h"

void declareAccountEffects(QList<Effect>& list)
{
    // Each partner's totals over all its bills, from the ledger's own sources.
    list << Ledger::keptTotals();
}
