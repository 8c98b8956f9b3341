// Every default template of the demo shop, printed from its window with the demo shop's data and
// with values at their largest plausible size (names of 40 characters): no text is wider than its
// box or taller than it once wrapped (numbers print whole on one line), and the totals row sums
// only what adds up. Pictures go to <build>/screens/.
#include "admin/SetupCommands.h"
#include "core/DataModule.h"
#include "core/MoneyToUpper.h"
#include "frameworks/BillOpener.h"
#include "frameworks/WindowRegistry.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFunctions.h"
#include "printing/ReportPainter.h"
#include "printing/ReportPrinting.h"
#include "repair/RepairKinds.h"
#include "repair/RepairPrint.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccountSet.h"

#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QMenu>
#include <QTest>
#include <memory>

namespace {

// Holds what the preview hook received for one print-menu entry: the template, the data, and the
// entry's text as its name.
struct Printed {
    ReportTemplate tpl;
    ReportData data;
    QString name;
};

// A name of 40 characters, with the spaces and Latin parts goods names have.
const QString kLongName = QStringLiteral("嘉力全合成机油 SP 5W-30 四季通用型发动机润滑油 4L装 送机滤");

// A row with values at their largest plausible size: money 9,999,999.99, bill numbers and bar
// codes of 20 characters; other texts as the demo shop has them.
void growToLargest(ReportDataset& ds)
{
    // Empty datasets, with no fields or no rows, are left as they are.
    if (ds.fields.isEmpty() || ds.rows.isEmpty()) return;
    // Starts from a copy of the first row, so fields not matched below keep the demo values.
    QVariantList big = ds.rows.first();
    for (int i = 0; i < ds.fields.size(); ++i) {
        const ReportField& f = ds.fields[i];
        // Rules are tried in order. Any Double or Float field gets 9,999,999.99 whatever its name.
        // Then the code fields, matched case-insensitively, get a 20-character code. Then names
        // ending in Name or containing Remark get kLongName.
        if (f.type == QMetaType::Double || f.type == QMetaType::Float) big[i] = 9999999.99;
        else if (f.name.compare("FBillCode", Qt::CaseInsensitive) == 0 || f.name.compare("FBillID", Qt::CaseInsensitive) == 0
                 || f.name.compare("FBarCode", Qt::CaseInsensitive) == 0)
            big[i] = QStringLiteral("CG202412310001234567");
        else if (f.name.endsWith(QLatin1String("Name"), Qt::CaseInsensitive) || f.name.contains(QLatin1String("Remark"), Qt::CaseInsensitive))
            big[i] = kLongName;
    }
    // Prepending keeps every original row and puts the large row first, so it is printed on the
    // first page.
    ds.rows.prepend(big);
}

// Returns one message for each text item that does not fit its box, plus any text that contains
// the error marker. An empty list means every text fits.
QStringList overflowing(const PreparedReport& r)
{
    QStringList out;
    // The image serves only as a 720 dpi paint device for the font metrics. 720 / 0.0254 ≈ 28346
    // dots per metre, and k = 720 / 25.4 ≈ 28.35 device units per millimetre converts measurements
    // back to millimetres.
    QImage device(4, 4, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(720 / 0.0254));
    device.setDotsPerMeterY(qRound(720 / 0.0254));
    for (const PreparedPage& page : r.pages)
        for (const PreparedItem& it : page.items) {
            if (it.kind != PreparedItem::Text || it.text.isEmpty()) continue;
            // Text showing the error marker is reported but still measured, so it can appear twice
            // in the result.
            if (it.text.contains(QStringLiteral("#错误"))) out << it.text;
            QFontMetricsF fm(ReportPainter::qfont(it.font), &device);
            const double k = 720 / 25.4;
            if (it.wordWrap) {
                // Wrapped text: every line within the box, all lines within its height.
                const double inner = (it.rect.width() - 2 * ReportPainter::kTextPadding) * k;
                const QRectF need = fm.boundingRect(QRectF(0, 0, inner, 1e7), Qt::TextWordWrap, it.text);
                // A tolerance of 0.05 mm allows for rounding. For example, a need of 10.04 mm
                // passes in a 10 mm box.
                if (need.height() / k > it.rect.height() + 0.05)
                    out << QStringLiteral("“%1” needs %2 mm of height in %3 mm").arg(it.text).arg(need.height() / k, 0, 'f', 1).arg(it.rect.height(), 0, 'f', 1);
                continue;
            }
            double widest = 0;
            // Text that does not wrap is measured line by line at each newline, and the widest
            // line must fit the padded width.
            for (const QString& line : it.text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line) / (720 / 25.4));
            if (widest > it.rect.width() - 2 * ReportPainter::kTextPadding + 0.05)
                out << QStringLiteral("“%1” needs %2 mm in %3 mm").arg(it.text).arg(widest, 0, 'f', 1).arg(it.rect.width(), 0, 'f', 1);
        }
    return out;
}

} // namespace

class TestTemplatesFit : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAccountSet> m_set;

    // Every template the window's print menu offers, as it would print.
    QList<Printed> printFrom(QWidget* w)
    {
        QList<Printed> out;
        auto* act = w->findChild<QAction*>(QStringLiteral("act_Print"));
        auto* menu = w->findChild<QMenu*>(QStringLiteral("pm_printview"));
        if (!act || !menu) return out;
        // Triggering the print action fills the pm_printview menu. The menu is then hidden so that
        // no popup stays open while its entries are triggered directly.
        act->trigger();
        menu->hide();
        const QList<QAction*> items = menu->actions();
        for (QAction* a : items) {
            // Separators and the design and receipt-settings entries are skipped because they open
            // no print preview.
            if (a->isSeparator() || a->text() == QStringLiteral("打印设计") || a->text() == QStringLiteral("小票设置")) continue;
            // The hook is set again for each entry so the captured a->text() names the entry that
            // printed. It holds out by reference, which stays valid because restoreDefaults
            // removes the hook before out is returned.
            PrintHooks::preview() = [&](const ReportTemplate& tpl, const ReportData& data, const QString&, QWidget*) {
                out << Printed{tpl, data, a->text()};
            };
            a->trigger();
        }
        PrintHooks::restoreDefaults();
        return out;
    }

    void check(const QString& key, const QList<Printed>& printed)
    {
        QDir out(QStringLiteral(QARVO_SCREENS_DIR));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        for (Printed p : printed) {
            // Each template is checked twice: once with the data as it came, and once with each
            // dataset grown by one row of the largest values.
            for (bool largest : {false, true}) {
                ReportData data = p.data;
                if (largest) {
                    growToLargest(data.master);
                    for (ReportDataset& d : data.details) growToLargest(d);
                }
                QString error;
                const auto r = ReportEngine::prepare(p.tpl, data, &error);
                // A template that cannot be prepared fails the test with the window key, the entry
                // name and the engine's error.
                QVERIFY2(r, qPrintable(key + ' ' + p.name + ": " + error));
                const QStringList bad = overflowing(*r);
                QVERIFY2(bad.isEmpty(), qPrintable(key + ' ' + p.name + (largest ? " (largest values): " : ": ") + bad.join("; ")));
                // Only the unchanged data is saved as a picture: the first page at 96 dpi, named
                // print-<window key>-<entry>.png.
                if (!largest)
                    QVERIFY(ReportPainter::renderPage(*r, 0, 96).save(out.filePath(QStringLiteral("print-%1-%2.png").arg(key, p.name))));
            }
        }
    }

private slots:
    void initTestCase()
    {
        // SmallTOBig is registered before the templates are seeded and the demo data filled, so
        // any template using it evaluates it.
        ReportFunctions::registerSmallToBig(MoneyToUpper);
        m_set = std::make_unique<TestAccountSet>();
        SetupCommands::seedTemplates(m_set->db());
        SetupCommands::fillDemo(m_set->db(), QStringLiteral("demo-pw"));
    }
    void cleanupTestCase() { m_set.reset(); }

    void everyWindowsTemplates_data()
    {
        QTest::addColumn<QString>("className");
        // One data row per registered window, named after its class.
        for (const WindowEntry& e : WindowRegistry::all()) QTest::newRow(qPrintable(e.className)) << e.className;
    }

    void everyWindowsTemplates()
    {
        QFETCH(QString, className);
        ScriptedPrompt prompt;
        // The payables detail opens asking for its provider.
        if (className == QLatin1String("TfrmAccountPayList")) prompt.expect(QStringLiteral("查询之前,请先选择供应商!"));
        const WindowEntry* entry = WindowRegistry::find(className);
        std::unique_ptr<QWidget> w(entry->create(nullptr));
        // A purchase bill window shows the demo shop's largest purchase.
        if (auto* bill = dynamic_cast<OpensBill*>(w.get()); bill && entry->windowKey == QLatin1String("frmBuyMain"))
            bill->setOpenBill(DM->QueryValue(QStringLiteral("SELECT FBillID FROM B_BuyMain ORDER BY FAllMoney DESC")));
        w->show();
        // The window must be shown and exposed before its print menu is used.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        check(entry->windowKey, printFrom(w.get()));
        w->hide();
    }

    // A bill long enough for several pages says on every page which bill it is and which page.
    void everyPageSaysWhichBill()
    {
        ScriptedPrompt prompt;
        std::unique_ptr<QWidget> w(WindowRegistry::find(QStringLiteral("TfrmBuyMain"))->create(nullptr));
        const QString billID = DM->QueryValue(QStringLiteral("SELECT FBillID FROM B_BuyMain ORDER BY FAllMoney DESC"));
        dynamic_cast<OpensBill*>(w.get())->setOpenBill(billID);
        w->show();
        const QList<Printed> printed = printFrom(w.get());
        QVERIFY(!printed.isEmpty());
        ReportData data = printed.first().data;
        QVERIFY(!data.master.rows.isEmpty());
        while (data.master.rows.size() < 90) data.master.rows << data.master.rows.first();
        const auto r = ReportEngine::prepare(printed.first().tpl, data);
        QVERIFY(r);
        const int pages = int(r->pages.size());
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QString code = DM->QueryValue(QStringLiteral("SELECT FBillCode FROM B_BuyMain WHERE FBillID=?"), {billID});
        const QString provider = DM->QueryValue(
            QStringLiteral("SELECT P.FProviderName FROM B_BuyMain B JOIN Bs_ProviderInfo P ON P.FProviderID=B.FProviderID WHERE B.FBillID=?"), {billID});
        for (int i = 0; i < pages; ++i) {
            const QString texts = r->pages[i].texts().join('|');
            // Every page must show its own number and the total page count, as well as the bill
            // code and provider.
            QVERIFY2(texts.contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(i + 1).arg(pages)), qPrintable(texts));
            QVERIFY2(texts.contains(QStringLiteral("单号：") + code), qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(texts)));
            QVERIFY2(texts.contains(provider), qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(texts)));
        }
    }

    // A repair order of 30 parts with long names: every name printed whole (wrapped, the row
    // grown), and from page 2 on the page says which order and whose car it is.
    void repairOrderOfThirtyLines()
    {
        // Picks the repair bill with the most part lines.
        const QString billID = DM->QueryValue(QStringLiteral("SELECT FBillID FROM WX_ServiceGoods GROUP BY FBillID ORDER BY count(*) DESC"));
        QVERIFY(!billID.isEmpty());
        ReportData data = RepairPrint::data(RepairKinds::service(), billID, QStringLiteral("维修单"));
        ReportDataset* parts = nullptr;
        for (ReportDataset& d : data.details)
            if (d.name == QLatin1String("qryGoods")) parts = &d;
        QVERIFY(parts && !parts->rows.isEmpty());
        const int name = parts->fieldIndex(QStringLiteral("FName"));
        QVERIFY(name >= 0);
        QStringList names;
        // Copies of the first row are added until there are 30. Each gets kLongName plus its
        // index, so every name is distinct and can be found separately.
        for (int i = 0; parts->rows.size() < 30; ++i) {
            QVariantList row = parts->rows.first();
            row[name] = kLongName + QString::number(i);
            parts->rows << row;
        }
        for (const QVariantList& row : parts->rows) names << row.value(name).toString();
        const auto r = ReportEngine::prepare(RepairPrint::workOrder(), data);
        QVERIFY(r);
        const QStringList bad = overflowing(*r);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join("; ")));
        QString all;
        for (const PreparedPage& p : r->pages) all += p.texts().join('|') + '|';
        // Each name must appear whole in the joined text of all pages, so no name may be cut where
        // it wraps.
        for (const QString& n : names) QVERIFY2(all.contains(n), qPrintable(n));
        const int pages = int(r->pages.size());
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        const QString code = DM->QueryValue(QStringLiteral("SELECT FBillCode FROM WX_ServiceMain WHERE FBillID=?"), {billID});
        for (int i = 0; i < pages; ++i) {
            const QString texts = r->pages[i].texts().join('|');
            QVERIFY2(texts.contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(i + 1).arg(pages)), qPrintable(texts));
            QVERIFY2(texts.contains(QStringLiteral("单号：") + code), qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(texts)));
        }
        QDir out(QStringLiteral(QARVO_SCREENS_DIR));
        for (int i = 0; i < pages; ++i)
            QVERIFY(ReportPainter::renderPage(*r, i, 96).save(out.filePath(QStringLiteral("print-repair-30-lines-%1.png").arg(i + 1))));
    }

    // The totals row of a bill adds quantities and money, never unit prices.
    void totalsOnlyWhatAddsUp()
    {
        ScriptedPrompt prompt;
        std::unique_ptr<QWidget> w(WindowRegistry::find(QStringLiteral("TfrmBuyMain"))->create(nullptr));
        // Opens the purchase bill with the smallest FBillID, the same bill whose unit prices are
        // summed below.
        dynamic_cast<OpensBill*>(w.get())->setOpenBill(DM->QueryValue(QStringLiteral("SELECT MIN(FBillID) FROM B_BuyMain")));
        w->show();
        const QList<Printed> printed = printFrom(w.get());
        QVERIFY(!printed.isEmpty());
        const auto r = ReportEngine::prepare(printed.first().tpl, printed.first().data);
        QVERIFY(r);
        QStringList totals;
        for (const PreparedItem& it : r->pages[0].items)
            if (it.band == BandType::MasterFooter && !it.text.isEmpty()) totals << it.text;
        const QString price = DM->QueryValue(QStringLiteral("SELECT SUM(FPrice) FROM B_BuyList WHERE FBillID=(SELECT MIN(FBillID) FROM B_BuyMain)"));
        QVERIFY2(!totals.isEmpty(), "no totals row");
        // Thousands separators are removed before comparing, so a total printed with commas still
        // matches the summed unit prices it must not equal.
        for (const QString& t : totals) QVERIFY2(QString(t).remove(',') != QString::number(price.toDouble()), qPrintable(totals.join('|')));
    }
};

QTEST_MAIN(TestTemplatesFit)
#include "tst_templatesfit.moc"
