/*
 * Exercises the layout engine, barcode rendering and the PDF, image and spreadsheet exports with
 * hand-built templates. ReportEngine::prepare turns a template and its data into pages of
 * positioned items measured in millimetres, or fails and reports why. The tests find items by text
 * and check their rectangles, page counts and totals, traced by hand against a small page. Exports
 * are checked by reading the written file or rendered image back.
 */
#include "printing/Barcode.h"
#include "printing/ReportEngine.h"
#include "printing/ReportExport.h"
#include "printing/ReportPainter.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Text object placed at (x, 0) with width w, a default height of 8 mm and an optional display
// mask.
ReportObject text(double x, double w, const QString& t, double h = 8, const QString& format = {})
{
    ReportObject o;
    o.geometry = QRectF(x, 0, w, h);
    o.text = t;
    o.format = format;
    return o;
}

ReportBand band(BandType type, double height, QList<ReportObject> objects = {})
{
    ReportBand b;
    b.type = type;
    b.height = height;
    b.objects = std::move(objects);
    return b;
}

// Row i has name 商品i and amount i, so the sum over rows 1..n is n(n+1)/2, for example 55 for ten
// rows.
ReportDataset goods(int rows)
{
    ReportDataset ds{QStringLiteral("qryMain"), {{QStringLiteral("FName"), QStringLiteral("名称")}, {QStringLiteral("FMoney"), QStringLiteral("金额")}}, {}};
    for (int i = 1; i <= rows; ++i) ds.rows << QVariantList{QStringLiteral("商品%1").arg(i), double(i)};
    ds.detectTypes();
    return ds;
}

// A page 100 mm high with 10 mm margins: 80 mm of body, 10 mm of it for the page footer.
ReportTemplate listTemplate()
{
    ReportTemplate t;
    // Tenths of a millimetre: 1000 gives a 100 mm page.
    t.page.paperWidth = 1000;
    t.page.paperHeight = 1000;
    t.bands << band(BandType::PageHeader, 10, {text(0, 80, QStringLiteral("页眉"))})
            << band(BandType::ReportTitle, 20, {text(0, 80, QStringLiteral("[TITLE]"))})
            << band(BandType::ColumnHeader, 8, {text(0, 40, QStringLiteral("名称")), text(40, 40, QStringLiteral("金额"))})
            << band(BandType::MasterData, 10, {text(0, 40, QStringLiteral("[FName]")), text(40, 40, QStringLiteral("[FMoney]"), 8, QStringLiteral("0.00"))})
            << band(BandType::MasterFooter, 10, {text(0, 80, QStringLiteral("合计[SUM(FMoney)]"))})
            << band(BandType::Summary, 10, {text(0, 80, QStringLiteral("共[COUNT()]行"))})
            << band(BandType::PageFooter, 10, {text(0, 40, QStringLiteral("第[PAGE]页 共[PAGES]页")), text(40, 40, QStringLiteral("本页[SUM(FMoney)]"))});
    return t;
}

// Only text items are matched, so barcode images never satisfy a lookup.
const PreparedItem* find(const PreparedPage& page, const QString& textValue)
{
    for (const PreparedItem& it : page.items)
        if (it.kind == PreparedItem::Text && it.text == textValue) return &it;
    return nullptr;
}

// Counts "/Type /Page" entries that are followed by a character other than s, which leaves out the
// /Pages tree node.
int pageObjects(const QByteArray& pdf)
{
    int pages = 0;
    for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++pages;
    return pages;
}

} // namespace

class PrintingLayout : public QObject {
    Q_OBJECT
private slots:
    void masterBandBreaksAcrossPages()
    {
        const ReportData data(goods(10), QStringLiteral("商品列表"));
        QString error;
        const auto r = ReportEngine::prepare(listTemplate(), data, &error);
        QVERIFY2(r, qPrintable(error));
        // Page 1: header 10-20, title 20-40, column header 40-48, rows at 48, 58, 68 (the next would pass 80).
        // Page 2: header, column header again at 20, rows at 28 … 68. Page 3: the last two rows, footer, summary.
        QCOMPARE(r->pages.size(), 3);
        const PreparedPage& p1 = r->pages[0];
        QCOMPARE(find(p1, QStringLiteral("页眉"))->rect.top(), 10.0);
        QCOMPARE(find(p1, QStringLiteral("商品列表"))->rect.top(), 20.0);
        QCOMPARE(find(p1, QStringLiteral("商品1"))->rect.top(), 48.0);
        QCOMPARE(find(p1, QStringLiteral("商品3"))->rect.top(), 68.0);
        QVERIFY(!find(p1, QStringLiteral("商品4")));
        QCOMPARE(find(p1, QStringLiteral("第1页 共3页"))->rect.top(), 80.0);
        QCOMPARE(find(p1, QStringLiteral("本页6")) != nullptr, true);

        const PreparedPage& p2 = r->pages[1];
        QVERIFY(!find(p2, QStringLiteral("商品列表")));
        QCOMPARE(find(p2, QStringLiteral("名称"))->rect.top(), 20.0);
        QCOMPARE(find(p2, QStringLiteral("商品4"))->rect.top(), 28.0);
        QCOMPARE(find(p2, QStringLiteral("商品8"))->rect.top(), 68.0);
        QVERIFY(find(p2, QStringLiteral("本页30")));
        QVERIFY(find(p2, QStringLiteral("第2页 共3页")));

        const PreparedPage& p3 = r->pages[2];
        // The amount column sits at the 10 mm margin plus the object's x of 40.
        QCOMPARE(find(p3, QStringLiteral("10.00"))->rect.left(), 50.0);
        QVERIFY(find(p3, QStringLiteral("合计55")));
        QVERIFY(find(p3, QStringLiteral("共10行")));
        QVERIFY(find(p3, QStringLiteral("本页19")));
        QVERIFY(find(p3, QStringLiteral("第3页 共3页")));
    }

    void groupsAndDetails()
    {
        ReportDataset orders{QStringLiteral("qryOrder"), {{QStringLiteral("FBillID")}, {QStringLiteral("FKind")}},
                             {{QStringLiteral("B1"), QStringLiteral("保养")}, {QStringLiteral("B2"), QStringLiteral("保养")},
                              {QStringLiteral("B3"), QStringLiteral("维修")}}};
        ReportDataset parts{QStringLiteral("qryParts"), {{QStringLiteral("FBillID")}, {QStringLiteral("FGoods")}, {QStringLiteral("FMoney")}},
                            {{QStringLiteral("B1"), QStringLiteral("机油"), 100.0}, {QStringLiteral("B3"), QStringLiteral("刹车片"), 300.0},
                             {QStringLiteral("B1"), QStringLiteral("滤芯"), 20.0}}};
        ReportData data(orders);
        data.addDataset(parts);

        ReportTemplate t;
        // The group header breaks on FKind. COUNT() inside it counts the master rows of that
        // group.
        ReportBand group = band(BandType::GroupHeader, 6, {text(0, 80, QStringLiteral("组:[FKind]([COUNT()]单)"), 6)});
        group.condition = QStringLiteral("FKind");
        ReportBand detail = band(BandType::DetailData, 6, {text(10, 60, QStringLiteral("[FBillID]/[FGoods] [FMoney]"), 6)});
        // Detail rows come from qryParts where FBillID matches the current order, in dataset
        // order. B2 has none, so it gets neither detail rows nor a detail footer.
        detail.dataset = QStringLiteral("qryParts");
        detail.masterKey = detail.detailKey = QStringLiteral("FBillID");
        t.bands << group << band(BandType::MasterData, 6, {text(0, 80, QStringLiteral("单:[FBillID]"), 6)}) << detail
                << band(BandType::DetailFooter, 6, {text(10, 60, QStringLiteral("小计[SUM(FMoney)]"), 6)})
                << band(BandType::GroupFooter, 6, {text(0, 80, QStringLiteral("组计[COUNT()]"), 6)});

        const auto r = ReportEngine::prepare(t, data);
        QVERIFY(r);
        QCOMPARE(r->pages.size(), 1);
        QCOMPARE(r->pages[0].texts(),
                 (QStringList{"组:保养(2单)", "单:B1", "B1/机油 100", "B1/滤芯 20", "小计120", "单:B2", "组计2",
                              "组:维修(1单)", "单:B3", "B3/刹车片 300", "小计300", "组计1"}));
        // Bands follow each other down the page.
        QCOMPARE(r->pages[0].items[1].rect.top() - r->pages[0].items[0].rect.top(), 6.0);
    }

    void stretchingBandPushesTheNextOneDown()
    {
        ReportDataset ds{QStringLiteral("d"), {{QStringLiteral("FRemark")}},
                         {{QStringLiteral("短")}, {QString(QStringLiteral("很长的备注文字")).repeated(12)}, {QStringLiteral("短")}}};
        ReportTemplate t;
        ReportBand b = band(BandType::MasterData, 6);
        ReportObject o = text(0, 40, QStringLiteral("[FRemark]"), 6);
        o.wordWrap = true;
        b.objects << o;
        // Stretch and word wrap let the middle row grow past its 6 mm. The next row then starts at
        // its new bottom.
        b.stretch = true;
        t.bands << b;
        const auto r = ReportEngine::prepare(t, ReportData(ds));
        QVERIFY(r);
        const auto& items = r->pages[0].items;
        QCOMPARE(items[0].rect.height(), 6.0);
        QVERIFY2(items[1].rect.height() > 15, qPrintable(QString::number(items[1].rect.height())));
        QCOMPARE(items[2].rect.top(), items[1].rect.bottom());
    }

    void impossibleLayoutsFail()
    {
        ReportTemplate t = listTemplate();
        // A 200 mm title cannot fit on a 100 mm page, so prepare fails with a message. Margins of
        // 60 + 60 mm also exceed the page.
        t.bands[1].height = 200;
        QString error;
        QVERIFY(!ReportEngine::prepare(t, ReportData(goods(2)), &error));
        QVERIFY2(error.contains(QStringLiteral("报表无法生成")), qPrintable(error));
        t = listTemplate();
        t.page.marginTop = 60;
        t.page.marginBottom = 60;
        QVERIFY(!ReportEngine::prepare(t, ReportData(goods(2)), &error));
    }

    void autoColumnsFollowTheGrid()
    {
        ReportDataset ds{QStringLiteral("qryMain"),
                         {{QStringLiteral("FCode"), QStringLiteral("编号"), 30}, {QStringLiteral("单价(元)"), QString(), 0},
                          {QStringLiteral("FAmount"), QStringLiteral("数量"), 0, QStringLiteral("0"), ReportField::Count}},
                         {{QStringLiteral("001"), 2.5, 3.0}, {QStringLiteral("002"), 4.0, 1.0}}};
        ds.detectTypes();
        ReportTemplate t;
        // 130 mm of paper less the two 10 mm margins leaves 110 mm of body.
        t.page.paperWidth = 1300; // 110 mm of body
        for (BandType type : {BandType::ColumnHeader, BandType::MasterData, BandType::MasterFooter}) {
            ReportBand b = band(type, 7);
            b.autoColumns = true;
            t.bands << b;
        }
        const auto r = ReportEngine::prepare(t, ReportData(ds));
        QVERIFY(r);
        QCOMPARE(r->pages[0].texts(), (QStringList{"编号", "单价(元)", "数量", "001", "2.5", "3", "002", "4", "1", "合计 2条", "", "2"}));
        // Fixed width kept, the free width shared.
        QCOMPARE(r->pages[0].items[0].rect.width(), 30.0);
        QCOMPARE(r->pages[0].items[1].rect.width(), 40.0);
        QCOMPARE(r->pages[0].items[2].rect.left(), 10.0 + 70.0);
    }

    void barcodes()
    {
        QString error;
        const QImage code128 = Barcode::render(BarcodeKind::Code128, QStringLiteral("WX2024001"), true, &error);
        QVERIFY2(!code128.isNull(), qPrintable(error));
        // A linear code comes out wider than tall, and the QR code is square. Twelve digits are
        // accepted for EAN-13, but letters fail with an error text.
        QVERIFY(code128.width() > code128.height());
        const QImage qr = Barcode::render(BarcodeKind::QrCode, QStringLiteral("会员卡 A001"), false, &error);
        QVERIFY(!qr.isNull());
        QCOMPARE(qr.width(), qr.height());
        QVERIFY(!Barcode::render(BarcodeKind::Ean13, QStringLiteral("690123456789"), true, &error).isNull());
        QVERIFY(Barcode::render(BarcodeKind::Ean13, QStringLiteral("ABC"), true, &error).isNull());
        QVERIFY(!error.isEmpty());

        // In a report: one image per row; data that cannot be encoded prints a marker.
        ReportDataset ds{QStringLiteral("d"), {{QStringLiteral("FBarCode")}}, {{QStringLiteral("6901234567892")}, {QStringLiteral("bad")}}};
        ReportObject o;
        o.type = ObjectType::Barcode;
        o.barcode = BarcodeKind::Ean13;
        o.text = QStringLiteral("[FBarCode]");
        o.geometry = QRectF(0, 0, 40, 15);
        ReportTemplate t;
        t.bands << band(BandType::MasterData, 16, {o});
        const auto r = ReportEngine::prepare(t, ReportData(ds));
        QVERIFY(r);
        QCOMPARE(r->pages[0].items[0].kind, PreparedItem::Image);
        QVERIFY(!r->pages[0].items[0].image.isNull());
        QCOMPARE(r->pages[0].items[1].kind, PreparedItem::Text);
        QVERIFY(r->pages[0].items[1].text.startsWith(QStringLiteral("#错误:")));
    }

    void threeRowsToPdfAndImage()
    {
        ReportTemplate t = listTemplate();
        // 2100 × 2970 tenths of a millimetre is a 210 × 297 mm page, so three rows fit on one
        // page.
        t.page.paperWidth = 2100;
        t.page.paperHeight = 2970;
        const ReportData data(goods(3), QStringLiteral("商品列表"));
        const auto r = ReportEngine::prepare(t, data);
        QVERIFY(r);
        QCOMPARE(r->pages.size(), 1);
        for (const QString& s : {"商品1", "商品2", "商品3", "3.00", "合计6", "共3行", "第1页 共1页"})
            QVERIFY2(find(r->pages[0], s), qPrintable(s));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        QVERIFY(ReportPainter::exportPdf(*r, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pageObjects(pdf), 1);
        const auto box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf));
        QVERIFY(box.hasMatch());
        // MediaBox is in points, 72 per inch, so ÷ 72 × 25.4 converts it back to millimetres.
        QCOMPARE(qRound(box.captured(1).toDouble() / 72 * 25.4), 210);
        QCOMPARE(qRound(box.captured(2).toDouble() / 72 * 25.4), 297);

        // Ink where the first row's name is drawn, none in the empty right half of that line.
        const QImage img = ReportPainter::renderPage(*r, 0, 150);
        // At 150 dpi, k pixels make one millimetre. inked scans the converted rectangle for any
        // pixel darker than mid-grey.
        const double k = 150 / 25.4;
        auto inked = [&](const QRectF& mm) {
            const QRect px(QPoint(int(mm.left() * k), int(mm.top() * k)), QPoint(int(mm.right() * k), int(mm.bottom() * k)));
            for (int y = px.top(); y <= px.bottom(); ++y)
                for (int x = px.left(); x <= px.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 128) return true;
            return false;
        };
        const QRectF first = find(r->pages[0], QStringLiteral("商品1"))->rect;
        QVERIFY(inked(first));
        // Shifted 110 mm right, the rectangle stays inside the 210 mm page but should be blank.
        QVERIFY(!inked(first.translated(110, 0)));
    }

    void multiPagePdfHasEveryPage()
    {
        const auto r = ReportEngine::prepare(listTemplate(), ReportData(goods(30)));
        QVERIFY(r);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(ReportPainter::exportPdf(*r, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QCOMPARE(pageObjects(pdf), int(r->pages.size()));
        // Thirty rows at three on the first page and five on each later page need at least six
        // pages.
        QVERIFY(r->pages.size() >= 6);
    }

    void excelCellsFollowThePrintedLines()
    {
        const auto r = ReportEngine::prepare(listTemplate(), ReportData(goods(2), QStringLiteral("商品列表")));
        QVERIFY(r);
        QList<double> widths;
        QStringList lines;
        int row = -1;
        // Cells arrive in row order, and a new output line starts whenever the row changes. The
        // expected list shows that no page header or page footer lines appear: 1 + 2 = 3 in the
        // total.
        for (const ReportExport::Cell& c : ReportExport::cells(*r, &widths)) {
            if (c.row != row) lines << QString();
            row = c.row;
            lines.last() += QStringLiteral("%1:%2 ").arg(c.column).arg(c.text);
        }
        QCOMPARE(lines, (QStringList{"0:商品列表 ", "0:名称 1:金额 ", "0:商品1 1:1.00 ", "0:商品2 1:2.00 ", "0:合计3 ", "0:共2行 "}));
        QTemporaryDir dir;
        QVERIFY(ReportExport::toXlsx(*r, dir.filePath(QStringLiteral("x.xlsx"))));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("x.xlsx"))).size() > 1000);
    }
};

QTEST_MAIN(PrintingLayout)
#include "tst_reportlayout.moc"
