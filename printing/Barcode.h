#pragma once
#include "printing/ReportTemplate.h"

#include <QImage>
#include <QString>

// Barcode symbols drawn by libzint as black-and-white images, one image pixel a module unit.
namespace Barcode {
// A null image and the reason when the data cannot be encoded in that kind.
QImage render(BarcodeKind kind, const QString& data, bool showText, QString* error = nullptr);
QString kindCaption(BarcodeKind kind); // "Code 128", "EAN-13", "二维码"
} // namespace Barcode
