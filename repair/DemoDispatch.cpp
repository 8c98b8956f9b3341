#include "core/BillLineSet.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/DemoSteps.h"
#include "repair/ServiceSend.h"

// The demo repair orders' items given to the workshop's workers: one or two workers per item,
// their hours split from the item's hours and a commission of a tenth of its money, saved as
// the dispatch window saves them.
namespace {
class QuietPrompt : public Prompt {
public:
    Answer show(const QString&, const QString&, Icon, Buttons b) override { return b == YesNoButtons ? Yes : Ok; }
};

void fillDispatch()
{
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM WX_SendList")) != QLatin1String("0")) return;
    QStringList workers;
    for (const QSqlRecord& r : DM->OpenSQL(QStringLiteral("SELECT FEmployeeID FROM Bs_Employee ORDER BY FEmployeeID")))
        workers << r.value(0).toString();
    if (workers.isEmpty()) return;
    const QList<QSqlRecord> orders = DM->OpenSQL(QStringLiteral("SELECT FBillID FROM WX_ServiceMain ORDER BY FBillDate, FBillID"));
    QuietPrompt quiet;
    Prompt* previous = &Prompt::current();
    Prompt::install(&quiet);
    int n = 0;
    for (const QSqlRecord& o : orders) {
        const QString id = o.value(0).toString();
        BillLineSet lines(DM->AdoConn(), QStringLiteral("WX_SendList"), QStringLiteral("FEmployeeID"), ServiceSend::keys());
        lines.open(id);
        for (const QSqlRecord& item : DM->OpenSQL(QStringLiteral("SELECT FListID, FAmount, FAllMoney FROM WX_ServiceItem WHERE FBillID=? ORDER BY FListID"), {id})) {
            const int pair = (n++ % 3 == 0) ? 2 : 1;
            for (int w = 0; w < pair; ++w) {
                const int row = ServiceSend::addWorker(lines, id, item.value(0).toInt(), workers.at((n + w) % workers.size()));
                lines.setValue(row, QStringLiteral("FAmount"), item.value(1).toDouble() / pair);
                lines.setValue(row, QStringLiteral("FAllMoney"), qRound(item.value(2).toDouble() / 10 / pair * 100) / 100.0);
            }
        }
        if (lines.lineCount() > 0) ServiceSend::save(lines);
    }
    Prompt::install(previous);
}
} // namespace

QARVO_REGISTER_DEMO(dispatch, 59, fillDispatch)
