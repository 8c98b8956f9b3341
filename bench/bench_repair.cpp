// A large workshop: 2 500 goods (500 repair items, 2 000 parts), 500 members, 100 000 repair
// orders over five years (2 items, 2 parts and a charge each), a type A settlement for every
// fourth order (half of them received), workers dispatched to every second order. Times the
// save of a repair order with 10 lines in each set (against the raw floor: the same rows by
// plain bound statements in one transaction), opening the estimate, repair order and
// settlement windows, opening the repair-order picker of a settlement for a member with 200
// orders, and opening the dispatch list on a month.
//
//   bench_repair [--pg "host=… dbname=…"] [--orders N]
//
// With --pg the named database is emptied and filled. Figures only; no pass or fail.
#include "bench/LargeShop.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "database/AccountSet.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/TfrmTakeOverPicker.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/QueryFilterBar.h"
#include "repair/RepairKinds.h"
#include "repair/TfrmServiceSendSearch.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <cstdio>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

using LargeShop::percentile;

namespace {

// Zero-pads n to five digits after the prefix: code("X", 7) is X00007; numbers of 100 000 and
// above come out longer.
QString code(const char* prefix, int n) { return QString("%1%2").arg(prefix).arg(n, 5, 10, QChar('0')); }

// Rows written by multi-row INSERTs, a few hundred values a statement.
class Bulk {
public:
    // Each statement binds at most about 900 values: 8 columns give 112 rows (896 values) per
    // statement, and a table wider than 900 columns still gets one row. m_width is declared before
    // m_perStatement, which it feeds, so the two must keep that order in the class.
    Bulk(Database& db, const QString& table, const QStringList& columns)
        : m_db(db), m_width(int(columns.size())), m_perStatement(std::max(1, 900 / m_width))
    {
        m_head = QString("INSERT INTO %1(%2) VALUES").arg(table, columns.join(','));
        m_tuple = "(" + QStringList(m_width, "?").join(',') + ")";
    }
    // Writes any rows still pending when the object leaves scope; the nested blocks in generate
    // rely on this to write goods, charges, members, staff and purchase lines before the
    // transaction commits.
    ~Bulk() { flush(); }
    // Each row must carry exactly as many values as there are columns, or the placeholders and the
    // bound values stop matching.
    void add(const QVariantList& row)
    {
        m_params += row;
        // A full batch is written at once, so m_params never holds more than one statement's
        // values.
        if (++m_rows == m_perStatement) flush();
    }
    void flush()
    {
        // With nothing pending no statement is issued, so a second flush, or the destructor after
        // an explicit flush, writes nothing.
        if (m_rows == 0) return;
        // One INSERT with m_rows tuples; a table's last batch can be shorter than m_perStatement.
        m_db.exec(m_head + QStringList(m_rows, m_tuple).join(','), m_params);
        m_rows = 0;
        m_params.clear();
    }

private:
    Database& m_db;
    int m_width, m_perStatement;
    QString m_head, m_tuple;
    QVariantList m_params;
    int m_rows = 0;
};

void generate(Database& db, int orders)
{
    QElapsedTimer t;
    t.start();
    // Rows are written while the trigger set is empty; the default set is reinstalled and
    // Effects::rebuild runs after the commit.
    Effects::installTriggers(db, {});
    Database::Transaction tx(db);
    // Base records that the later rows name: unit u1, bank bk1, default warehouse s1 and provider
    // p1.
    db.exec("INSERT INTO Bs_Unit(FUnitID,FChUnitName) VALUES('u1','个')");
    db.exec("INSERT INTO Bs_BankInfo(FBankID,FBankCode,FBankName) VALUES('bk1','901','银行')");
    db.exec("INSERT INTO Bs_StockInfo(FStockID,FStockName,FDefault) VALUES('s1','主仓库',1)");
    db.exec("INSERT INTO Bs_ProviderInfo(FProviderID,FProviderCode,FProviderName) VALUES('p1','001','供货商')");
    {
        // Repair items X00001 to X00500 have no warehouse, FProperty 0 and no cost price; parts
        // P00001 to P02000 sit in s1 with FProperty 1.
        Bulk goods(db, "Bs_GoodsInfo", {"FGoodsID", "FGoodsCode", "FGoodsName", "FUnitID", "FStockID", "FProperty", "FSalePrice", "FCostPrice"});
        for (int g = 1; g <= 500; ++g)
            goods.add({code("X", g), code("X", g), QString("维修项目%1").arg(g), "u1", QVariant(), 0, 50 + g % 200, QVariant()});
        for (int g = 1; g <= 2000; ++g)
            goods.add({code("P", g), code("P", g), QString("配件%1").arg(g), "u1", "s1", 1, 20 + g % 300, 10 + g % 150});
        Bulk charges(db, "Bs_ChargeInfo", {"FChargeID", "FChargeCode", "FChargeName"});
        for (int c = 1; c <= 20; ++c) charges.add({code("F", c), code("F", c), QString("费用%1").arg(c)});
        Bulk members(db, "Bs_ClientInfo", {"FClientID", "FClientCode", "FClientName", "FCarNum", "FEnable"});
        for (int c = 1; c <= 500; ++c)
            members.add({QString("c%1").arg(c), code("K", c), QString("车主%1").arg(c), QString("粤A%1").arg(c, 5, 10, QChar('0')), 0});
        Bulk staff(db, "Bs_Employee", {"FEmployeeID", "FEmployeeCode", "FName"});
        for (int e = 1; e <= 10; ++e) staff.add({QString("e%1").arg(e), code("E", e), QString("师傅%1").arg(e)});
    }
    // Parts in stock: one purchase of every part.
    db.exec("INSERT INTO B_BuyMain(FBillID,FBillCode,FBillDate,FMakeTime,FProviderID) VALUES('BM1','BM1','2020-01-01','2020-01-01 08:00:00','p1')");
    {
        // One purchase line of 100 000 for each part, so every part that the orders and the timed
        // saves use is in stock.
        Bulk buy(db, "B_BuyList", {"FBillID", "FListID", "FGoodsID", "FGoodsCode", "FUnitID", "FColourID", "FStockID", "FAmount", "FPrice", "FAllMoney"});
        for (int g = 1; g <= 2000; ++g) buy.add({"BM1", g, code("P", g), code("P", g), "u1", "", "s1", 100000, 10, 1000000});
    }

    Bulk heads(db, "WX_ServiceMain", {"FBillID", "FBillCode", "FBillDate", "FMakeTime", "FClientID", "FCarNum", "FStockID", "FInDate", "FAllMoney", "FPayMoney"});
    Bulk items(db, "WX_ServiceItem", {"FBillID", "FListID", "FGoodsID", "FGoodsCode", "FUnitID", "FColourID", "FAmount", "FPrice", "FAllMoney", "FType"});
    Bulk parts(db, "WX_ServiceGoods", {"FBillID", "FListID", "FGoodsID", "FGoodsCode", "FUnitID", "FColourID", "FStockID", "FAmount", "FPrice", "FAllMoney", "FType"});
    Bulk charges(db, "WX_ServiceCharge", {"FBillID", "FListID", "FChargeID", "FChargeCode", "FAllMoney"});
    Bulk sends(db, "WX_SendList", {"FWXBillID", "FWXListID", "FListID", "FEmployeeID", "FAmount", "FAllMoney"});
    Bulk foots(db, "WX_FootMain", {"FBillID", "FBillCode", "FBillDate", "FMakeTime", "FClientID", "FBillType", "FAllMoney", "FPayMoney"});
    Bulk footItems(db, "WX_FootItem", {"FBillID", "FListID", "FGoodsID", "FGoodsCode", "FUnitID", "FColourID", "FAmount", "FPrice", "FAllMoney", "FType", "FServiceBillID", "FServiceListID"});
    Bulk receipts(db, "S_AccountPay", {"FBillID", "FBillCode", "FBillDate", "FClientID", "FPayType", "FBankID", "FAllMoney"});
    Bulk receiptLines(db, "S_AccountPayList", {"FBillID", "FListID", "FBillType", "FSellBillID", "FSellBillCode", "FAllMoney", "FUnPayMoney", "FPayMent", "FRealMoney"});
    const QDate today = QDate::currentDate();
    for (int b = 0; b < orders; ++b) {
        // 1825 days is five years of 365: order b falls b % 1825 days back, so b = 0 and b = 1825
        // both land on today, and 100 000 orders give about 55 a day.
        const QString day = today.addDays(-(b % 1825)).toString(Qt::ISODate);
        const QString id = QString("WX%1").arg(b, 8, 10, QChar('0'));
        // Member b % 500 + 1: with 100 000 orders each member has 200, and c1 gets the orders
        // whose b is a multiple of 500.
        const QString client = QString("c%1").arg(b % 500 + 1);
        // FAllMoney 510 is two items and two parts at 100 each plus the 110 charge; nothing is
        // paid.
        heads.add({id, id, day, day + " 09:00:00", client, QString("粤A%1").arg(b % 500 + 1, 5, 10, QChar('0')), "s1", day, 510.0, 0.0});
        for (int l = 1; l <= 2; ++l) {
            const QString item = code("X", (b * 2 + l) % 500 + 1);
            items.add({id, l, item, item, "u1", "", 1, 100, 100, "客付"});
            const QString part = code("P", (b * 2 + l) % 2000 + 1);
            parts.add({id, l, part, part, "u1", "", "s1", 1, 100, 100, "客付"});
        }
        charges.add({id, 1, code("F", b % 20 + 1), code("F", b % 20 + 1), 110});
        // Even orders get two dispatch lines, to workers (b + 1) % 10 + 1 and (b + 2) % 10 + 1.
        if (b % 2 == 0)
            for (int l = 1; l <= 2; ++l) sends.add({id, l, 1, QString("e%1").arg((b + l) % 10 + 1), 1, 20});
        // Every fourth order older than a month is settled (type A, its first item).
        if (b % 4 == 0 && b % 1825 > 30) {
            const QString foot = QString("JS%1").arg(b, 8, 10, QChar('0'));
            foots.add({foot, foot, day, day + " 17:00:00", client, "A", 100, 0.0});
            const QString item = code("X", (b * 2 + 1) % 500 + 1);
            // The settlement line points back at the order's first item: the same X code,
            // FServiceBillID id and FServiceListID 1.
            footItems.add({foot, 1, item, item, "u1", "", 1, 100, 100, "客付", id, 1});
            // Orders with b % 8 == 0, about half of the settled ones, get a receipt of 100 against
            // their settlement.
            if (b % 8 == 0) {
                const QString recv = QString("SK%1").arg(b, 8, 10, QChar('0'));
                receipts.add({recv, recv, day, client, "应收款", "bk1", 100});
                receiptLines.add({recv, 1, "结算单", foot, foot, 100, 100, 100, 100});
            }
        }
    }
    // These batches live until the end of generate, so they are flushed here, inside the
    // transaction; their destructors later find nothing pending and write nothing after the commit
    // or under the reinstalled triggers.
    for (Bulk* bulk : {&heads, &items, &parts, &charges, &sends, &foots, &footItems, &receipts, &receiptLines}) bulk->flush();
    tx.commit();
    std::printf("wrote %d repair orders in %.1f s\n", orders, t.elapsed() / 1000.0);
    Effects::installTriggers(db);
    Effects::rebuild(db);
    std::printf("generated and rebuilt in %.1f s\n", t.elapsed() / 1000.0);
}

// One repair order with 10 lines in each set, as a user fills it.
void fill(BillSession& bill, int run)
{
    // Member and codes follow the run number, the same way rawFloor picks the header's member.
    bill.setHeader("FClientID", QString("c%1").arg(run % 500 + 1));
    for (int l = 0; l < 10; ++l) {
        bill.enterCode(RepairKinds::Items, bill.lines(RepairKinds::Items).lineCount() - 1, "FGoodsCode",
                       code("X", (run * 10 + l) % 500 + 1));
        // Parts step by 7: run 0 takes P00001, P00008 … P00064.
        bill.enterCode(RepairKinds::Parts, bill.lines(RepairKinds::Parts).lineCount() - 1, "FGoodsCode",
                       code("P", (run * 10 + l) * 7 % 2000 + 1));
        bill.enterCode(RepairKinds::Charges, bill.lines(RepairKinds::Charges).lineCount() - 1, "FChargeCode",
                       code("F", l + 1));
        // Relies on a code entry leaving a new empty line at the end, so the charge just entered
        // is second from last; its amount is set to 30.
        bill.lines(RepairKinds::Charges).setValue(bill.lines(RepairKinds::Charges).lineCount() - 2, "FAllMoney", 30.0);
    }
}

// The same rows by plain bound statements in one transaction.
double rawFloor(Database& db, int run)
{
    QElapsedTimer t;
    t.start();
    // The transaction commits at the end, and the commit falls inside the timed span.
    Database::Transaction tx(db);
    // RAW plus six digits, which never collides with the WX and JS IDs of the generated data.
    const QString id = QString("RAW%1").arg(run, 6, 10, QChar('0'));
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    db.exec("INSERT INTO WX_ServiceMain(FBillID,FBillCode,FBillDate,FMakeTime,FClientID,FStockID,FAllMoney) VALUES(?,?,?,?,?,'s1',?)",
            {id, id, day, day + " 10:00:00", QString("c%1").arg(run % 500 + 1), 3000.0});
    for (int l = 1; l <= 10; ++l) {
        const QString item = code("X", (run * 10 + l) % 500 + 1), part = code("P", (run * 10 + l) * 7 % 2000 + 1);
        db.exec("INSERT INTO WX_ServiceItem(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FAmount,FPrice,FAllMoney,FType)"
                " VALUES(?,?,?,?,'u1','',1,100,100,'客付')",
                {id, l, item, item});
        db.exec("INSERT INTO WX_ServiceGoods(FBillID,FListID,FGoodsID,FGoodsCode,FUnitID,FColourID,FStockID,FAmount,FPrice,FAllMoney,FType)"
                " VALUES(?,?,?,?,'u1','','s1',1,100,100,'客付')",
                {id, l, part, part});
        db.exec("INSERT INTO WX_ServiceCharge(FBillID,FListID,FChargeID,FChargeCode,FAllMoney) VALUES(?,?,?,?,30)",
                {id, l, code("F", l), code("F", l)});
    }
    tx.commit();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QString pg;
    int orders = 100000;
    // Arguments are read as name and value pairs; an unknown name skips the value after it, and a
    // trailing name with no value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString a = argv[i];
        if (a == "--pg") pg = argv[i + 1];
        else if (a == "--orders") orders = QString(argv[i + 1]).toInt();
    }
    QTemporaryDir dir;
    // A fresh SQLite file in the temporary directory, unless --pg names a PostgreSQL database.
    ConnectionSettings settings = pg.isEmpty() ? ConnectionSettings::sqlite(dir.filePath("bench.db"))
                                               : ConnectionSettings::fromConninfo(pg);
    {
        // This connection only builds and fills the schema, and it closes at the end of the block
        // before the data module opens its own.
        Database db(settings);
        QString error;
        if (!db.open(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // Empties the named PostgreSQL database completely before the schema is created.
        if (!pg.isEmpty()) db.exec("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
        AccountSet::createOrUpgrade(db, "pw");
        generate(db, orders);
        // Refreshes PostgreSQL's planner statistics after the load.
        if (!pg.isEmpty()) db.exec("ANALYZE");
    }
    auto conn = std::make_unique<Database>(settings);
    conn->open();
    // The data module takes the connection over; TDM::destroy releases it at the end.
    TDM::createFor(std::move(conn));
    DM->CurUserID = DM->CurRoleID = "1";
    LargeShop::QuietPrompt quiet;
    // Installed for the whole run and removed before quiet goes out of scope.
    Prompt::install(&quiet);
    std::printf("backend: %s\n", pg.isEmpty() ? "SQLite" : "PostgreSQL");

    QList<double> saves, floors;
    QElapsedTimer t;
    BillSession bill(RepairKinds::service());
    // Loaded once; each run adds a new order in the same session.
    bill.load();
    for (int run = 0; run < 30; ++run) {
        bill.add();
        fill(bill, run);
        t.start();
        bill.save();
        saves << t.nsecsElapsed() / 1e6;
        // The raw floor is measured right after each save, at the same point in the growing
        // database.
        floors << rawFloor(DM->AdoConn(), run);
    }
    // The ratio divides by at least 0.001 ms, so a median floor of zero cannot cause a division by
    // zero.
    std::printf("save repair order 3x10 lines: p50 %7.1f ms  p95 %7.1f ms  (raw floor p50 %.1f ms, p95 %.1f ms; ratio p50 %.1fx)\n",
                percentile(saves, 0.5), percentile(saves, 0.95), percentile(floors, 0.5), percentile(floors, 0.95),
                percentile(saves, 0.5) / std::max(0.001, percentile(floors, 0.5)));

    // The three bill windows open on today's bills.
    for (const char* cls : {"TfrmPrizeMain", "TfrmServiceMain", "TfrmFootMain"}) {
        QList<double> opens;
        for (int i = 0; i < 10; ++i) {
            t.start();
            // Each window is created and destroyed within its iteration, so every open includes
            // construction.
            std::unique_ptr<QWidget> w(WindowRegistry::find(cls)->create(nullptr));
            w->show();
            QApplication::processEvents();
            opens << t.nsecsElapsed() / 1e6;
        }
        std::printf("open %-16s              p50 %7.1f ms  p95 %7.1f ms\n", cls, percentile(opens, 0.5), percentile(opens, 0.95));
    }

    // The repair-order picker of a type A settlement for member c1 (200 orders over five years).
    const QList<TakeOver::Source> sources = RepairKinds::footSources("A");
    BillSession foot(RepairKinds::foot());
    foot.load();
    // A new type A settlement for c1 is the picker's target, and the picker's partner is set to
    // the same member.
    foot.add();
    foot.setHeader("FClientID", "c1");
    foot.setHeader("FBillType", "A");
    QList<double> opens, wide;
    int listed = 0;
    for (int i = 0; i < 10; ++i) {
        t.start();
        std::unique_ptr<QWidget> w(WindowRegistry::find(sources.first().kind.pickerClass)->create(nullptr));
        auto* picker = qobject_cast<TfrmTakeOverPicker*>(w.get());
        picker->setPartner("c1");
        picker->setTarget(&foot);
        picker->show();
        QApplication::processEvents();
        opens << t.nsecsElapsed() / 1e6;
        // Six years back reaches past the five years of generated orders, so the second query
        // covers all of c1's history.
        picker->FDate->setDate(QDate::currentDate().addYears(-6));
        t.start();
        picker->btnQueryClick();
        QApplication::processEvents();
        wide << t.nsecsElapsed() / 1e6;
        // Only the last run's row count is kept for the report.
        listed = picker->DBGridEh1->rowCount();
    }
    std::printf("open repair-order picker:     p50 %7.1f ms  p95 %7.1f ms  (this month)\n", percentile(opens, 0.5),
                percentile(opens, 0.95));
    std::printf("  all years of the member:    p50 %7.1f ms  p95 %7.1f ms  (orders listed: %d)\n", percentile(wide, 0.5),
                percentile(wide, 0.95), listed);

    QList<double> lists;
    // QMap orders its keys, so the statuses print in string order rather than in the order they
    // were queried.
    QMap<QString, QList<double>> byStatus;
    QMap<QString, int> rows;
    for (int i = 0; i < 10; ++i) {
        t.start();
        TfrmServiceSendSearch list;
        list.show();
        QApplication::processEvents();
        lists << t.nsecsElapsed() / 1e6;
        // Each status query runs on the same open list, after the list's open has been timed.
        for (const QString& status : {QString("已派工"), QString("已收款"), QString("未派工")}) {
            list.filterBar->setText("cbStatus", status);
            t.start();
            list.btnQueryClick();
            QApplication::processEvents();
            byStatus[status] << t.nsecsElapsed() / 1e6;
            // Keeps the last run's count for each status.
            rows[status] = list.qryMain->rowCount();
        }
    }
    std::printf("open dispatch list (month):   p50 %7.1f ms  p95 %7.1f ms\n", percentile(lists, 0.5), percentile(lists, 0.95));
    for (auto it = byStatus.begin(); it != byStatus.end(); ++it)
        std::printf("  status %s:  p50 %7.1f ms  p95 %7.1f ms  (orders: %d)\n", qPrintable(it.key()),
                    percentile(it.value(), 0.5), percentile(it.value(), 0.95), rows.value(it.key()));
    // The prompt is removed before the data module is destroyed.
    Prompt::install(nullptr);
    TDM::destroy();
    return 0;
}
