/*
 * Seeds three months of workshop bills, but only while no repair order exists. There are 24 jobs,
 * four days apart, on the first 12 members. Every third job is first saved as an estimate and then
 * taken over whole into its repair order; the rest get lines typed by code. Every bill goes
 * through BillSession with the RepairKinds definitions, so save checks, stock rules and reference
 * links apply just as in the windows. Saved orders are dispatched through ServiceSend. All but the
 * last four saved orders are settled by type A, and then one member holding two settlements gets a
 * type B that gathers them.
 */
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/TakeOver.h"
#include "frameworks/DemoSteps.h"
#include "repair/RepairKinds.h"
#include "repair/ServiceSend.h"

#include <QDate>
#include <cmath>

// Three months of workshop jobs on the demo members' cars: estimates, repair orders (some
// quoting an estimate), most of them dispatched to one or two workers, type A settlements of
// the older orders and one type B settlement gathering two of them — saved as the windows
// save them.
namespace {
using namespace RepairKinds;

// Returns the first column of every record as text, in query order.
QStringList column(const QString& sql)
{
    QStringList out;
    for (const QSqlRecord& r : DM->OpenSQL(sql)) out << r.value(0).toString();
    return out;
}

// One line by code into the set's blank line, with its amount.
void addLine(BillSession& bill, Set set, const QString& field, const QString& code, double amount)
{
    // The last line is taken as the blank entry line. If enterCode rejects the code, no amount is
    // written.
    const int row = bill.lines(set).lineCount() - 1;
    if (!bill.enterCode(set, row, field, code)) return;
    // Charge lines carry their value in FAllMoney and the other sets in FAmount. This matches the
    // notZero check RepairKinds puts on each set.
    bill.lines(set).setValue(row, set == Charges ? "FAllMoney" : "FAmount", amount);
}

void start(BillSession& bill, const QString& client, const QDate& day, const QString& handler)
{
    bill.add();
    bill.setHeader("FClientID", client);
    // copyCar reads FClientID back from the header, so it has to follow the line that sets it.
    copyCar(bill);
    bill.setHeader("FBillDate", day.toString(Qt::ISODate));
    bill.setHeader("FUserName", handler);
    bill.setHeader("FJSMan", handler);
}

QString settle(const QString& client, const QDate& day, const QString& handler, const QString& type, const QStringList& sources)
{
    // Each settlement uses a fresh session, loaded before add().
    BillSession foot(RepairKinds::foot());
    foot.load();
    start(foot, client, day, handler);
    // The type is set before any take-over because footSources(type) and the save check on quoted
    // sources both depend on it.
    foot.setHeader("FBillType", type);
    int taken = 0;
    // Each source bill is taken whole. For type A the sources are repair orders; for type B they
    // are type A settlements.
    for (const QString& s : sources) taken += TakeOver::takeBillAll(foot, footSources(type), s);
    // If nothing was taken or the save is refused, the new bill is cancelled and an empty ID is
    // returned. The caller treats that as not settled.
    if (taken == 0 || !foot.save()) {
        foot.cancel();
        return {};
    }
    return foot.billID();
}

// The items of a repair order to one worker each, the first item shared by two.
void dispatch(const QString& billID, const QStringList& workers, int i)
{
    if (workers.isEmpty()) return;
    BillLineSet lines(DM->AdoConn(), QStringLiteral("WX_SendList"), QStringLiteral("FEmployeeID"), ServiceSend::keys());
    lines.open(billID);
    const QList<QSqlRecord> items =
        DM->OpenSQL(QStringLiteral("SELECT FListID, FAmount, FAllMoney FROM WX_ServiceItem WHERE FBillID=? ORDER BY FListID"), {billID});
    for (int k = 0; k < items.size(); ++k) {
        const int item = items.at(k).value(0).toInt();
        const double hours = items.at(k).value(1).toDouble(), money = items.at(k).value(2).toDouble();
        // Only the first item of an even job is shared, and only when at least two workers exist.
        // The helper is the next worker in the rotation.
        const bool shared = k == 0 && workers.size() > 1 && i % 2 == 0;
        // Item k of job i goes to worker (i + k) mod the worker count, so consecutive jobs start
        // with different workers.
        const int first = ServiceSend::addWorker(lines, billID, item, workers.at((i + k) % workers.size()));
        lines.setValue(first, QStringLiteral("FAmount"), shared ? hours * 0.75 : hours);
        // A lone worker gets the full hours and 20% of the money. A shared item splits this 75/25
        // in hours and 15%/5% in money. For example, 2 hours and 300 give 1.5 h and 45 to the
        // first worker and 0.5 h and 15 to the helper.
        lines.setValue(first, QStringLiteral("FAllMoney"), std::round(money * (shared ? 0.15 : 0.2)));
        if (shared) {
            const int second = ServiceSend::addWorker(lines, billID, item, workers.at((i + k + 1) % workers.size()));
            lines.setValue(second, QStringLiteral("FAmount"), hours * 0.25);
            lines.setValue(second, QStringLiteral("FAllMoney"), std::round(money * 0.05));
            lines.setValue(second, QStringLiteral("FRemark"), QStringLiteral("协助"));
        }
    }
    // All the worker lines of the order are saved in one call after every item has been added.
    ServiceSend::save(lines);
}

void fillRepairs()
{
    // Any existing repair order skips the step, so the demo is written only once.
    if (DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM WX_ServiceMain")) != QLatin1String("0")) return;
    const QStringList members = column(QStringLiteral(
        "SELECT FClientID FROM Bs_ClientInfo WHERE coalesce(FEnable,0)=0 AND coalesce(FCarNum,'')<>'' ORDER BY FClientCode"));
    const QStringList services = column(QStringLiteral(
        "SELECT FGoodsCode FROM Bs_GoodsInfo WHERE coalesce(FProperty,0)=0 AND coalesce(FEnable,0)=0 ORDER BY FGoodsCode"));
    const QList<QSqlRecord> parts = DM->OpenSQL(QStringLiteral(
        "SELECT B.FGoodsCode, A.FStockID FROM C_StockMain A JOIN Bs_GoodsInfo B ON B.FGoodsID=A.FGoodsID"
        " WHERE A.FAmount>=4 ORDER BY B.FGoodsCode"));
    const QStringList charges = column(QStringLiteral("SELECT FChargeCode FROM Bs_ChargeInfo ORDER BY FChargeCode"));
    const QStringList staff = column(QStringLiteral("SELECT FName FROM Bs_Employee ORDER BY FEmployeeID"));
    const QStringList workers = column(QStringLiteral("SELECT FEmployeeID FROM Bs_Employee ORDER BY FEmployeeID"));
    // With fewer than 20 members or no enabled service goods, the step ends before anything is
    // written.
    if (members.size() < 20 || services.isEmpty()) return;
    const QDate today = QDate::fromString(DM->GetServerDate(), Qt::ISODate);
    // The estimate and order sessions are loaded once and reused for every job.
    BillSession prize(RepairKinds::prize());
    prize.load();
    BillSession order(RepairKinds::service());
    order.load();
    QList<QPair<QString, QString>> orders; // client, repair order
    for (int i = 0; i < 24; ++i) {
        // (i·7) mod 12 visits each of the first twelve members twice over the 24 jobs. For
        // example, i = 0 and i = 12 both give member 0.
        const QString client = members.at((i * 7) % 12); // regulars come back
        // Job i is dated (23 − i)·4 days back, so job 0 is 92 days ago and job 23 is today.
        const QDate day = today.addDays(-(23 - i) * 4);
        const QString handler = staff.isEmpty() ? QString() : staff.at(i % staff.size());
        QString estimate;
        if (i % 3 == 0) {
            // A job quoted first: the estimate becomes the repair order by "引单".
            start(prize, client, day.addDays(-1), handler);
            // The two items step through the services by 5·i and 5·i + 3, so one estimate does not
            // repeat a code unless there are very few services.
            addLine(prize, Items, "FGoodsCode", services.at((i * 5) % services.size()), 1);
            addLine(prize, Items, "FGoodsCode", services.at((i * 5 + 3) % services.size()), 1);
            if (!parts.isEmpty()) addLine(prize, Parts, "FGoodsCode", parts.at(i % parts.size()).value(0).toString(), 1);
            // A refused estimate is cancelled and leaves estimate empty, so the order then falls
            // back to typed lines.
            if (prize.save()) estimate = prize.billID();
            else prize.cancel();
        }
        start(order, client, day, handler);
        if (!estimate.isEmpty()) TakeOver::takeBillAll(order, serviceSources(), estimate);
        else {
            // The quantity alternates between 1 and 2 from one job to the next.
            addLine(order, Items, "FGoodsCode", services.at((i * 11) % services.size()), 1 + i % 2);
            // Parts go onto even jobs and onto the last job.
            if (!parts.isEmpty() && (i % 2 == 0 || i == 23))
                addLine(order, Parts, "FGoodsCode", parts.at((i * 3) % parts.size()).value(0).toString(), 1 + i % 3);
        }
        // Parts leave the warehouse that holds them.
        BillLineSet& goods = order.lines(Parts);
        // Each part line is matched by goods code against the stock query. FStockID is taken from
        // a C_StockMain row holding at least 4 of that part, and the last matching row wins.
        for (int r = 0; r < goods.lineCount(); ++r)
            if (!goods.isBlank(r))
                for (const QSqlRecord& p : parts)
                    if (p.value(0).toString() == goods.value(r, "FGoodsCode").toString()) goods.setValue(r, "FStockID", p.value(1));
        // Today's job (the last) fills all three sets.
        if (!charges.isEmpty() && (i % 4 == 1 || i == 23)) addLine(order, Charges, "FChargeCode", charges.at(i % charges.size()), 50);
        if (order.save()) {
            orders << qMakePair(client, order.billID());
            // Jobs 5, 11, 17 and 23 are left undispatched.
            if (i % 6 != 5) dispatch(order.billID(), workers, i);
        } else {
            // A refused order is cancelled and left out of orders, so it is neither dispatched nor
            // settled.
            order.cancel();
        }
    }
    // The older jobs are settled; two settlements of one member are gathered by a type B.
    QHash<QString, QStringList> settledBy;
    for (int i = 0; i + 4 < orders.size(); ++i) {
        // Each settlement is dated one day after its job.
        const QString a = settle(orders.at(i).first, today.addDays(-(23 - i) * 4 + 1), staff.value(0), "A", {orders.at(i).second});
        if (!a.isEmpty()) settledBy[orders.at(i).first] << a;
    }
    // QHash iteration order is unspecified, so which member gets the type B is not fixed. The loop
    // stops at the first member with two or more settlements.
    for (auto it = settledBy.begin(); it != settledBy.end(); ++it)
        if (it.value().size() >= 2) {
            // Only the first two settlements of that member are gathered.
            settle(it.key(), today.addDays(-2), staff.value(0), "B", it.value().mid(0, 2));
            break;
        }
}
} // namespace

QARVO_REGISTER_DEMO(repairs, 58, fillRepairs)
