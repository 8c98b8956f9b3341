#pragma once
#include "printing/ReportTemplate.h"

#include <QString>
#include <optional>

class ReportData;
class QWidget;

// Receipts of the counter's bills (sale, top-up, counted-service sale): after a save the
// window prints its receipt template, previews it or does nothing, as this workstation is
// set. A missing printer or template is told; the bill stays saved either way.
namespace CounterReceipt {
enum class Mode { Print, Preview, Off };
Mode mode();
void setMode(Mode m);
// The receipt template `templateId` of window `formName`, its page as long as `data`'s lines.
std::optional<ReportTemplate> sizedTemplate(int templateId, const QString& formName, const QString& templateName,
                                            const ReportData& data);
// False when nothing was printed or shown.
bool afterSave(const QString& formName, const QString& templateName, const ReportData& data, QWidget* parent);
} // namespace CounterReceipt
