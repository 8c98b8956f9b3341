#pragma once
#include "printing/ReportData.h"
#include "printing/ReportEngine.h"

#include <functional>
#include <optional>

class QWidget;

// Where prepared reports go. The defaults print on the default printer and open the preview
// window; tests put recorders in their place.
namespace PrintHooks {
using PrintFn = std::function<bool(const PreparedReport& report, int copies, bool collate)>;
using PreviewFn = std::function<void(const ReportTemplate& tpl, const ReportData& data, const QString& title, QWidget* parent)>;
PrintFn& print();
PreviewFn& preview();
void restoreDefaults();
} // namespace PrintHooks

// The template as it will print for this window and data: auto columns stay, receipt size applied.
std::optional<ReportTemplate> LoadPrintTemplate(int templateId, const QString& formName, const QString& displayName,
                                                const ReportData& data, QString* error = nullptr);

// Prints the template `displayName` of window `formName` over `data` without preview: default
// printer, all pages, `copies` copies, collated. Nothing is printed (false) when the template
// is missing or the report cannot be prepared.
bool PrintReport(const QString& formName, const QString& displayName, int copies, const ReportData& data);

// Prepares the template and shows the preview; a failure is told in a message.
void PreviewReport(int templateId, const QString& formName, const QString& displayName, const ReportData& data,
                   QWidget* parent = nullptr);
