#pragma once
#include <QString>

class ReportData;
class QWidget;

// The receipt of a saved front-counter sale: the sale window's "销售小票" template over the
// sale's lines, its page as long as its lines. What happens after a sale — print, preview
// or nothing — is a setting of the workstation.
namespace PosReceipt {
enum class Mode { Print, Preview, Off };
Mode mode();
void setMode(Mode m);

ReportData data(const QString& billID);
// Prints (or previews) the receipt of the sale by the setting. A missing printer or
// template is told; the sale stays saved either way. False when nothing was printed.
bool afterSale(const QString& billID, QWidget* parent);
} // namespace PosReceipt
