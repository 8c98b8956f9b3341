// A workstation for the reliability tests: opens an account set, logs in as admin and saves
// random bills through the bill routines.
//   reliability_worker --sqlite FILE | --pg CONNINFO  [--seconds N] [--seed S] [--loop] [--scarce]
// --loop prints "saved" after every stored bill and runs until killed; otherwise it runs for
// N seconds and prints one line: "attempts saves failures" followed by the failure texts;
// every message shown goes to stderr as "shown<TAB>times<TAB>text".
#include "core/DataModule.h"
#include "tests/reliability/ShopOps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto arg = [&](const QString& name) {
        const int i = int(args.indexOf(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    ConnectionSettings settings;
    if (!arg("--pg").isEmpty()) {
        QString error;
        settings = ConnectionSettings::fromConninfo(arg("--pg"), &error);
    } else {
        settings = ConnectionSettings::sqlite(arg("--sqlite"));
    }
    auto db = std::make_unique<Database>(settings);
    QString error;
    if (!db->open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    TDM::createFor(std::move(db));
    DM->CurUserID = QStringLiteral("1");
    DM->CurRoleID = QStringLiteral("1");
    DM->CurUserName = QStringLiteral("admin");
    DM->LoadCompany();

    ShopOps::CountingPrompt prompt;
    QRandomGenerator rng(arg("--seed").toUInt());
    const bool loop = args.contains("--loop");
    const bool scarce = args.contains("--scarce");
    const qint64 ms = arg("--seconds").toDouble() * 1000;
    QElapsedTimer t;
    t.start();
    int attempts = 0, saves = 0;
    while (loop || t.elapsed() < ms) {
        ++attempts;
        bool ok = false;
        try {
            ok = ShopOps::run(ShopOps::randomOp(rng, scarce), rng);
        } catch (const DbError& e) {
            ++prompt.shown[QStringLiteral("DbError: ") + e.message()];
        }
        if (ok) {
            ++saves;
            if (loop) {
                std::printf("saved\n");
                std::fflush(stdout);
            }
        }
    }
    std::printf("%d %d %d\n", attempts, saves, prompt.failures());
    for (const QString& f : prompt.failureTexts()) std::printf("%s\n", qPrintable(f));
    // What the users read besides: the shop's refusals and questions, with their counts.
    for (auto it = prompt.shown.begin(); it != prompt.shown.end(); ++it)
        std::fprintf(stderr, "shown\t%d\t%s\n", it.value(), qPrintable(QString(it.key()).replace('\n', ' ')));
    TDM::destroy();
    return 0;
}
