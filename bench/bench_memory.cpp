// Memory kept by opening windows: opens and closes every registered window five times on the
// large shop and prints the program's resident memory before the first round and after each
// (target: no more than 5 MB of growth after the first round, which fills the caches every
// later round reuses). Figures only; no pass or fail.
//
//   bench_memory [LargeShop options: --pg "host=… dbname=…" --members N --scale F --fresh]
//                [--rounds N] [--only TEXT]
#include "bench/LargeShop.h"
#include "core/DataModule.h"
#include "frameworks/LongWork.h"
#include "frameworks/WindowRegistry.h"
#include "mainwindow/TfrmMain.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const LargeShop::Options o = LargeShop::Options::parse(argc, argv);
    int rounds = 5;
    QString only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString(argv[i]) == QLatin1String("--rounds")) rounds = QString(argv[i + 1]).toInt();
        if (QString(argv[i]) == QLatin1String("--only")) only = argv[i + 1];
    }
    QTemporaryDir dir;
    LargeShop::openDataModule(LargeShop::prepare(o, dir));
    TfrmMain owner;
    owner.show();
    owner.Timer1()->stop();
    settle();

    QList<double> rss{residentMb()};
    std::printf("resident before the first round: %.1f MB\n", rss.first());
    for (int round = 1; round <= rounds; ++round) {
        for (const WindowEntry& e : WindowRegistry::all()) {
            if (!only.isEmpty() && !e.className.contains(only, Qt::CaseInsensitive)) continue;
            try {
                QWidget* w = e.create(&owner);
                if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
                w->show();
                settle();
                for (LongWork* work : w->findChildren<LongWork*>()) work->wait(120000);
                settle();
                w->hide();
                delete w;
                settle();
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(e.className), ex.what());
            }
        }
        rss << residentMb();
        std::printf("after round %d: %.1f MB (%+.1f MB since round 1)\n", round, rss.last(),
                    round == 1 ? rss.last() - rss.first() : rss.last() - rss.at(1));
        std::fflush(stdout);
    }
    if (rss.size() > 2)
        std::printf("growth after the first round: %.1f MB (target ≤ 5 MB): %s\n", rss.last() - rss.at(1),
                    rss.last() - rss.at(1) <= 5 ? "met" : "not met");
    LargeShop::closeDataModule();
    return 0;
}
