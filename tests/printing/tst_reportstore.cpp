/*
 * Checks how report templates are saved, loaded and printed. A template goes to JSON and back, is
 * stored per window and display name through ReportStore, and must come back equal. Documents that
 * are not this system's are refused with exact messages. The tests also cover receipt page height
 * and validation, where receipt settings resize a page, how PrintReport picks a template, and what
 * the default templates install and print. Each test that touches the store first constructs a
 * TestAccountSet. Each test that prints holds a PrintRecorder for its scope, which replaces the
 * print hook with one that records jobs.
 */
#include "core/DataModule.h"
#include "printing/DefaultTemplates.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportFunctions.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportStore.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QTest>

namespace {

// Every kind of band and object with values off their defaults.
ReportTemplate fullTemplate()
{
    ReportTemplate t;
    // The values are positional, and each is set away from its default. The equality check after
    // the round trip then fails if the JSON loses any page field.
    t.page = ReportPage{1480, 2100, true, 5, 6, 7, 8, 2};
    ReportBand group;
    group.type = BandType::GroupHeader;
    // Chinese band and object names check that non-ASCII text survives both the JSON document and
    // the database table.
    group.name = QStringLiteral("按类别");
    group.condition = QStringLiteral("FTypeName");
    group.height = 7.5;
    ReportBand detail;
    detail.type = BandType::DetailData;
    detail.dataset = QStringLiteral("qryParts");
    detail.masterKey = QStringLiteral("FBillID");
    detail.detailKey = QStringLiteral("FBillID");
    detail.stretch = true;
    // These flags are set to false, off their defaults, so equality after reloading shows the
    // false values were written and read back.
    detail.reprint = false;
    ReportBand header;
    header.type = BandType::PageHeader;
    header.onFirstPage = false;
    header.autoColumns = true;

    ReportObject textObj;
    textObj.name = QStringLiteral("金额");
    textObj.geometry = QRectF(1.5, 2, 30.25, 6);
    // Here the bracketed expression is only text to be round-tripped. It is never evaluated,
    // because this template is not printed.
    textObj.text = QStringLiteral("合计：[SmallTOBig(SUM([FAllMoney]))]");
    textObj.font = ReportFont{QStringLiteral("Noto Serif CJK SC"), 12.5, true, true, true};
    // Combined alignment and frame flags must come back as the same bit sets.
    textObj.align = Qt::AlignRight | Qt::AlignBottom;
    textObj.wordWrap = true;
    textObj.format = QStringLiteral("#,0.00元;-#,0.00元");
    textObj.color = QColor(QStringLiteral("#112233"));
    textObj.fill = QColor(QStringLiteral("#eeeeee"));
    textObj.frame = FrameTop | FrameBottom;
    textObj.lineWidth = 0.5;
    ReportObject line;
    line.type = ObjectType::Line;
    line.geometry = QRectF(0, 7, 100, 0);
    ReportObject rect;
    rect.type = ObjectType::Rect;
    rect.geometry = QRectF(0, 0, 20, 5);
    rect.fill = QColor(Qt::yellow);
    ReportObject picture;
    picture.type = ObjectType::Picture;
    picture.geometry = QRectF(0, 0, 10, 10);
    // The explicit length makes the array hold exactly these 14 bytes of binary data, which the
    // JSON form must carry unchanged.
    picture.picture = QByteArray("\x89PNG\r\n\x1a\n-bytes", 14);
    picture.keepAspect = false;
    ReportObject barcode;
    barcode.type = ObjectType::Barcode;
    barcode.barcode = BarcodeKind::QrCode;
    barcode.text = QStringLiteral("[FBillID]");
    barcode.showText = false;
    barcode.geometry = QRectF(0, 0, 15, 15);
    ReportObject chart;
    chart.type = ObjectType::Chart;
    chart.chart = ChartKind::Pie;
    chart.text = QStringLiteral("销售构成");
    chart.chartDataset = QStringLiteral("qryParts");
    chart.chartLabel = QStringLiteral("FGoodsName");
    chart.chartValue = QStringLiteral("FMoney");
    chart.geometry = QRectF(0, 0, 80, 50);
    // Bands are stored in the order header, group, detail, and the comparison after reloading
    // includes that order.
    group.objects << textObj << line;
    detail.objects << rect << picture << barcode << chart;
    t.bands << header << group << detail;
    return t;
}

ReportData threeRows()
{
    // This single dataset has three rows whose FAllMoney adds up to 100 + 20 + 30 = 150. The
    // default-template test expects that sum and the count of 3 in the printed totals.
    ReportDataset ds{QStringLiteral("qryMain"), {{QStringLiteral("FGoodsName")}, {QStringLiteral("FAllMoney")}},
                     {{QStringLiteral("机油"), 100.0}, {QStringLiteral("滤芯"), 20.0}, {QStringLiteral("洗车"), 30.0}}};
    ds.detectTypes();
    return ReportData(ds, QStringLiteral("测试"));
}

ReportTemplate titled(const QString& title)
{
    // Builds a minimal template: one ReportTitle band holding one 50 × 8 text object whose text is
    // the title. Its first printed page has that title as its only text, which
    // printReportSelectsByWindowAndName compares against.
    ReportTemplate t;
    ReportBand b;
    b.type = BandType::ReportTitle;
    ReportObject o;
    o.geometry = QRectF(0, 0, 50, 8);
    o.text = title;
    b.objects << o;
    t.bands << b;
    return t;
}

// Records print jobs in place of printing. Each job keeps the prepared report, the copy count and
// the collate flag.
struct PrintRecorder {
    struct Job {
        PreparedReport report;
        int copies;
        bool collate;
    };
    QList<Job> jobs;
    PrintRecorder()
    {
        // The hook captures this, so it must not run after the recorder is destroyed. Returning
        // true makes every recorded job count as printed.
        PrintHooks::print() = [this](const PreparedReport& r, int copies, bool collate) {
            jobs.append({r, copies, collate});
            return true;
        };
    }
    // Restoring the default hooks here ensures no later test calls a lambda that points at a
    // destroyed recorder.
    ~PrintRecorder() { PrintHooks::restoreDefaults(); }
};

} // namespace

class PrintingStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qInfo() << "backend:" << TestAccountSet::backendName(); }

    void templateRoundTripsThroughFileAndTable()
    {
        const ReportTemplate t = fullTemplate();
        const QByteArray doc = t.toJson();
        // The format marker and version 1 written here are what fromJson checks; the refusal cases
        // below depend on them.
        QVERIFY(doc.contains("\"format\": \"QarvoReport\""));
        QVERIFY(doc.contains("\"version\": 1"));
        const auto back = ReportTemplate::fromJson(doc);
        QVERIFY(back);
        QVERIFY(*back == t);

        TestAccountSet set;
        const int id = ReportStore::add(QStringLiteral("frmBuyMain"), QStringLiteral("采购单"), t);
        QVERIFY(id > 0);
        // The stored bytes must be exactly what toJson produced, not a re-encoded copy.
        QCOMPARE(ReportStore::document(id), doc);
        const auto loaded = ReportStore::load(QStringLiteral("frmBuyMain"), QStringLiteral("采购单"));
        QVERIFY(loaded);
        QVERIFY(*loaded == t);
        // Renaming keeps the row's id, so the window's first listed template is the same row under
        // its new name.
        ReportStore::rename(id, QStringLiteral("采购单2"));
        QCOMPARE(ReportStore::list(QStringLiteral("frmBuyMain")).first().id, id);
        QCOMPARE(ReportStore::list(QStringLiteral("frmBuyMain")).first().name, QStringLiteral("采购单2"));
        ReportStore::remove(id);
        QVERIFY(ReportStore::list(QStringLiteral("frmBuyMain")).isEmpty());
    }

    void foreignDocumentsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QString notOurs = QStringLiteral("该文件不是本系统的报表文件，不能引入!");
        // The explicit length of 8 keeps the leading NUL byte that begins this binary document.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02frf\xff", 8) << notOurs;
        QTest::newRow("other json") << QByteArray(R"({"bands": []})") << notOurs;
        QTest::newRow("json array") << QByteArray("[1,2]") << notOurs;
        // A version above the supported one is refused, and the message names the version found,
        // here 9.
        QTest::newRow("newer version") << QByteArray(R"({"format": "QarvoReport", "version": 9, "bands": []})")
                                       << QStringLiteral("该报表文件的版本(9)本系统不能识别，不能引入!");
        QTest::newRow("unknown band") << QByteArray(R"({"format": "QarvoReport", "version": 1, "bands": [{"type": "Foo"}]})")
                                      << QStringLiteral("报表文件中有无法识别的带区“Foo”，不能引入!");
    }
    void foreignDocumentsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        // fromJson returns an empty result and fills the error text. The text must match the row's
        // message character for character.
        QVERIFY(!ReportTemplate::fromJson(bytes, &error));
        QCOMPARE(error, reason);
    }

    void receiptHeight()
    {
        QCOMPARE(ReceiptSettings::pageHeight({20, 30, 10}, 5), 340);
        QCOMPARE(ReceiptSettings::pageHeight({1, 1, 1}, 0), 7); // 6.8 rounds up
        QString message;
        // check returns 1, 2 or 3 for the first field in header, footer, line-height order that is
        // not above zero, with a matching message, and returns 0 when all are valid. So {0, 5, 5}
        // fails on the header even though zero is not below zero, and {5, -1, 0} reports the
        // footer before the line height.
        QCOMPARE(ReceiptSettings::check({0, 5, 5}, &message), 1);
        QCOMPARE(message, QStringLiteral("页头，不能小于零！"));
        QCOMPARE(ReceiptSettings::check({5, -1, 0}, &message), 2);
        QCOMPARE(message, QStringLiteral("页脚，不能小于零！"));
        QCOMPARE(ReceiptSettings::check({5, 5, 0}, &message), 3);
        QCOMPARE(message, QStringLiteral("行高，不能小于零！"));
        QCOMPARE(ReceiptSettings::check({1, 1, 1}, &message), 0);
    }

    void receiptSizeAppliesOnlyToReceiptsOfTheSaleWindow()
    {
        TestAccountSet set;
        const QString sale = ReceiptSettings::kSaleWindow;
        ReportTemplate t;
        t.page.paperWidth = 2970;
        t.page.paperHeight = 800;
        t.page.landscape = true; // shown 80 mm wide
        t.page.bin = 3;

        ReportTemplate r = t;
        ReceiptSettings::apply(r, sale, QStringLiteral("销售小票"), 5);
        // With nothing saved yet for the sale window, apply leaves the template exactly as
        // designed.
        QVERIFY(r == t); // no settings yet: the designed page

        ReceiptSettings::save(sale, {20, 30, 10});
        // Saving the same window twice must leave a single Sys_ReportSet row, so a second save
        // replaces the stored settings.
        ReceiptSettings::save(sale, {20, 30, 10}); // stored once
        QCOMPARE(DM->QueryValue(QStringLiteral("select count(*) from Sys_ReportSet")), QStringLiteral("1"));
        ReceiptSettings::apply(r, sale, QStringLiteral("销售小票"), 5);
        // Once settings exist, the page becomes 800 wide and 340 high, which is pageHeight({20,
        // 30, 10}, 5) from receiptHeight. Landscape and the paper bin are both reset.
        QCOMPARE(r.page.paperWidth, 800);
        QCOMPARE(r.page.paperHeight, 340);
        QVERIFY(!r.page.landscape);
        QCOMPARE(r.page.bin, 0);

        // Only the sale window together with the receipt's name is resized. The same window with
        // another name, and a receipt name on another window, keep the designed page.
        for (const auto& [form, name] : {std::pair{sale, QStringLiteral("销售单")}, std::pair{QStringLiteral("frmSellMain"), QStringLiteral("小票")}}) {
            ReportTemplate same = t;
            ReceiptSettings::apply(same, form, name, 5);
            QVERIFY(same == t);
        }
    }

    void printReportSelectsByWindowAndName()
    {
        TestAccountSet set;
        PrintRecorder printer;
        ReportStore::add(QStringLiteral("frmBuyMain"), QStringLiteral("单据"), titled(QStringLiteral("采购")));
        ReportStore::add(QStringLiteral("frmSellMain"), QStringLiteral("单据"), titled(QStringLiteral("销售")));
        ReportStore::add(QStringLiteral("frmSellMain"), QStringLiteral("清单"), titled(QStringLiteral("销售清单")));

        // Two copies are requested, and the recorded job must show 2 with collation on.
        QVERIFY(PrintReport(QStringLiteral("frmSellMain"), QStringLiteral("单据"), 2, threeRows()));
        QCOMPARE(printer.jobs.size(), 1);
        // Both windows have a template named 单据. The printed title shows that the frmSellMain one
        // was used.
        QCOMPARE(printer.jobs[0].report.pages[0].texts(), QStringList{QStringLiteral("销售")});
        QCOMPARE(printer.jobs[0].copies, 2);
        QVERIFY(printer.jobs[0].collate);

        // Missing template, or one that cannot be laid out: nothing printed.
        QVERIFY(!PrintReport(QStringLiteral("frmSellMain"), QStringLiteral("没有"), 1, threeRows()));
        // The name exists, but only on other windows, so nothing is found for frmStockMain.
        QVERIFY(!PrintReport(QStringLiteral("frmStockMain"), QStringLiteral("单据"), 1, threeRows()));
        ReportTemplate tooTall = titled(QStringLiteral("x"));
        // A band height the engine cannot lay out makes preparation fail, so PrintReport returns
        // false.
        tooTall.bands[0].height = 400;
        ReportStore::add(QStringLiteral("frmSellMain"), QStringLiteral("坏"), tooTall);
        QVERIFY(!PrintReport(QStringLiteral("frmSellMain"), QStringLiteral("坏"), 1, threeRows()));
        // Overwriting the stored bytes directly means the template row exists but cannot be
        // parsed.
        DM->ExecSQL(QStringLiteral("Update Sys_ReportInfo Set FReport=? Where FDisplayName=?"),
                    {QByteArray("not a template"), QStringLiteral("清单")});
        QVERIFY(!PrintReport(QStringLiteral("frmSellMain"), QStringLiteral("清单"), 1, threeRows()));
        // None of the four failures reached the print hook: only the first job was recorded.
        QCOMPARE(printer.jobs.size(), 1);
    }

    void defaultTemplatesPrintAnyWindow()
    {
        TestAccountSet set;
        const QString sale = ReceiptSettings::kSaleWindow;
        // installAll returns how many templates it installed. Three in all, one of them for
        // frmUnitInfo, so the sale window received two.
        QCOMPARE(DefaultTemplates::installAll(set.db(), {QStringLiteral("frmUnitInfo"), sale}), 3);
        // A window that already has templates is skipped, so the second call installs nothing.
        QCOMPARE(DefaultTemplates::installAll(set.db(), {QStringLiteral("frmUnitInfo")}), 0); // has templates already
        const auto unit = ReportStore::list(QStringLiteral("frmUnitInfo"));
        QCOMPARE(unit.size(), 1);
        QCOMPARE(unit[0].name, DefaultTemplates::kListName);

        // A deleted last template stays deleted, also through an upgrade's installAll…
        ReportStore::add(QStringLiteral("frmColourInfo"), QStringLiteral("我的"), titled(QStringLiteral("x")));
        // A user's own template also counts as existing, so no default is added to frmColourInfo.
        QCOMPARE(DefaultTemplates::installAll(set.db(), {QStringLiteral("frmColourInfo")}), 0);
        ReportStore::remove(unit[0].id);
        // After its last template is deleted, install on that window does not bring the default
        // back.
        DefaultTemplates::install(set.db(), QStringLiteral("frmUnitInfo")); // what a print menu calls
        QVERIFY(ReportStore::list(QStringLiteral("frmUnitInfo")).isEmpty());
        // …until the window's templates are reset on purpose, which keeps the user's own.
        QCOMPARE(DefaultTemplates::reset(set.db(), QStringLiteral("frmUnitInfo")), 1);
        QCOMPARE(DefaultTemplates::reset(set.db(), QStringLiteral("frmColourInfo")), 1);
        QCOMPARE(ReportStore::list(QStringLiteral("frmColourInfo")).size(), 2);

        PrintRecorder printer;
        ReportData data = threeRows();
        // The caption and the titled value are expected on the page, the value after a full-width
        // colon.
        data.caption = QStringLiteral("计量单位");
        data.setTitleValue(QStringLiteral("开始日期"), QStringLiteral("2024-01-01"));
        QVERIFY(PrintReport(QStringLiteral("frmUnitInfo"), DefaultTemplates::kListName, 1, data));
        const QStringList texts = printer.jobs.last().report.pages[0].texts();
        // Expects the caption, the title value, the field name as a column header, the first row
        // and its money, the count and sum 100 + 20 + 30 = 150, and the page numbering.
        for (const QString& s : {"计量单位", "开始日期：2024-01-01", "FGoodsName", "机油", "100", "合计 3条", "150", "第 1 页 / 共 1 页"})
            QVERIFY2(texts.contains(s), qPrintable(texts.join('|')));

        // The receipt comes with fitting settings: its page is as long as its lines.
        QVERIFY(ReceiptSettings::load(sale));
        // Supplies a fixed SmallTOBig result for this one print, then removes the function so
        // nothing later relies on the stub.
        ReportFunctions::registerSmallToBig([](double) { return QStringLiteral("壹佰伍拾元整"); });
        QVERIFY(PrintReport(sale, DefaultTemplates::kReceiptName, 1, data));
        ReportFunctions::remove(QStringLiteral("SmallTOBig"));
        const PreparedReport& receipt = printer.jobs.last().report;
        QCOMPARE(receipt.pages.size(), 1);
        // The receipt's page height must equal pageHeight of the settings installed with it, for
        // the three rows printed.
        QCOMPARE(receipt.page.paperHeight, ReceiptSettings::pageHeight(*ReceiptSettings::load(sale), 3));
        const QStringList lines = receipt.pages[0].texts();
        QVERIFY2(lines.contains(QStringLiteral("150.00")) && lines.contains(QStringLiteral("大写：壹佰伍拾元整")),
                 qPrintable(lines.join('|')));
    }
};

QTEST_MAIN(PrintingStore)
#include "tst_reportstore.moc"
