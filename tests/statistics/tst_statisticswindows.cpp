#include "frameworks/LongWork.h"
#include "admin/SetupCommands.h"
#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/DisplayFormat.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/statistics/StatChart.h"
#include "frameworks/statistics/TStatWindow.h"
#include "statistics/BusinessFigures.h"
#include "statistics/StatisticsWindows.h"
#include "statistics/TfrmSellBusiness.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The statistics windows on the demo shop: every declaration opens, queries and totals its
// rows in its footers; the drill-downs hand over the clicked row exactly; the overview shows
// its figures and chart.
class TestStatisticsWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_set;

    static QString today() { return DM->GetServerDate(); }
    static QString monthsAgo(int n) { return QDate::fromString(today(), Qt::ISODate).addMonths(-n).toString(Qt::ISODate); }

    static std::unique_ptr<TStatWindow> open(const QString& cls)
    {
        const WindowEntry* e = WindowRegistry::find(cls);
        if (!e) return {};
        return std::unique_ptr<TStatWindow>(qobject_cast<TStatWindow*>(e->create(nullptr)));
    }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<TestAccountSet>();
        SetupCommands::fillDemo(m_set->db(), QStringLiteral("demo-pw"));
        DM->LoadCompany();
    }
    void cleanupTestCase() { m_set.reset(); }

    void everyDeclarationTotalsItsRows()
    {
        ScriptedPrompt prompt;
        const QList<StatWindowDef> defs = statisticsWindows();
        QCOMPARE(defs.size(), 17);
        for (const StatWindowDef& def : defs) {
            auto w = open(def.className);
            QVERIFY2(w, qPrintable(def.className));
            QCOMPARE(w->windowTitle(), def.window.caption);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->FDate->setText(monthsAgo(4));
            w->EDate->setText(today());
            w->btnQueryClick();
            w->longWork()->wait();
            const RowSet& rows = *w->qryMain;
            // The demo shop has no front-counter sales of its own.
            if (def.className != "TfrmPosGoodsCollect") QVERIFY2(rows.rowCount() > 0, qPrintable(def.className));
            for (int c = 0; c < w->DBGridEh1->columnCount(); ++c) {
                const GridColumn& col = w->DBGridEh1->columns().at(c);
                if (col.footerKind == FooterKind::Count)
                    QCOMPARE(w->DBGridEh1->footerText(c), QString::number(rows.rowCount()));
                if (col.footerKind == FooterKind::Sum) {
                    double sum = 0;
                    for (int r = 0; r < rows.rowCount(); ++r) sum += rows.value(r, col.field).toDouble();
                    QCOMPARE(w->DBGridEh1->footerText(c), DisplayFormat::apply(col.format, sum));
                }
            }
            if (!def.chartValue.isEmpty() && rows.rowCount() > 0) {
                w->act_Chart->setChecked(true);
                QVERIFY(w->chart->isVisible());
                QCOMPARE(w->chart->barCount(), std::min(20, rows.rowCount()));
                // Beside the screenshots of every window: each chart view.
                QDir(QCoreApplication::applicationDirPath()).mkpath("../screens");
                w->grab().save(QCoreApplication::applicationDirPath() + "/../screens/" + def.window.windowKey + "-chart.png");
                w->act_Chart->setChecked(false);
                QVERIFY(w->DBGridEh1->isVisible());
            }
        }
        QVERIFY(prompt.allAnswered());
    }

    void emptyDateIsRefused()
    {
        ScriptedPrompt prompt;
        auto w = open("TfrmBuyProviderCollect");
        w->show();
        w->longWork()->wait();
        const int before = w->qryMain->rowCount();
        w->FDate->setText(QString());
        prompt.expect("日期段不能为空!");
        w->btnQueryClick();
        w->longWork()->wait();
        QVERIFY(prompt.allAnswered());
        QCOMPARE(prompt.shown.last().caption, QString("系统信息"));
        QCOMPARE(w->qryMain->rowCount(), before);
    }

    // The summary hands the clicked row's key to the detail: a worker's name, a provider, a
    // goods item with the warehouse; the detail lists that row's figures exactly.
    void drillDownsHandOverTheRow_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sumField");
        QTest::newRow("workers") << "TfrmServiceSendCollect" << "TxtEmployeeName" << "FEmployeeName" << "FAllMoney";
        QTest::newRow("providers") << "TfrmBuyProviderCollect" << "TxtProviderName" << "FProviderName" << "FAllMoney";
        QTest::newRow("repair items") << "TfrmServiceItemCollect" << "TxtName" << "FGoodsName" << "FAllMoney";
        QTest::newRow("stock") << "TfrmGoodsStockCollect" << "TxtGoodsName" << "FGoodsName" << "FInAmount";
    }
    void drillDownsHandOverTheRow()
    {
        QFETCH(QString, summary);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, sumField);
        ScriptedPrompt prompt;
        auto w = open(summary);
        w->show();
        w->FDate->setText(monthsAgo(4));
        w->EDate->setText(today());
        if (w->TxtStockName) w->TxtStockName->setCurrentIndex(1);
        w->btnQueryClick();
        w->longWork()->wait();
        QVERIFY(w->qryMain->rowCount() > 0);
        const QString shown = w->qryMain->value(0, field).toString();
        const double expected = w->qryMain->value(0, sumField).toDouble();
        const QString stock = w->stockID();
        bool seen = false;
        ModalScript script;
        script.then([&](QWidget* m) {
            auto* d = qobject_cast<TStatWindow*>(m);
            QVERIFY(d);
            d->longWork()->wait();
            seen = true;
            QCOMPARE(d->FDate->text(), w->FDate->text());
            QCOMPARE(d->EDate->text(), w->EDate->text());
            QCOMPARE(d->box(box)->text(), shown);
            QCOMPARE(d->stockID(), stock);
            double sum = 0;
            for (int r = 0; r < d->qryMain->rowCount(); ++r) sum += d->qryMain->value(r, sumField).toDouble();
            QCOMPARE(sum, expected);
            d->close();
        });
        w->openDetail(0);
        QVERIFY(seen);
        QVERIFY(script.done());
    }

    void overviewShowsItsFiguresAndChart()
    {
        ScriptedPrompt prompt;
        TfrmSellBusiness w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.FDate->setText(monthsAgo(3));
        w.EDate->setText(today());
        w.btnQueryClick();
        QCOMPARE(businessFigures().size(), 56);
        for (const BusinessFigure& f : businessFigures()) {
            QLabel* l = w.figure(f.column);
            QVERIFY2(l, qPrintable(f.column));
            QCOMPARE(l->text(), DisplayFormat::apply(f.format, w.result().value(0, f.column).toDouble()));
        }
        QVERIFY(w.result().value(0, "FWXBillNum").toInt() > 0);
        QVERIFY(w.result().value(0, "FSellMoney").toDouble() > 0);
        QVERIFY(w.chart->barCount() > 28);
        // The margin is shown as returned, with its percent sign; a negative amount in 元.
        QCOMPARE(DisplayFormat::apply(fmt::rate, 25.5), QString("25.5%"));
        QCOMPARE(DisplayFormat::apply(fmt::money, -1234.5), QString("-1,234.50元"));
    }
};

QTEST_MAIN(TestStatisticsWindows)
#include "tst_statisticswindows.moc"
