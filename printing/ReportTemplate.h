#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// A report template: the page, its bands and the objects on them. Lengths are millimetres
// except the paper size, which is kept in tenths of a millimetre. Stored as a JSON document
// (see docs/printing.md) in Sys_ReportInfo.FReport and in ".frf" files.

enum class BandType {
    ReportTitle,   // once, at the top of the first page
    PageHeader,    // top of every page
    ColumnHeader,  // above the rows of a master band; repeated on each new page
    GroupHeader,   // before each group of master rows (condition)
    MasterData,    // one per record of its dataset
    DetailHeader,  // before the detail rows of one master record
    DetailData,    // one per record of a further dataset, under each master record
    DetailFooter,  // after the detail rows of one master record
    GroupFooter,   // after each group
    MasterFooter,  // after all rows of the master band
    Summary,       // once, after everything
    PageFooter,    // bottom of every page
};

enum class ObjectType { Text, Line, Rect, Picture, Barcode, Chart };
enum class BarcodeKind { Code128, Ean13, QrCode };
enum class ChartKind { Bar, Line, Pie };

// Frame sides of a text or rectangle.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportFont {
    QString family = QStringLiteral("Noto Sans CJK SC");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    QRectF geometry;   // mm, relative to the band's top-left corner
    // Text: literal text with [expressions]. Barcode: the data, with [expressions].
    QString text;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QString format;    // display mask for the values of the expressions
    QColor color = Qt::black;
    QColor fill;       // invalid = transparent
    int frame = 0;     // FrameSide bits
    double lineWidth = 0.2; // mm, for frames, lines and rectangles
    BarcodeKind barcode = BarcodeKind::Code128;
    bool showText = true;   // barcode: human-readable text under the bars
    ChartKind chart = ChartKind::Bar;
    QString chartDataset;   // empty = the master dataset
    QString chartLabel;     // expression giving each category's label
    QString chartValue;     // expression giving each category's value
    QByteArray picture;     // PNG or JPEG bytes
    bool keepAspect = true;
    bool operator==(const ReportObject&) const = default;
};

struct ReportBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 8;   // mm
    QString dataset;     // MasterData / DetailData: dataset name, empty = the master dataset
    QString condition;   // GroupHeader: expression whose change starts a new group
    QString masterKey;   // DetailData: field of the master row ...
    QString detailKey;   // ... that must equal this field of the detail row (both empty = all rows)
    bool stretch = false;       // grow to fit word-wrapped texts
    bool reprint = true;        // ColumnHeader/DetailHeader: repeat on a new page
    bool autoColumns = false;   // ColumnHeader/MasterData/MasterFooter: one column per visible field
    bool onFirstPage = true;    // PageHeader/PageFooter: also on the first page
    QList<ReportObject> objects;
    bool operator==(const ReportBand&) const = default;
};

struct ReportPage {
    int paperWidth = 2100;   // tenths of a millimetre, as the paper is held upright
    int paperHeight = 2970;
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10; // mm
    int bin = 0;
    // Roll paper (receipts): the height is the least the page takes; a longer content makes
    // the page longer instead of starting another. Set when printing, not stored.
    bool rollPaper = false;
    // The page as printed (orientation applied), in mm.
    QSizeF sizeMM() const;
    bool operator==(const ReportPage&) const = default;
};

struct ReportTemplate {
    static constexpr int kFormatVersion = 1;
    static const QString kFormatName; // "QarvoReport"

    ReportPage page;
    QList<ReportBand> bands;

    QByteArray toJson() const;
    // A document that is not one of our templates (or is from a newer version) gives
    // nothing and a Chinese reason.
    static std::optional<ReportTemplate> fromJson(const QByteArray& bytes, QString* error = nullptr);

    bool operator==(const ReportTemplate&) const = default;
};

QString bandTypeName(BandType t);       // "MasterData"
QString bandTypeCaption(BandType t);    // "主数据"
std::optional<BandType> bandTypeFromName(const QString& name);
QString objectTypeCaption(ObjectType t); // "文本"
