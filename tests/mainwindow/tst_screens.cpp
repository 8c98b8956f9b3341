// Opens every registered window and the main window's six pages offscreen on a demo shop,
// and writes a picture of each to <build>/screens/.
#include "core/DataModule.h"
#include "database/DemoData.h"
#include "frameworks/WindowRegistry.h"
#include "mainwindow/TfrmMain.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <memory>

namespace {
// Warnings and errors logged while a window opens; platform noise of the offscreen plugin aside.
QStringList g_logged;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    const bool platform = QByteArray(ctx.category ? ctx.category : "").startsWith("qt.qpa")
        || msg.startsWith(QLatin1String("This plugin does not support"));
    if (type != QtDebugMsg && type != QtInfoMsg && !platform) g_logged << msg;
    g_previous(type, ctx, msg);
}
} // namespace

class TestScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TfrmMain> m_main;
    QDir m_out{QStringLiteral(QARVO_SCREENS_DIR)};

    void save(QWidget* w, const QString& name)
    {
        const QPixmap shot = w->grab();
        QVERIFY2(!shot.isNull(), qPrintable(name));
        QVERIFY2(shot.save(m_out.filePath(name + QStringLiteral(".png"))), qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_out.mkpath(QStringLiteral(".")));
        m_set = std::make_unique<TestAccountSet>();
        DemoData::fill(m_set->db(), QStringLiteral("demo-pw"));
        DM->LoadCompany();
        DM->CurDatabaseName = QStringLiteral("演示帐套");
        g_previous = qInstallMessageHandler(collect);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(g_previous);
        if (m_main) m_main->hide();
        m_main.reset();
        m_set.reset();
    }

    void mainWindowPages()
    {
        ScriptedPrompt prompt;
        m_main = std::make_unique<TfrmMain>();
        m_main->show();
        m_main->Timer1()->stop(); // no start-up reminder in the pictures
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        for (int page = 0; page < m_main->pcMain->count(); ++page) {
            m_main->showPage(page);
            QCoreApplication::processEvents();
            save(m_main.get(), QStringLiteral("frmMain-page%1").arg(page));
        }
        QVERIFY(prompt.shown.isEmpty());
    }

    void window_data()
    {
        QTest::addColumn<QString>("className");
        for (const WindowEntry& e : WindowRegistry::all()) QTest::newRow(qPrintable(e.className)) << e.className;
    }

    void window()
    {
        QFETCH(QString, className);
        const WindowEntry* entry = WindowRegistry::find(className);
        QVERIFY(entry);
        ScriptedPrompt prompt;
        g_logged.clear();
        QPointer<QWidget> w;
        try {
            w = entry->create(m_main.get());
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("%1 failed to open: %2").arg(className, QString::fromUtf8(e.what()))));
        }
        QVERIFY(w);
        if (!w->isWindow()) w->setWindowFlag(Qt::Window, true);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QVERIFY2(w && w->isVisible(), qPrintable(className + QStringLiteral(" closed itself")));
        save(w, entry->windowKey.isEmpty() ? className : entry->windowKey);
        QVERIFY2(g_logged.isEmpty(), qPrintable(g_logged.join('\n')));
        w->hide();
        delete w.data();
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
