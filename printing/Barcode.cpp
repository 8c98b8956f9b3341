/*
 * Turns text into a barcode image with libzint. The kind picks the symbology, the data is encoded
 * as UTF-8, and zint's RGB bitmap is copied into a QImage. Any failure gives a null image, plus a
 * reason when one is asked for.
 */
#include "printing/Barcode.h"

#include <zint.h>

QString Barcode::kindCaption(BarcodeKind kind)
{
    switch (kind) {
    case BarcodeKind::Code128: return QStringLiteral("Code 128");
    case BarcodeKind::Ean13: return QStringLiteral("EAN-13");
    case BarcodeKind::QrCode: return QStringLiteral("二维码");
    }
    // A value outside the three kinds gets an empty caption.
    return {};
}

QImage Barcode::render(BarcodeKind kind, const QString& data, bool showText, QString* error)
{
    if (data.isEmpty()) {
        if (error) *error = QStringLiteral("条码内容为空");
        return {};
    }
    zint_symbol* s = ZBarcode_Create();
    if (!s) {
        if (error) *error = QStringLiteral("条码组件不可用");
        return {};
    }
    switch (kind) {
    case BarcodeKind::Code128: s->symbology = BARCODE_CODE128; break;
    case BarcodeKind::Ean13: s->symbology = BARCODE_EANX; break;
    case BarcodeKind::QrCode: s->symbology = BARCODE_QRCODE; break;
    }
    s->input_mode = UNICODE_MODE;
    // Human-readable text appears only under the linear codes; a QR code never gets it.
    s->show_hrt = showText && kind != BarcodeKind::QrCode ? 1 : 0;
    s->scale = 1;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(utf8.constData()),
                                              int(utf8.size()), 0);
    QImage img;
    // Warnings below ZINT_ERROR still give an image.
    if (rc >= ZINT_ERROR) {
        if (error) *error = QStringLiteral("条码“%1”无法生成：%2").arg(data, QString::fromLatin1(s->errtxt));
    } else {
        img = QImage(s->bitmap_width, s->bitmap_height, QImage::Format_RGB32);
        const unsigned char* px = s->bitmap;
        for (int y = 0; y < s->bitmap_height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // zint's bitmap holds three bytes per pixel, red, green and blue, row after row.
            for (int x = 0; x < s->bitmap_width; ++x, px += 3) line[x] = qRgb(px[0], px[1], px[2]);
        }
    }
    // The symbol is freed on both paths, after its bitmap has been copied.
    ZBarcode_Delete(s);
    return img;
}
