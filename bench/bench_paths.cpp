// Every interactive path on the large shop, one table per backend: start to the login dialog,
// login to the main window, opening each registered window, code entry, the goods selector's
// search, member lookups by card number, name and plate, and saving a purchase, a sale and a
// repair order and a front-counter sale beside its raw floor (the same rows by plain bound
// INSERTs in one transaction, measured in the same run).
//
//   bench_paths [LargeShop options] [--windows N] [--only TEXT]
//     N opens per window (default 3); --only times only the windows whose class name holds TEXT
//     (--only saves: the saves and the steps after the windows, no window)
//     (and start and login), for a quick look at a few.
//
// Targets: an interactive step ≤ 100 ms p95, a window ≤ 200 ms p95, a save ≤ 3× its floor.
#include "bench/LargeShop.h"
#include "core/BillKind.h"
#include "core/BillSession.h"
#include "core/ChargeRules.h"
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "frameworks/LongWork.h"
#include "frameworks/TfrmLogin.h"
#include "frameworks/WindowRegistry.h"
#include "mainwindow/TfrmMain.h"
#include "masterdata/selection/TfrmSelClient.h"
#include "masterdata/selection/TfrmSelGoods.h"
#include "purchasing/PurchaseKinds.h"
#include "frontcounter/PosKinds.h"
#include "repair/RepairKinds.h"
#include "sales/SalesKinds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlField>
#include <QSqlRecord>
#include <cstdio>
#include <functional>

using namespace LargeShop;

namespace {

struct Result {
    QString path;
    double p50, p95;
    double floor = 0; // p50 of the raw floor, saves only
    double bare = 0;  // p50 of the floor without the kept values' triggers, saves only
    double target;    // ms p95, or the ratio for saves
};
QList<Result> g_results;
QString g_backend;

QList<double> timeIt(int runs, const std::function<void(int)>& step)
{
    QList<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        step(i);
        ms << t.nsecsElapsed() / 1e6;
    }
    return ms;
}

void record(const QString& path, const QList<double>& ms, double target)
{
    g_results << Result{path, percentile(ms, 0.5), percentile(ms, 0.95), 0, 0, target};
}

void settle() { QApplication::processEvents(); }

// The counter's payment dialog as it proposes: card up to the balance, the rest in cash.
class ProposedCharge : public ChargeService {
public:
    std::optional<Charge::Result> collect(double due, double balance) override
    {
        Charge::State s = Charge::open(due, balance);
        if (Charge::check(s)) return std::nullopt;
        return Charge::result(s);
    }
};

// Writes the rows of stored bill `id` again under a fresh key by plain bound INSERTs in one
// transaction: the floor a save of the same bill cannot go below.
double rawFloor(const BillKind& kind, const QString& id, int run)
{
    Database& db = DM->AdoConn();
    struct Table {
        QString name, key;
        QList<QSqlRecord> rows;
    };
    QList<Table> tables{{kind.headerTable, "FBillID", db.rows("SELECT * FROM " + kind.headerTable + " WHERE FBillID=?", {id})}};
    for (const LineSetKind& s : kind.lineSets)
        tables << Table{s.table, s.billKey, db.rows("SELECT * FROM " + s.table + " WHERE " + s.billKey + "=?", {id})};
    const QString copy = QString("RAW%1%2").arg(run, 5, 10, QChar('0')).arg(id.right(6));
    QElapsedTimer t;
    t.start();
    Database::Transaction tx(db);
    for (const Table& table : tables)
        for (const QSqlRecord& r : table.rows) {
            QStringList names;
            Params values;
            for (int i = 0; i < r.count(); ++i) {
                const QString n = r.fieldName(i);
                names << n;
                values << (n.compare(table.key, Qt::CaseInsensitive) == 0 || n.compare("FBillCode", Qt::CaseInsensitive) == 0
                               ? QVariant(copy)
                               : r.value(i));
            }
            db.exec(QString("INSERT INTO %1(%2) VALUES(%3)").arg(table.name, names.join(','), QStringList(names.size(), "?").join(',')),
                    values);
        }
    tx.commit();
    return t.nsecsElapsed() / 1e6;
}

// The kept rows a stored bill moves, as they stand after its save: for every effect whose
// source is one of the bill's tables, the target row of each source row that counts, and
// the value it holds now.
struct KeptWrite {
    QString sql;
    Params values;
};
QList<KeptWrite> keptWrites(const BillKind& kind, const QString& id)
{
    Database& db = DM->AdoConn();
    QStringList tables{kind.headerTable};
    for (const LineSetKind& s : kind.lineSets) tables << s.table;
    QList<KeptWrite> out;
    for (const Effect& e : Effects::all()) {
        if (!tables.contains(e.source, Qt::CaseInsensitive)) continue;
        QStringList keyExprs, where;
        for (const auto& k : e.keys) {
            keyExprs << k.second;
            where << k.first + "=?";
        }
        QString from = e.source + " S";
        if (!e.header.isEmpty()) from += " JOIN " + e.header + " H ON H.FBillID=S.FBillID";
        QString sql = "SELECT " + keyExprs.join(',') + " FROM " + from + " WHERE S.FBillID=?";
        if (!e.condition.isEmpty()) sql += " AND (" + e.condition + ")";
        for (const QSqlRecord& r : db.rows(sql, {id})) {
            Params keys;
            for (int i = 0; i < r.count(); ++i) keys << (r.value(i).isNull() ? QVariant(QString()) : r.value(i));
            const QVariant now = db.scalar("SELECT " + e.targetColumn + " FROM " + e.target + " WHERE " + where.join(" AND "), keys);
            out << KeptWrite{"UPDATE " + e.target + " SET " + e.targetColumn + "=? WHERE " + where.join(" AND "),
                             Params{now} + keys};
        }
    }
    return out;
}

// The floor without the kept values' triggers (dropped by the caller): the same rows by
// plain INSERTs plus the kept rows' new values written directly, in one transaction.
double bareFloor(const BillKind& kind, const QString& id, int run, const QList<KeptWrite>& kept)
{
    Database& db = DM->AdoConn();
    struct Table {
        QString name, key;
        QList<QSqlRecord> rows;
    };
    QList<Table> tables{{kind.headerTable, "FBillID", db.rows("SELECT * FROM " + kind.headerTable + " WHERE FBillID=?", {id})}};
    for (const LineSetKind& s : kind.lineSets)
        tables << Table{s.table, s.billKey, db.rows("SELECT * FROM " + s.table + " WHERE " + s.billKey + "=?", {id})};
    const QString copy = QString("BARE%1%2").arg(run, 5, 10, QChar('0')).arg(id.right(6));
    QElapsedTimer t;
    t.start();
    Database::Transaction tx(db);
    for (const Table& table : tables)
        for (const QSqlRecord& r : table.rows) {
            QStringList names;
            Params values;
            for (int i = 0; i < r.count(); ++i) {
                const QString n = r.fieldName(i);
                names << n;
                values << (n.compare(table.key, Qt::CaseInsensitive) == 0 || n.compare("FBillCode", Qt::CaseInsensitive) == 0
                               ? QVariant(copy)
                               : r.value(i));
            }
            db.exec(QString("INSERT INTO %1(%2) VALUES(%3)").arg(table.name, names.join(','), QStringList(names.size(), "?").join(',')),
                    values);
        }
    for (const KeptWrite& w : kept) db.exec(w.sql, w.values);
    tx.commit();
    return t.nsecsElapsed() / 1e6;
}

// Saves `runs` bills of `kind` filled by `fill` and as many raw floors of the same rows;
// then, with the kept values' triggers dropped for the while, the floors without them of the
// same bills (the triggers are installed again after).
void saves(const QString& path, const BillKind& kind, int runs, const std::function<void(BillSession&, int)>& fill)
{
    BillSession bill(kind);
    bill.load();
    QList<double> ms, floors;
    QStringList saved;
    QElapsedTimer t;
    for (int run = 0; run < runs; ++run) {
        bill.add();
        fill(bill, run);
        t.start();
        if (!bill.save()) std::fprintf(stderr, "%s: save refused\n", qPrintable(path));
        ms << t.nsecsElapsed() / 1e6;
        floors << rawFloor(kind, bill.billID(), run);
        saved << bill.billID();
    }
    QList<QList<KeptWrite>> kept;
    for (const QString& id : saved) kept << keptWrites(kind, id);
    QList<double> bare;
    Effects::installTriggers(DM->AdoConn(), {});
    for (int run = 0; run < saved.size(); ++run) bare << bareFloor(kind, saved.at(run), run, kept.at(run));
    Effects::installTriggers(DM->AdoConn());
    g_results << Result{path, percentile(ms, 0.5), percentile(ms, 0.95), percentile(floors, 0.5), percentile(bare, 0.5), 3.0};
}

void goodsLines(BillSession& bill, int set, int count, int seed, bool services)
{
    const int goods = DM->QueryValue("SELECT COUNT(*) FROM Bs_GoodsInfo").toInt();
    for (int l = 0; l < count; ++l) {
        int g = (seed * 31 + l * 13) % goods + 1;
        if (services) g = std::max(10, g / 10 * 10);
        else if (g % 10 == 0) g = g % goods + 1;
        bill.enterCode(set, bill.lines(set).lineCount() - 1, "FGoodsCode", goodsCode(g));
    }
}

void print()
{
    std::printf("\n%-34s %-10s %9s %9s %9s %7s  %-16s %s\n", "path", "backend", "p50 ms", "p95 ms", "floor ms", "ratio", "target met",
                "floor without kept-value triggers ms");
    for (const Result& r : g_results) {
        const bool save = r.floor > 0;
        const double ratio = save ? r.p50 / r.floor : 0;
        const bool met = save ? ratio <= r.target : r.p95 <= r.target;
        std::printf("%-34s %-10s %9.1f %9.1f %9s %7s  %s (%s) %s\n", qPrintable(r.path), qPrintable(g_backend), r.p50, r.p95,
                    save ? qPrintable(QString::number(r.floor, 'f', 1)) : "", save ? qPrintable(QString::number(ratio, 'f', 2)) : "",
                    met ? "yes" : "NO", qPrintable(save ? QString("≤ %1×").arg(r.target) : QString("≤ %1 ms").arg(r.target)),
                    save ? qPrintable(QString::number(r.bare, 'f', 1)) : "");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Options o = Options::parse(argc, argv);
    int windowRuns = 3;
    QString only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString(argv[i]) == "--windows") windowRuns = std::max(1, QString(argv[i + 1]).toInt());
        if (QString(argv[i]) == "--only") only = argv[i + 1];
    }
    QTemporaryDir dir;
    const ConnectionSettings settings = prepare(o, dir);
    g_backend = o.postgres() ? "PostgreSQL" : "SQLite";

    // Start: connect, open the data module, show the login dialog.
    record("start to login dialog", timeIt(5, [&](int) {
               openDataModule(settings);
               TfrmLogin login(QStringLiteral("Qarvo"));
               login.show();
               settle();
               login.hide();
               closeDataModule();
           }),
           100);
    openDataModule(settings);
    LongWork::warmUp(settings); // as the programs do while their login dialog is up
    DM->AllowNegativeStock = true;
    DM->CurUserName = QStringLiteral("系统管理员");
    record("login to main window", timeIt(5, [&](int) {
               TfrmMain main;
               main.show();
               main.Timer1()->stop();
               settle();
               main.hide();
           }),
           200);

    TfrmMain owner;
    owner.show();
    owner.Timer1()->stop();
    settle();
    for (const WindowEntry& e : WindowRegistry::all()) {
        if (!only.isEmpty() && !e.className.contains(only, Qt::CaseInsensitive)) continue;
        QList<double> ms;
        try {
            ms = timeIt(windowRuns, [&](int) {
                QWidget* w = e.create(&owner);
                if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
                w->show();
                settle();
                // Until its rows are on screen: a window's first query runs off its thread.
                for (LongWork* work : w->findChildren<LongWork*>()) work->wait();
                settle();
                w->hide();
                delete w;
            });
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(e.className), ex.what());
            continue;
        }
        record("open " + e.className, ms, 200);
    }
    if (!only.isEmpty() && only != QLatin1String("saves")) {
        print();
        closeDataModule();
        return 0;
    }

    {
        BillSession bill(PurchaseKinds::buy());
        bill.load();
        bill.add();
        const int goods = o.goods;
        record("code entry", timeIt(30, [&](int i) {
                   bill.enterCode(0, bill.lines().lineCount() - 1, "FGoodsCode", goodsCode((i * 613) % goods + 1));
               }),
               100);
        bill.cancel();
    }
    {
        TfrmSelGoods selector(&owner);
        selector.setCallerKey("frmBuyMain");
        record("goods selector: open", timeIt(1, [&](int) {
                   selector.show();
                   settle();
               }),
               200);
        record("goods selector: search", timeIt(20, [&](int i) {
                   selector.cxQuery->setText(i % 2 ? goodsCode(i * 997 % o.goods + 1) : QString("商品%1").arg(i * 37 + 1));
                   selector.btnQueryClick();
                   settle();
               }),
               100);
        selector.hide();
    }
    {
        LookupList& members = DM->lookup("qryClientInfo");
        const QStringList shown = {"FClientName", "FClientCode"};
        record("member by card number", timeIt(30, [&](int i) { members.search(shown, cardNumber(i * 1601 % o.members + 1), 30); }), 100);
        record("member by name", timeIt(30, [&](int i) { members.search(shown, memberName(i * 1601 % o.members + 1), 30); }), 100);
        record("member by plate", timeIt(30, [&](int i) { members.search({"FCarNum"}, plate(i * 1601 % o.members + 1), 30); }), 100);
        TfrmSelClient selector(&owner);
        record("member selector: open", timeIt(1, [&](int) {
                   selector.show();
                   settle();
               }),
               200);
        record("member selector: search", timeIt(20, [&](int i) {
                   selector.cxQuery->setText(i % 2 ? cardNumber(i * 1601 % o.members + 1) : memberName(i * 1601 % o.members + 1));
                   selector.btnQueryClick();
                   settle();
               }),
               100);
        selector.hide();
    }

    saves("save 20-line purchase", PurchaseKinds::buy(), 20, [](BillSession& bill, int run) {
        bill.setHeader("FProviderID", "p1");
        goodsLines(bill, 0, 20, run, false);
    });
    saves("save 20-line sale", SalesKinds::sell(), 20, [&](BillSession& bill, int run) {
        bill.setHeader("FClientID", memberID(run % 1000 + 1));
        goodsLines(bill, 0, 20, run + 100, false);
    });
    saves("save repair order (4+6+1 lines)", RepairKinds::service(), 20, [&](BillSession& bill, int run) {
        bill.setHeader("FClientID", memberID(run * 7 % o.members + 1));
        goodsLines(bill, 0, 4, run, true);
        goodsLines(bill, 1, 6, run + 200, false);
        bill.enterCode(2, 0, "FChargeCode", "F001");
        bill.lines(2).setValue(0, "FAllMoney", 30.0);
    });
    {
        ProposedCharge charge;
        ChargeService::install(&charge);
        saves("save 10-line front-counter sale", PosKinds::sale(), 20, [&](BillSession& bill, int run) {
            bill.setHeader("FClientID", memberID(run * 11 % o.members + 2));
            goodsLines(bill, 0, 10, run + 300, false);
            PosKinds::updateTotals(bill);
        });
        ChargeService::install(nullptr);
    }
    print();
    closeDataModule();
    return 0;
}
