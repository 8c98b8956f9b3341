/*
 * Opens the statistics windows on the demo account set and drives them as a user would: set the
 * dates, query, wait on the window's long work, then check footers, chart, drill-down, print
 * heading and overview labels. Each slot holds a ScriptedPrompt that answers and records message
 * boxes. The drill-down slot uses ModalScript to inspect the modal detail while it is open. The
 * last slot checks takingsChart's bucketing on made-up days, with no window.
 */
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
#include "printing/DefaultTemplates.h"
#include "printing/ReportData.h"
#include "printing/ReportEngine.h"
#include "statistics/BusinessFigures.h"
#include "statistics/StatisticsWindows.h"
#include "statistics/TfrmSellBusiness.h"
#include "tests/frameworks/ModalScript.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"
#include "tests/support/UserDriver.h"

#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

// The statistics windows on the demo shop: every declaration opens, queries and totals its
// rows in its footers; the drill-downs hand over the clicked row exactly; the overview shows
// its figures and chart.
class TestStatisticsWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_set;

    // Dates follow the server date from the data module, and monthsAgo steps back whole months
    // from it in ISO form.
    static QString today() { return DM->GetServerDate(); }
    static QString monthsAgo(int n) { return QDate::fromString(today(), Qt::ISODate).addMonths(-n).toString(Qt::ISODate); }

    // Returns empty when the class is not registered or its window is not a TStatWindow; the
    // caller owns the window.
    static std::unique_ptr<TStatWindow> open(const QString& cls)
    {
        const WindowEntry* e = WindowRegistry::find(cls);
        if (!e) return {};
        return std::unique_ptr<TStatWindow>(qobject_cast<TStatWindow*>(e->create(nullptr)));
    }

    // The chart draws the rows that rank first by its value, largest on top, one bar per row,
    // each labelled with its own row's name, lengths in the rows' proportions.
    static void chartDrawsItsRows(const StatWindowDef& def, const RowSet& rows, QWidget* view)
    {
        // Ranks row indices by chart value, largest first. stable_sort keeps equal values in row
        // order, and only the first 20 are kept, matching the bar count checked by the caller.
        QList<int> ranked;
        for (int r = 0; r < rows.rowCount(); ++r) ranked << r;
        std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
            return rows.value(a, def.chartValue).toDouble() > rows.value(b, def.chartValue).toDouble();
        });
        ranked = ranked.mid(0, 20);
        QTest::qWait(50); // the chart lays itself out
        const QList<DrawnBar> bars = barsDrawnIn(view, Qt::Horizontal);
        QVERIFY2(bars.size() == ranked.size(), qPrintable(QStringLiteral("%1: %2 labels for %3 rows").arg(def.className).arg(bars.size()).arg(ranked.size())));
        // Each bar's length relative to the first must match its value's share of the top value
        // within 0.02, e.g. 50 and 20 give 1 and 0.4. This is skipped when the top value is not
        // positive.
        const double top = rows.value(ranked.first(), def.chartValue).toDouble();
        QSet<QString> labels;
        for (int i = 0; i < bars.size(); ++i) {
            const QString where = QStringLiteral("%1, bar %2 “%3”").arg(def.className).arg(i + 1).arg(bars.at(i).label);
            QString name = rows.value(ranked.at(i), def.chartLabel).toString();
            // An empty name is drawn as （空）, and only its first 13 characters must begin the
            // label.
            if (name.isEmpty()) name = QStringLiteral("（空）");
            QVERIFY2(bars.at(i).shown && bars.at(i).label.startsWith(name.left(13)), qPrintable(where + " is not " + name));
            labels.insert(bars.at(i).label);
            if (top > 0) {
                const double share = rows.value(ranked.at(i), def.chartValue).toDouble() / top;
                QVERIFY2(qAbs(bars.at(i).length / bars.first().length - qAbs(share)) < 0.02, qPrintable(where));
            }
        }
        // No two bars may share a label.
        QCOMPARE(labels.size(), bars.size());
    }

private slots:
    void initTestCase()
    {
        m_set = std::make_unique<TestAccountSet>();
        // The demo data is filled before the company is loaded.
        SetupCommands::fillDemo(m_set->db(), QStringLiteral("demo-pw"));
        DM->LoadCompany();
    }
    void cleanupTestCase() { m_set.reset(); }

    void everyDeclarationTotalsItsRows()
    {
        ScriptedPrompt prompt;
        const QList<StatWindowDef> defs = statisticsWindows();
        // Exactly 17 window declarations are expected.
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
                // A count footer shows the row count. A sum footer shows the column total in the
                // column's own display format.
                if (col.footerKind == FooterKind::Count)
                    QCOMPARE(w->DBGridEh1->footerText(c), QString::number(rows.rowCount()));
                if (col.footerKind == FooterKind::Sum) {
                    double sum = 0;
                    for (int r = 0; r < rows.rowCount(); ++r) sum += rows.value(r, col.field).toDouble();
                    QCOMPARE(w->DBGridEh1->footerText(c), DisplayFormat::apply(col.format, sum));
                }
            }
            // Only windows that declare a chart value and have rows are switched to the chart,
            // then back to the grid.
            if (!def.chartValue.isEmpty() && rows.rowCount() > 0) {
                w->act_Chart->setChecked(true);
                QVERIFY(w->chart->isVisible());
                QCOMPARE(w->chart->barCount(), std::min(20, rows.rowCount()));
                chartDrawsItsRows(def, rows, w->chart->view());
                // Beside the screenshots of every window: each chart view.
                QDir(QCoreApplication::applicationDirPath()).mkpath("../screens");
                w->grab().save(QCoreApplication::applicationDirPath() + "/../screens/" + def.window.windowKey + "-chart.png");
                w->act_Chart->setChecked(false);
                QVERIFY(w->DBGridEh1->isVisible());
            }
        }
        // Every prompt the windows were expected to raise was answered.
        QVERIFY(prompt.allAnswered());
    }

    void emptyDateIsRefused()
    {
        ScriptedPrompt prompt;
        auto w = open("TfrmBuyProviderCollect");
        w->show();
        // Waits out any work started by showing the window, so `before` counts a settled result.
        w->longWork()->wait();
        const int before = w->qryMain->rowCount();
        w->FDate->setText(QString());
        // Clearing the start date must raise this message under 系统信息 and leave the rows as they
        // were.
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
        // Each case gives the summary class, the detail's box that must receive the key, the
        // summary field the key comes from, and a field whose detail total must equal the summary
        // row's value.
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
        // Where a warehouse box exists its second entry is chosen, so the detail must also take
        // over stockID.
        if (w->TxtStockName) w->TxtStockName->setCurrentIndex(1);
        w->btnQueryClick();
        w->longWork()->wait();
        QVERIFY(w->qryMain->rowCount() > 0);
        const QString shown = w->qryMain->value(0, field).toString();
        const double expected = w->qryMain->value(0, sumField).toDouble();
        const QString stock = w->stockID();
        bool seen = false;
        // The lambda runs on the modal detail that openDetail opens. seen proves it ran, since a
        // failing QVERIFY there only leaves the lambda.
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
            // The detail's rows for that key add up exactly to the summary row's value.
            QCOMPARE(sum, expected);
            d->close();
        });
        w->openDetail(0);
        QVERIFY(seen);
        QVERIFY(script.done());
    }

    // The stock movement printouts name the goods and the warehouse asked for in their heading.
    void stockPrintoutsNameGoodsAndWarehouse_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::newRow("summary") << "TfrmGoodsStockCollect";
        QTest::newRow("lines") << "TfrmGoodsStockList";
    }
    void stockPrintoutsNameGoodsAndWarehouse()
    {
        QFETCH(QString, cls);
        ScriptedPrompt prompt;
        auto w = open(cls);
        w->show();
        w->FDate->setText(monthsAgo(4));
        w->EDate->setText(today());
        w->TxtStockName->setCurrentIndex(1);
        w->box("TxtGoodsName")->setText("机油");
        w->btnQueryClick();
        w->longWork()->wait();
        QVERIFY(w->qryMain->rowCount() > 0);
        // Report data is built from the grid's view under the window title, together with the
        // window's print title values.
        ReportData data(ReportDataset::fromView("qryMain", *w->DBGridEh1->view()), w->windowTitle());
        for (const auto& [name, value] : w->printTitle()) data.setTitleValue(name, value);
        QString error;
        const auto report = ReportEngine::prepare(DefaultTemplates::listTemplate(), data, &error);
        QVERIFY2(report, qPrintable(error));
        // The heading is the first text on the first page mentioning 开始日期; it must name the goods
        // item and the chosen warehouse.
        const QString heading = report->pages.first().texts().filter("开始日期").value(0);
        QVERIFY2(heading.contains("商品名称：机油") && heading.contains("仓库名称：" + w->TxtStockName->currentText()),
                 qPrintable(heading));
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
        // There are 58 figures, and each label shows row 0's value in the figure's format.
        QCOMPARE(businessFigures().size(), 58);
        for (const BusinessFigure& f : businessFigures()) {
            QLabel* l = w.figure(f.column);
            QVERIFY2(l, qPrintable(f.column));
            QCOMPARE(l->text(), DisplayFormat::apply(f.format, w.result().value(0, f.column).toDouble()));
        }
        QVERIFY(w.result().value(0, "FWXBillNum").toInt() > 0);
        QVERIFY(w.result().value(0, "FSellMoney").toDouble() > 0);
        // Four months: a bar a month.
        QCOMPARE(w.chart->barCount(), 4);
        // A month of 31 days: a bar a day, each day's label under its own bar, none overlapping.
        QDate first = TDM::MonthFirstDay(QDate::fromString(today(), Qt::ISODate));
        while (first.daysInMonth() != 31) first = first.addMonths(-1);
        w.FDate->setText(first.toString(Qt::ISODate));
        w.EDate->setText(first.addDays(30).toString(Qt::ISODate));
        w.btnQueryClick();
        QTest::qWait(50);
        w.grab().save(QCoreApplication::applicationDirPath() + "/../screens/frmSellBusiness-month.png");
        const QList<DrawnBar> days = barsDrawnIn(w.chart->view(), Qt::Horizontal);
        QCOMPARE(days.size(), 31);
        for (int d = 0; d < 31; ++d) {
            QCOMPARE(days.at(d).label, QString::number(d + 1));
            QVERIFY2(days.at(d).shown, qPrintable(days.at(d).label));
        }
        // The margin is shown as returned, with its percent sign; a negative amount in 元.
        QCOMPARE(DisplayFormat::apply(fmt::rate, 25.5), QString("25.5%"));
        QCOMPARE(DisplayFormat::apply(fmt::money, -1234.5), QString("-1,234.50元"));
    }

    // Days within a month, days across two, months, years; each bucket sums its days.
    void takingsChartBuckets_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("categories");
        QTest::newRow("one month") << QDate(2025, 1, 1) << 31 << "每日营业额" << QStringList{"1", "2", "31"};
        QTest::newRow("across two") << QDate(2025, 1, 20) << 20 << "每日营业额" << QStringList{"1-20", "1-21", "2-8"};
        QTest::newRow("months") << QDate(2025, 1, 15) << 90 << "每月营业额" << QStringList{"2025-01", "2025-02", "2025-04"};
        QTest::newRow("years") << QDate(2021, 6, 1) << 1500 << "每年营业额" << QStringList{"2021", "2022", "2025"};
    }
    void takingsChartBuckets()
    {
        QFETCH(QDate, from);
        QFETCH(int, days);
        QFETCH(QString, title);
        QFETCH(QStringList, categories);
        QList<DayTakings> in;
        for (int d = 0; d < days; ++d) in << DayTakings{from.addDays(d), 1, 2, -0.5};
        const TakingsChart c = takingsChart(in);
        QCOMPARE(c.title, title);
        QCOMPARE(c.categories.first(), categories.first());
        QCOMPARE(c.categories.at(1), categories.at(1));
        QCOMPARE(c.categories.last(), categories.last());
        QCOMPARE(c.series.size(), 3);
        // Each day adds 1 to the first series and −0.5 to the third, whatever bucket it falls
        // into, so their totals are days and −0.5 × days.
        double pos = 0, foot = 0;
        for (double v : c.series.at(0).second) pos += v;
        for (double v : c.series.at(2).second) foot += v;
        QCOMPARE(c.series.at(0).second.size(), c.categories.size());
        QCOMPARE(pos, double(days));
        QCOMPARE(foot, -0.5 * days);
    }
};

QTEST_MAIN(TestStatisticsWindows)
#include "tst_statisticswindows.moc"
