#include "frameworks/CounterReceipt.h"

#include "core/MoneyToUpper.h"
#include "core/Prompt.h"
#include "frameworks/ModalWindow.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportFunctions.h"
#include "printing/ReportPrinting.h"
#include "printing/ReportStore.h"

#include <QPrinterInfo>
#include <QSettings>

namespace {
const QString kKey = QStringLiteral("frontcounter/receipt");
// The amount in words that receipts and bills print ("SmallTOBig").
const bool wordsRegistered = (ReportFunctions::find(QStringLiteral("SmallTOBig"))
                                  ? true
                                  : (ReportFunctions::registerSmallToBig(&MoneyToUpper), true));
} // namespace

CounterReceipt::Mode CounterReceipt::mode()
{
    const QString v = WindowSizes::settings().value(kKey, QStringLiteral("print")).toString();
    return v == QLatin1String("preview") ? Mode::Preview : v == QLatin1String("off") ? Mode::Off : Mode::Print;
}

void CounterReceipt::setMode(Mode m)
{
    WindowSizes::settings().setValue(kKey, m == Mode::Preview ? "preview" : m == Mode::Off ? "off" : "print");
}

std::optional<ReportTemplate> CounterReceipt::sizedTemplate(int templateId, const QString& formName,
                                                            const QString& templateName, const ReportData& data)
{
    std::optional<ReportTemplate> tpl = LoadPrintTemplate(templateId, formName, templateName, data);
    // Every counter receipt is as long as its lines, by the sale window's receipt settings.
    if (tpl && formName != ReceiptSettings::kSaleWindow)
        ReceiptSettings::apply(*tpl, ReceiptSettings::kSaleWindow, templateName, data.master.rowCount());
    return tpl;
}

bool CounterReceipt::afterSave(const QString& formName, const QString& templateName, const ReportData& data, QWidget* parent)
{
    const Mode m = mode();
    if (m == Mode::Off) return false;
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
        PrintHooks::preview()(*tpl, data, templateName, parent);
        return true;
    }
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        Prompt::info(QStringLiteral("没有设置打印机，小票未打印！单据已保存。"), Prompt::Warning);
        return false;
    }
    const auto prepared = ReportEngine::prepare(*tpl, data);
    if (!prepared || !PrintHooks::print()(*prepared, 1, true)) {
        Prompt::info(QStringLiteral("小票打印失败！单据已保存。"), Prompt::Warning);
        return false;
    }
    return true;
}
