// Backup and restore of the large shop (LargeShop: five years of bills of every kind): times
// writing a verified backup file and restoring from it, checks included (p50, p95), and prints
// the size of the file. Each restore is followed by a fresh connection, as the program restarts.
//
//   bench_admin [--runs N] [LargeShop options]      (N defaults to 5)
#include "bench/LargeShop.h"
#include "database/BackupRestore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString(argv[i]) == "--runs") runs = std::max(1, QString(argv[i + 1]).toInt());
    QTemporaryDir dir;
    const ConnectionSettings settings = LargeShop::prepare(o, dir);
    const QString file = dir.filePath("shop.cxbak");

    QList<double> backups, restores;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        QString error;
        {
            Database db(settings);
            if (!db.open()) {
                std::printf("cannot open the account set\n");
                return 1;
            }
            t.start();
            if (!BackupRestore::backup(db, file, &error)) {
                std::printf("backup failed: %s\n", qPrintable(error));
                return 1;
            }
            backups << t.nsecsElapsed() / 1e6;
            if (i == 0) std::printf("backup file: %.1f MB\n", QFileInfo(file).size() / 1048576.0);
            t.start();
            if (!BackupRestore::restore(db, file, &error)) {
                std::printf("restore failed: %s\n", qPrintable(error));
                return 1;
            }
            restores << t.nsecsElapsed() / 1e6;
        }
        std::printf("run %d: backup %.0f ms, restore %.0f ms\n", i + 1, backups.last(), restores.last());
        std::fflush(stdout);
    }
    using LargeShop::percentile;
    std::printf("backup (verified):          p50 %8.0f ms  p95 %8.0f ms\n", percentile(backups, 0.5), percentile(backups, 0.95));
    std::printf("restore (verified, checked): p50 %8.0f ms  p95 %8.0f ms\n", percentile(restores, 0.5), percentile(restores, 0.95));
    return 0;
}
