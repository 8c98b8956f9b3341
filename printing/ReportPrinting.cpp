/*
 * Loads a report template, either by id or by form and display name, and applies receipt settings
 * for the master row count. It then either prints the prepared report on the default printer or
 * shows it in a preview. Printing and preview go through two replaceable hooks held in
 * function-local statics. PrintReport and PreviewReport call whatever is stored there, and
 * restoreDefaults puts the built-in functions back.
 */
#include "printing/ReportPrinting.h"

#include "core/Prompt.h"
#include "printing/ReceiptSettings.h"
#include "printing/ReportPainter.h"
#include "printing/ReportStore.h"
#include "printing/TfrmPreview.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

bool printOnDefaultPrinter(const PreparedReport& report, int copies, bool collate)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer, the user is warned and nothing is printed.
    if (info.isNull()) {
        Prompt::info(QStringLiteral("没有找到默认打印机，不能打印!"), Prompt::Warning);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    ReportPainter::setUpPrinter(report, printer);
    return ReportPainter::print(report, printer, copies, collate);
}

void showPreview(const ReportTemplate& tpl, const ReportData& data, const QString& title, QWidget* parent)
{
    TfrmPreview preview(tpl, data, title, parent);
    // The dialog is shown only if preparing the report succeeded.
    if (preview.isPrepared()) preview.exec();
}

} // namespace

PrintHooks::PrintFn& PrintHooks::print()
{
    // Set once to the default-printer function; callers may assign another function through the
    // returned reference.
    static PrintFn fn = printOnDefaultPrinter;
    return fn;
}

PrintHooks::PreviewFn& PrintHooks::preview()
{
    static PreviewFn fn = showPreview;
    return fn;
}

void PrintHooks::restoreDefaults()
{
    print() = printOnDefaultPrinter;
    preview() = showPreview;
}

std::optional<ReportTemplate> LoadPrintTemplate(int templateId, const QString& formName, const QString& displayName,
                                                const ReportData& data, QString* error)
{
    // A positive id picks the template by id; zero or less looks it up by form and display name.
    std::optional<ReportTemplate> tpl = templateId > 0 ? ReportStore::load(templateId, error)
                                                       : ReportStore::load(formName, displayName, error);
    if (tpl) ReceiptSettings::apply(*tpl, formName, displayName, data.master.rowCount());
    return tpl;
}

bool PrintReport(const QString& formName, const QString& displayName, int copies, const ReportData& data)
{
    const auto tpl = LoadPrintTemplate(0, formName, displayName, data);
    if (!tpl) return false;
    const auto prepared = ReportEngine::prepare(*tpl, data);
    if (!prepared) return false;
    // At least one copy, always collated.
    return PrintHooks::print()(*prepared, std::max(copies, 1), true);
}

void PreviewReport(int templateId, const QString& formName, const QString& displayName, const ReportData& data,
                   QWidget* parent)
{
    QString error;
    const auto tpl = LoadPrintTemplate(templateId, formName, displayName, data, &error);
    // A failed load shows the error text it reported, and no preview opens.
    if (!tpl) {
        Prompt::info(error);
        return;
    }
    PrintHooks::preview()(*tpl, data, displayName, parent);
}
