#pragma once
#include "printing/ReportData.h"
#include "printing/ReportTemplate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QWidget;

// Receipts of the counter's bills (sale, top-up, counted-service sale): after a save the
// window prints its receipt template, previews it or does nothing, as this workstation is
// set (the status bar of the front desk and "前台设置"). A missing template is told every
// time; a workstation without a printer once per session. The bill stays saved either way.
namespace CounterReceipt {
enum class Mode { Print, Preview, Off };
Mode mode();
void setMode(Mode m);
// The three choices, in Mode's order, as the front desk offers them.
QStringList modeCaptions();

// What was paid and what the card holds now, one receipt line each ("储值卡支付", 50.00):
// the dataset "qryPay" of a receipt. Lines without an amount are left out.
ReportDataset payLines(const QList<QPair<QString, QVariant>>& lines);

// The receipt template `templateId` of window `formName`, its page as long as `data`'s lines
// (goods and payment), grown where long names take a second line.
std::optional<ReportTemplate> sizedTemplate(int templateId, const QString& formName, const QString& templateName,
                                            const ReportData& data);
// False when nothing was printed or shown.
bool afterSave(const QString& formName, const QString& templateName, const ReportData& data, QWidget* parent);
// Forgets that this session was told of a missing printer (a new login).
void newSession();
} // namespace CounterReceipt
