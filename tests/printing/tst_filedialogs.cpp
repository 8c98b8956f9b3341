#include "printing/FileDialogs.h"
#include "tests/support/TestAccountSet.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// The program's file dialogs and SQLite's locks. SQLite's locks are POSIX advisory locks: a
// process that opens and closes the database, -wal or -shm file anywhere drops its own locks,
// and another program then takes itself for the last one, checkpoints and deletes the -wal
// under the first one's feet. A file dialog that guessed file types by reading them did that.
namespace {

const char* kWriteVerb = "--write-bill";
const char* kCountVerb = "--count-bills";

void saveBill(Database& db, const QString& id)
{
    db.exec(QStringLiteral("INSERT INTO B_BuyMain (FBillID, FBillCode, FBillDate) VALUES (?, ?, '2024-05-01')"), {id, id});
}

int billCount(Database& db) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM B_BuyMain")).toInt(); }

// Another program on the same account set (pos, a reader): one run that does one thing.
int otherProgram(const QString& verb, const QString& file, const QString& id)
{
    Database db(ConnectionSettings::sqlite(file));
    if (!db.open()) return 2;
    if (verb == QLatin1String(kWriteVerb)) {
        saveBill(db, id);
        return 0;
    }
    QTextStream(stdout) << billCount(db);
    return 0;
}

QString runOther(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("failed: ") + p.readAllStandardError();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
private slots:
    void startsInDocuments()
    {
        QScopedPointer<QFileDialog> dlg(FileDialogs::create(nullptr, QStringLiteral("保存为PDF"), QString(), "PDF (*.pdf)"));
        QCOMPARE(QFileInfo(dlg->directory().absolutePath()).canonicalFilePath(),
                 QFileInfo(FileDialogs::documentsFolder()).canonicalFilePath());
        QVERIFY(dlg->testOption(QFileDialog::DontUseNativeDialog));
    }

    // The back office browses the account set's folder while pos saves and exits; afterwards
    // both see every bill, and the -wal of the open account set is still there.
    void browsingTheAccountSetFolderKeepsLocks()
    {
        if (TestAccountSet::onPostgres()) QSKIP("file locks concern SQLite account sets");
        TestAccountSet set(false);
        const QString file = set.settings().database;
        saveBill(set.db(), QStringLiteral("BACK1"));

        QScopedPointer<QFileDialog> dlg(FileDialogs::create(nullptr, QStringLiteral("保存为PDF"), set.dir(), QString()));
        auto* model = dlg->findChild<QFileSystemModel*>();
        QVERIFY(model);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dlg->show();
        QVERIFY(loaded.wait(10000));
        // Let the gatherer fetch icons and types of every listed file.
        const QModelIndex root = model->index(set.dir());
        for (int i = 0; i < model->rowCount(root); ++i) model->fileInfo(model->index(i, 0, root));
        QTest::qWait(1500);
        QVERIFY(model->rowCount(root) >= 2);
        dlg->close();

        QCOMPARE(runOther({kWriteVerb, file, QStringLiteral("POS1")}), QString());
        QVERIFY2(QFileInfo::exists(file + QStringLiteral("-wal")), "the other program deleted the -wal of an open account set");
        saveBill(set.db(), QStringLiteral("BACK2"));
        QCOMPARE(runOther({kCountVerb, file, QString()}), QStringLiteral("3"));
        QCOMPARE(billCount(set.db()), 3);
    }
};

int main(int argc, char* argv[])
{
    if (argc >= 3 && (qstrcmp(argv[1], kWriteVerb) == 0 || qstrcmp(argv[1], kCountVerb) == 0)) {
        QCoreApplication app(argc, argv);
        return otherProgram(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                            argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    }
    QApplication app(argc, argv);
    TestFileDialogs t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_filedialogs.moc"
