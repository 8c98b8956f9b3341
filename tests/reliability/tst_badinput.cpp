#include "admin/SetupCommands.h"
#include "core/BillKinds.h"
#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "database/Schema.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/TfrmAllBillParent.h"
#include "tests/support/TestAccountSet.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

// Hostile text in every box: every search box, code field and number field of every window,
// and code entry in every line set of every bill kind, fed quotes, pattern characters,
// backslashes, a megabyte, control characters, emoji and numbers out of range. Nothing may
// crash, no database error may reach the user, and nothing stored may change.
namespace {
QStringList hostile()
{
    return {QStringLiteral("'"),
            QStringLiteral("'; DELETE FROM Bs_GoodsInfo; --"),
            QStringLiteral("%"),
            QStringLiteral("_"),
            QStringLiteral("\\"),
            QStringLiteral("\\'%_"),
            QString(1 << 20, QLatin1Char('7')),
            QStringLiteral("\x01\x02\t\r\n\x7f"),
            QStringLiteral("🚗🔧車"),
            QStringLiteral("1e309"),
            QStringLiteral("-0"),
            QStringLiteral("NaN")};
}

const QStringList kFaultMarks = {QStringLiteral("执行失败"), QStringLiteral("失败"), QStringLiteral("SQL"),
                                 QStringLiteral("syntax"), QStringLiteral("near \""), QStringLiteral("unrecognized"),
                                 QStringLiteral("too complex"), QStringLiteral("invalid")};

// Records every message and answers No/Ok, so that nothing is saved or deleted on a question.
class RecordingPrompt : public Prompt {
public:
    RecordingPrompt() { Prompt::install(this); }
    ~RecordingPrompt() override { Prompt::install(nullptr); }
    QStringList faults;
    Answer show(const QString&, const QString& text, Icon, Buttons b) override
    {
        for (const QString& m : kFaultMarks)
            if (text.contains(m, Qt::CaseInsensitive)) {
                faults << text.left(200);
                break;
            }
        return b == YesNoButtons ? No : Ok;
    }
};

// Row counts of the shop's tables (the system tables keep window settings and are left out).
QMap<QString, QString> fingerprint()
{
    QMap<QString, QString> out;
    for (const TableDef& t : Schema::instance().tables())
        if (!t.name.startsWith(QLatin1String("Sys_"), Qt::CaseInsensitive))
            out.insert(t.name, DM->QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name)));
    return out;
}

QString shortText(const QString& s) { return s.size() > 20 ? QStringLiteral("<%1 chars>").arg(s.size()) : s; }
} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_set;

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<TestAccountSet>();
        SetupCommands::seedTemplates(m_set->db());
        SetupCommands::fillDemo(m_set->db(), QStringLiteral("demo-pw"));
        DM->LoadCompany();
    }

    void cleanupTestCase() { m_set.reset(); }

    // Code entry: hostile codes in every code column of every line set find nothing and say so.
    void codeEntryInEveryBillKind()
    {
        RecordingPrompt prompt;
        const auto before = fingerprint();
        for (const BillKind& kind : BillKinds::all()) {
            BillSession bill(kind);
            bill.load();
            if (!bill.add()) continue;
            for (int set = 0; set < bill.setCount(); ++set)
                for (const QString& column : {QStringLiteral("商品编号"), QStringLiteral("条形码"), QStringLiteral("费用编号")})
                    for (const QString& text : hostile()) {
                        try {
                            bill.enterCode(set, bill.lines(set).lineCount() - 1, column, text);
                        } catch (const std::exception& e) {
                            QFAIL(qPrintable(QStringLiteral("%1 %2 \"%3\": %4").arg(kind.className, column, shortText(text), e.what())));
                        }
                    }
            bill.cancel();
        }
        QVERIFY2(prompt.faults.isEmpty(), qPrintable(prompt.faults.join('\n')));
        QCOMPARE(fingerprint(), before);
    }

    void window_data()
    {
        QTest::addColumn<QString>("className");
        for (const WindowEntry& e : WindowRegistry::all()) QTest::newRow(qPrintable(e.className)) << e.className;
    }

    // Every editable box of every window: hostile text, then Enter and leaving the box.
    void window()
    {
        QFETCH(QString, className);
        RecordingPrompt prompt;
        const auto before = fingerprint();
        QWidget owner;
        QPointer<QWidget> w = WindowRegistry::find(className)->create(&owner);
        QVERIFY(w);
        if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Selectors and dialogs a box opens are closed again at once.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == w) return;
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            else modal->close();
        });
        closer.start(20);
        // A bill window is swept while it adds a bill, when its header boxes take input.
        if (auto* bill = qobject_cast<TfrmAllBillParent*>(w.data()); bill && bill->act_Add->isEnabled()) {
            bill->act_Add->trigger();
            QCoreApplication::processEvents();
        }
        QList<QPointer<QLineEdit>> boxes;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) boxes << e;
        for (const QPointer<QLineEdit>& box : boxes)
            for (const QString& text : hostile()) {
                if (!box || !w || !box->isVisible() || !box->isEnabled()) break;
                box->setFocus();
                box->setText(text);
                QTest::keyClick(box, Qt::Key_Return);
                if (box) box->clearFocus();
                QCoreApplication::processEvents();
            }
        closer.stop();
        if (auto* bill = qobject_cast<TfrmAllBillParent*>(w.data()); bill && bill->session().isEditing()) bill->session().cancel();
        if (w) {
            w->close();
            delete w.data();
        }
        QVERIFY2(prompt.faults.isEmpty(), qPrintable(className + ": " + prompt.faults.join('\n')));
        QCOMPARE(fingerprint(), before);
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
