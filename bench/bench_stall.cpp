// How long the window stops answering during each long operation, on the large shop: the
// reminder summary with both days empty, a year of statistics and accounts, the bill query
// over a year, the export of a year's lines to Excel, a modem pass on a port that does not
// answer, "数据备份" and "数据恢复" of that backup, and "数据清理" (last: it empties the copy's
// bills). For each: the total time, the
// time to the first rows shown where rows arrive, and the longest stall of the window
// thread's event loop (StallProbe). Figures only; no pass or fail.
//
//   bench_stall [LargeShop options: --pg "host=… dbname=…" --members N --scale F --fresh]
//               [--only TEXT]
#include "admin/AdminHooks.h"
#include "admin/TBackupWindow.h"
#include "bench/LargeShop.h"
#include "bench/ReminderSources.h"
#include "bench/StallProbe.h"
#include "core/DataModule.h"
#include "frameworks/LongWork.h"
#include "frameworks/MainHooks.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/export/ExportGridsToExcel.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/TQueryWindow.h"
#include "frameworks/statistics/TStatWindow.h"
#include "frameworks/billquery/TBillQueryWindow.h"
#include "reminders/messages/SharedModem.h"
#include "sms/ModemWorker.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdlib.h>
#include <unistd.h>

namespace {

struct Line {
    QString what;
    int rows = 0;
    StallProbe::Result r;
};
QList<Line> g_lines;

void print(const QString& backend)
{
    std::printf("\n| operation | rows | %s total ms | first rows ms | stall ms | met (≤ 100 ms) |\n|---|---|---|---|---|---|\n",
                qPrintable(backend));
    for (const Line& l : g_lines)
        std::printf("| %s | %d | %.0f | %s | %.1f | %s |\n", qPrintable(l.what), l.rows, l.r.totalMs,
                    l.r.firstMs >= 0 ? qPrintable(QString::number(l.r.firstMs, 'f', 0)) : "", l.r.stallMs,
                    l.r.stallMs <= 100 ? "yes" : "no");
    std::fflush(stdout);
}

void record(const QString& what, int rows, const StallProbe::Result& r)
{
    g_lines << Line{what, rows, r};
    std::printf("%-44s %7d rows  total %8.0f ms  first %7.0f ms  stall %6.1f ms\n", qPrintable(what), rows, r.totalMs,
                r.firstMs, r.stallMs);
    std::fflush(stdout);
}

template <typename W>
std::unique_ptr<W> open(const QString& cls)
{
    const WindowEntry* e = WindowRegistry::find(cls);
    if (!e) return {};
    auto w = std::unique_ptr<W>(qobject_cast<W*>(e->create(nullptr)));
    return w;
}

// A statistics or accounts window over the last year, its query run by "查询".
void statistics(const QString& cls, const QString& caption)
{
    auto w = open<TStatWindow>(cls);
    if (!w) return;
    w->show();
    w->longWork()->wait();
    QApplication::processEvents();
    const QDate today = QDate::currentDate();
    w->FDate->setText(today.addYears(-1).addDays(1).toString(Qt::ISODate));
    w->EDate->setText(today.toString(Qt::ISODate));
    const auto r = StallProbe::measure([&] { w->btnQuery->click(); }, [&] { return !w->longWork()->isRunning(); });
    record(QStringLiteral("%1 (%2), a year").arg(caption, cls), w->qryMain->rowCount(), r);
}

// A pseudo-terminal nobody answers on: a modem that is plugged in but silent.
QString silentPort(int* master)
{
    *master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(*master);
    unlockpt(*master);
    return QString::fromLocal8Bit(ptsname(*master));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    QString only;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString(argv[i]) == QLatin1String("--only")) only = argv[i + 1];
    auto wanted = [&](const QString& what) { return only.isEmpty() || what.contains(only, Qt::CaseInsensitive); };
    QTemporaryDir dir;
    const ConnectionSettings settings = LargeShop::prepare(o, dir);
    LargeShop::openDataModule(settings);
    Database& db = DM->AdoConn();
    if (wanted("reminder") || wanted("modem"))
        LargeShop::addReminderSources(db, o.members, o.goods, int(20000 * o.scale), int(20000 * o.scale));

    if (wanted("reminder")) {
        // Opening the summary lists every reminder on record (both days empty).
        std::unique_ptr<TQueryWindow> w;
        const auto r = StallProbe::measure(
            [&] {
                w = open<TQueryWindow>(QStringLiteral("TfrmQryHint"));
                w->show();
            },
            [&] { return w && !w->longWork()->isRunning(); }, [&] { return w && w->qryMain->rowCount() > 0; });
        record(QStringLiteral("日常提醒汇总, both days empty (open)"), w->qryMain->rowCount(), r);
    }
    if (wanted("statistics")) {
        statistics(QStringLiteral("TfrmSellGoodsList"), QStringLiteral("商品销售明细"));
        statistics(QStringLiteral("TfrmGoodsStockList"), QStringLiteral("商品出入库明细表"));
        statistics(QStringLiteral("TfrmGoodsStockCollect"), QStringLiteral("商品出入库汇总表"));
        statistics(QStringLiteral("TfrmSellBusiness"), QStringLiteral("营业概况"));
    }
    if (wanted("accounts")) {
        statistics(QStringLiteral("TfrmClientAccountCollect"), QStringLiteral("会员帐务"));
        statistics(QStringLiteral("TfrmBillRecive"), QStringLiteral("应收款单据查询"));
    }
    if (wanted("bill query")) {
        auto w = open<TBillQueryWindow>(QStringLiteral("TfrmSellBillSearch"));
        if (w) {
            w->show();
            QApplication::processEvents();
            const QDate today = QDate::currentDate();
            w->FDate->setText(today.addYears(-1).addDays(1).toString(Qt::ISODate));
            w->EDate->setText(today.toString(Qt::ISODate));
            const auto r = StallProbe::measure([&] { w->btnQuery->click(); }, [&] { return !w->longWork()->isRunning(); });
            record(QStringLiteral("销售单据查询 (TfrmSellBillSearch), a year"), w->qryMain->rowCount(), r);
        }
    }
    if (wanted("export")) {
        auto w = open<TStatWindow>(QStringLiteral("TfrmSellGoodsList"));
        w->show();
        w->longWork()->wait();
        const QDate today = QDate::currentDate();
        w->FDate->setText(today.addYears(-1).addDays(1).toString(Qt::ISODate));
        w->EDate->setText(today.toString(Qt::ISODate));
        w->btnQueryClick();
        w->longWork()->wait();
        QString written;
        openExportedWorkbook = [&](const QString& path) {
            written = path;
            return true;
        };
        const auto r = StallProbe::measure([&] { w->act_Export->trigger(); }, [&] { return waitForExports(0); });
        record(QStringLiteral("输出 商品销售明细 (a year) to Excel"), w->qryMain->rowCount(), r);
        QFile::remove(written);
    }
    if (wanted("modem")) {
        int master = -1;
        const QString port = silentPort(&master);
        db.exec("UPDATE Sys_Company SET FCOM=?, FSend=1, FSendTime='00:00:00'", {port});
        MainHooks::sendTimerControl() = [](bool) {};
        const auto r = StallProbe::measure([] { MainHooks::sendReminderMessages()(); },
                                           [] { return !Messages::modem().isBusy(); });
        record(QStringLiteral("automatic text pass, modem not answering"), 0, r);
        ::close(master);
    }
    if (wanted("backup") || wanted("restore")) {
        // Through the windows, as the administrator does it: "..." chooses the file, "备份" or
        // "恢复" runs (the questions answered yes), the restore replacing the copy by its own
        // backup.
        const QString file = dir.filePath(QStringLiteral("stall.cxbak"));
        AdminHooks::chooseBackupFile() = [file](QWidget*, bool) { return file; };
        AdminHooks::restartProgram() = [] {};
        auto run = [&](const QString& cls, const QString& what) {
            auto w = open<TBackupWindow>(cls);
            w->show();
            w->btnFile->click();
            // The restore checks the file first, then asks and restores: done once the window
            // has closed.
            const auto r = StallProbe::measure([&] { w->btnRun->click(); }, [&] { return !w->isVisible(); });
            record(w->isVisible() ? what + QStringLiteral(" (did not finish)") : what, 0, r);
        };
        run(QStringLiteral("TfrmDataBackUp"), QStringLiteral("数据备份"));
        if (QFile::exists(file)) run(QStringLiteral("TfrmDataRestore"), QStringLiteral("数据恢复 (the backup just made)"));
        QFile::remove(file);
    }
    if (wanted("clear")) {
        const int bills = db.scalar("SELECT COUNT(*) FROM S_SellMain").toInt();
        AdminHooks::askText() = [](QWidget*, const QString&, const QString&) { return QStringLiteral("数据清理"); };
        const WindowEntry* e = WindowRegistry::find(QStringLiteral("TfrmSystemInit"));
        std::unique_ptr<QWidget> w(e->create(nullptr));
        w->show();
        auto* work = w->findChild<LongWork*>();
        auto* button = w->findChild<QPushButton*>(QStringLiteral("btnClear"));
        const auto r = StallProbe::measure([&] { button->click(); }, [&] { return !work->isRunning(); });
        record(QStringLiteral("数据清理"), bills, r);
    }
    print(settings.backend == Backend::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    LargeShop::closeDataModule();
    return 0;
}
