/*
 * Decides, after a counter bill is saved, whether its receipt is printed, previewed or skipped,
 * reading the mode from this workstation's settings under one key. afterSave finds the template's
 * id by name in the report store, sizes it through sizedTemplate, then passes it to the preview or
 * print hook. Each failure path shows a warning and returns false. sizedTemplate first sets the
 * page length from the line count, then lengthens it until the prepared report fits on one page. A
 * file-scope flag, cleared by newSession, limits the no-printer warning to once per session.
 */
#include "frameworks/CounterReceipt.h"

#include "core/MoneyToUpper.h"
#include "core/Prompt.h"
#include "frameworks/ModalWindow.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportEngine.h"
#include "printing/ReportFunctions.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportStore.h"

#include <QPrinterInfo>
#include <QSettings>

namespace {
// The mode is stored here as "print", "preview" or "off".
const QString kKey = QStringLiteral("frontcounter/receipt");
const QString kPayDataset = QStringLiteral("qryPay");
// The amount in words that receipts and bills print ("SmallTOBig").
const bool wordsRegistered = (ReportFunctions::find(QStringLiteral("SmallTOBig"))
                                  ? true
                                  : (ReportFunctions::registerSmallToBig(&MoneyToUpper), true));
// Set by the first no-printer warning and cleared only by newSession().
bool g_toldNoPrinter = false;

// Gives 0 when the payment dataset is missing, and also when dataset() returns the master itself,
// so the master's rows are never counted twice.
int payRows(const ReportData& data)
{
    const ReportDataset* pay = data.dataset(kPayDataset);
    return pay && pay != &data.master ? pay->rowCount() : 0;
}
} // namespace

CounterReceipt::Mode CounterReceipt::mode()
{
    // An absent key, or any stored text other than "preview" or "off", reads as Print.
    const QString v = WindowSizes::settings().value(kKey, QStringLiteral("print")).toString();
    return v == QLatin1String("preview") ? Mode::Preview : v == QLatin1String("off") ? Mode::Off : Mode::Print;
}

void CounterReceipt::setMode(Mode m)
{
    WindowSizes::settings().setValue(kKey, m == Mode::Preview ? "preview" : m == Mode::Off ? "off" : "print");
}

QStringList CounterReceipt::modeCaptions()
{
    return {QStringLiteral("销售后打印小票"), QStringLiteral("销售后预览小票"), QStringLiteral("不打印小票")};
}

void CounterReceipt::newSession() { g_toldNoPrinter = false; }

ReportDataset CounterReceipt::payLines(const QList<QPair<QString, QVariant>>& lines)
{
    ReportDataset ds;
    ds.name = kPayDataset;
    ds.fields = {ReportField{QStringLiteral("FName")}, ReportField{QStringLiteral("FMoney")}};
    ds.fields[1].type = QMetaType::Double;
    // A line with an invalid or null amount is dropped; the others store the amount as a double,
    // matching the Double type given to FMoney.
    for (const auto& [name, money] : lines)
        if (money.isValid() && !money.isNull()) ds.rows << QVariantList{name, money.toDouble()};
    return ds;
}

std::optional<ReportTemplate> CounterReceipt::sizedTemplate(int templateId, const QString& formName,
                                                            const QString& templateName, const ReportData& data)
{
    std::optional<ReportTemplate> tpl = LoadPrintTemplate(templateId, formName, templateName, data);
    // A failed load (nullopt), or a template the receipt settings do not list as a sale-window
    // receipt, comes back exactly as loaded.
    if (!tpl || !ReceiptSettings::isReceipt(ReceiptSettings::kSaleWindow, templateName)) return tpl;
    // Every counter receipt is as long as its lines, by the sale window's receipt settings …
    ReceiptSettings::apply(*tpl, ReceiptSettings::kSaleWindow, templateName, data.master.rowCount() + payRows(data));
    // … and a little longer for each name that wraps onto a second line: one roll, one page.
    for (int tries = 0; tries < 200; ++tries) {
        // Each pass prepares the whole report, and a failed prepare or a one-page result stops the
        // growth. Example: a template that prepares to two pages at height H is tried at H+45,
        // then H+90, and so on, for at most 200 passes.
        const auto prepared = ReportEngine::prepare(*tpl, data);
        if (!prepared || prepared->pages.size() <= 1) break;
        tpl->page.paperHeight += 45;
    }
    return tpl;
}

bool CounterReceipt::afterSave(const QString& formName, const QString& templateName, const ReportData& data, QWidget* parent)
{
    const Mode m = mode();
    if (m == Mode::Off) return false;
    // When several entries share the name, the last one listed wins; id stays 0 when none matches.
    int id = 0;
    for (const ReportStore::Entry& e : ReportStore::list(formName))
        if (e.name == templateName) id = e.id;
    if (id <= 0) {
        Prompt::info(QStringLiteral("没有找到小票模板“%1”，小票未打印！").arg(templateName), Prompt::Warning);
        return false;
    }
    const std::optional<ReportTemplate> tpl = sizedTemplate(id, formName, templateName, data);
    if (!tpl) {
        Prompt::info(QStringLiteral("小票模板“%1”无法读取，小票未打印！").arg(templateName), Prompt::Warning);
        return false;
    }
    if (m == Mode::Preview) {
        // Counts as shown whatever the user then does in the preview.
        PrintHooks::preview()(*tpl, data, templateName, parent);
        return true;
    }
    // Printing is skipped only when there is neither a default printer nor any named printer.
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        // Told once: a counter without a printer goes on selling without a box after each sale.
        if (!g_toldNoPrinter) {
            g_toldNoPrinter = true;
            Prompt::info(QStringLiteral("没有设置打印机，小票未打印！单据已保存。\n"
                                        "本次登录不再提示；小票打印可在前台销售的状态栏或“前台设置”中关闭。"),
                         Prompt::Warning);
        }
        return false;
    }
    const auto prepared = ReportEngine::prepare(*tpl, data);
    // A failed prepare and a failed print share one message; the bill is already saved, so false
    // only means nothing came out.
    if (!prepared || !PrintHooks::print()(*prepared, 1, true)) {
        Prompt::info(QStringLiteral("小票打印失败！单据已保存。"), Prompt::Warning);
        return false;
    }
    return true;
}
