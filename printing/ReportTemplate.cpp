/*
 * Converts report templates to and from their JSON document and maps band, object, barcode and
 * chart kinds to the names stored in it. toJson writes the page, then each band with its objects
 * through objectToJson, leaving out fields that hold their defaults. fromJson checks the format
 * name, version and paper size, then rebuilds the bands, where objectFromJson supplies those same
 * defaults for any missing key. The name tables are indexed by enum value, so their order must
 * match the enums in ReportTemplate.h.
 */
#include "printing/ReportTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString ReportTemplate::kFormatName = QStringLiteral("QarvoReport");

namespace {

struct BandName { BandType type; const char* name; const char* caption; };
// Indexed by int(BandType) in bandTypeName and bandTypeCaption, so each entry must sit at the
// position of its enum value.
const BandName kBands[] = {
    {BandType::ReportTitle, "ReportTitle", "报表标题"},   {BandType::PageHeader, "PageHeader", "页眉"},
    {BandType::ColumnHeader, "ColumnHeader", "列标题"},   {BandType::GroupHeader, "GroupHeader", "分组头"},
    {BandType::MasterData, "MasterData", "主数据"},       {BandType::DetailHeader, "DetailHeader", "明细头"},
    {BandType::DetailData, "DetailData", "明细数据"},     {BandType::DetailFooter, "DetailFooter", "明细脚"},
    {BandType::GroupFooter, "GroupFooter", "分组脚"},     {BandType::MasterFooter, "MasterFooter", "主数据脚"},
    {BandType::Summary, "Summary", "报表合计"},           {BandType::PageFooter, "PageFooter", "页脚"},
};

// These three tables are indexed by ObjectType, BarcodeKind and ChartKind, and their order must
// follow those enums.
const char* const kObjectNames[] = {"Text", "Line", "Rect", "Picture", "Barcode", "Chart"};
const char* const kBarcodeNames[] = {"Code128", "EAN13", "QR"};
const char* const kChartNames[] = {"Bar", "Line", "Pie"};

// Matches names case-insensitively, so "qr" gives 2. An unknown name gives the fallback;
// objectFromJson passes 0, making an unknown object type a Text.
template <size_t N>
int indexOf(const char* const (&names)[N], const QString& s, int fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (s.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return int(i);
    return fallback;
}

// Rounds a length to two decimals so the document holds no float noise: 12.3456 becomes 1234.56,
// rounds to 1235 and comes back as 12.35.
double mm(double v) { return qRound(v * 100.0) / 100.0; }

QString hAlignName(Qt::Alignment a)
{
    // HCenter is tested first, so Qt::AlignCenter, which holds both centre flags, is written as
    // "center".
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignJustify) return QStringLiteral("justify");
    return QStringLiteral("left");
}
QString vAlignName(Qt::Alignment a)
{
    // Any value without Top or Bottom, Qt::AlignVCenter included, is written as "middle".
    if (a & Qt::AlignTop) return QStringLiteral("top");
    if (a & Qt::AlignBottom) return QStringLiteral("bottom");
    return QStringLiteral("middle");
}
// Unknown or empty names fall back to left and vertically centred, the same as ReportObject's
// default alignment.
Qt::Alignment alignFrom(const QString& h, const QString& v)
{
    Qt::Alignment a;
    if (h == QLatin1String("center")) a |= Qt::AlignHCenter;
    else if (h == QLatin1String("right")) a |= Qt::AlignRight;
    else if (h == QLatin1String("justify")) a |= Qt::AlignJustify;
    else a |= Qt::AlignLeft;
    if (v == QLatin1String("top")) a |= Qt::AlignTop;
    else if (v == QLatin1String("bottom")) a |= Qt::AlignBottom;
    else a |= Qt::AlignVCenter;
    return a;
}

QJsonObject objectToJson(const ReportObject& o)
{
    QJsonObject j;
    j["type"] = kObjectNames[int(o.type)];
    if (!o.name.isEmpty()) j["name"] = o.name;
    j["x"] = mm(o.geometry.x());
    j["y"] = mm(o.geometry.y());
    j["width"] = mm(o.geometry.width());
    j["height"] = mm(o.geometry.height());
    // Colour and line width are written only when they differ from black and 0.2, the values
    // objectFromJson assumes when the keys are absent.
    if (o.color != QColor(Qt::black)) j["color"] = o.color.name();
    if (o.lineWidth != 0.2) j["lineWidth"] = o.lineWidth;
    switch (o.type) {
    case ObjectType::Text:
        j["text"] = o.text;
        // The font is always written for texts; on reading, a font object that is present but
        // lacks bold, italic or underline turns them off.
        j["font"] = QJsonObject{{"family", o.font.family}, {"size", o.font.size}, {"bold", o.font.bold},
                                {"italic", o.font.italic}, {"underline", o.font.underline}};
        j["align"] = hAlignName(o.align);
        j["valign"] = vAlignName(o.align);
        if (o.wordWrap) j["wordWrap"] = true;
        if (!o.format.isEmpty()) j["format"] = o.format;
        if (o.fill.isValid()) j["fill"] = o.fill.name();
        // The frame is stored as its FrameSide bit mask, and only when at least one side is set.
        if (o.frame) j["frame"] = o.frame;
        break;
    case ObjectType::Rect:
        if (o.fill.isValid()) j["fill"] = o.fill.name();
        break;
    case ObjectType::Line:
        break;
    case ObjectType::Picture:
        // Picture bytes are stored as Base64 text inside the JSON.
        j["picture"] = QString::fromLatin1(o.picture.toBase64());
        j["keepAspect"] = o.keepAspect;
        break;
    case ObjectType::Barcode:
        j["barcode"] = kBarcodeNames[int(o.barcode)];
        j["text"] = o.text;
        j["showText"] = o.showText;
        break;
    case ObjectType::Chart:
        j["chart"] = kChartNames[int(o.chart)];
        j["text"] = o.text;
        if (!o.chartDataset.isEmpty()) j["dataset"] = o.chartDataset;
        j["label"] = o.chartLabel;
        j["value"] = o.chartValue;
        break;
    }
    return j;
}

ReportObject objectFromJson(const QJsonObject& j)
{
    // Reads every key whatever the object type, so fields that toJson leaves out for a type come
    // back with their defaults.
    ReportObject o;
    o.type = ObjectType(indexOf(kObjectNames, j["type"].toString(), 0));
    o.name = j["name"].toString();
    o.geometry = QRectF(j["x"].toDouble(), j["y"].toDouble(), j["width"].toDouble(), j["height"].toDouble());
    if (j.contains("color")) o.color = QColor(j["color"].toString());
    // These defaults (0.2 mm line width, showText and keepAspect true) match the ReportObject
    // defaults, so an object that omits them reads back equal.
    o.lineWidth = j["lineWidth"].toDouble(0.2);
    o.text = j["text"].toString();
    const QJsonObject f = j["font"].toObject();
    if (!f.isEmpty()) {
        o.font.family = f["family"].toString(o.font.family);
        o.font.size = f["size"].toDouble(o.font.size);
        o.font.bold = f["bold"].toBool();
        o.font.italic = f["italic"].toBool();
        o.font.underline = f["underline"].toBool();
    }
    o.align = alignFrom(j["align"].toString(), j["valign"].toString());
    o.wordWrap = j["wordWrap"].toBool();
    o.format = j["format"].toString();
    if (j.contains("fill")) o.fill = QColor(j["fill"].toString());
    // Masking with FrameAll keeps only the four side bits: a stored 31 becomes 15.
    o.frame = j["frame"].toInt() & FrameAll;
    o.barcode = BarcodeKind(indexOf(kBarcodeNames, j["barcode"].toString(), 0));
    o.showText = j["showText"].toBool(true);
    o.chart = ChartKind(indexOf(kChartNames, j["chart"].toString(), 0));
    o.chartDataset = j["dataset"].toString();
    o.chartLabel = j["label"].toString();
    o.chartValue = j["value"].toString();
    o.picture = QByteArray::fromBase64(j["picture"].toString().toLatin1());
    o.keepAspect = j["keepAspect"].toBool(true);
    return o;
}

} // namespace

QSizeF ReportPage::sizeMM() const
{
    // The paper size is kept in tenths of a millimetre: 2100 by 2970 gives 210 by 297 mm, and
    // landscape swaps it to 297 by 210.
    const QSizeF upright(paperWidth / 10.0, paperHeight / 10.0);
    return landscape ? upright.transposed() : upright;
}

QString bandTypeName(BandType t) { return QLatin1String(kBands[int(t)].name); }
QString bandTypeCaption(BandType t) { return QString::fromUtf8(kBands[int(t)].caption); }

std::optional<BandType> bandTypeFromName(const QString& name)
{
    for (const BandName& b : kBands)
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) return b.type;
    return std::nullopt;
}

QString objectTypeCaption(ObjectType t)
{
    static const char* const captions[] = {"文本", "线条", "矩形", "图片", "条码", "图表"};
    return QString::fromUtf8(captions[int(t)]);
}

QByteArray ReportTemplate::toJson() const
{
    QJsonObject root;
    root["format"] = kFormatName;
    root["version"] = kFormatVersion;
    // Paper width and height go out unrounded in tenths of a millimetre; rollPaper is not written.
    root["page"] = QJsonObject{{"width", page.paperWidth},
                               {"height", page.paperHeight},
                               {"orientation", page.landscape ? "landscape" : "portrait"},
                               {"marginLeft", page.marginLeft},
                               {"marginTop", page.marginTop},
                               {"marginRight", page.marginRight},
                               {"marginBottom", page.marginBottom},
                               {"bin", page.bin}};
    QJsonArray bandArray;
    for (const ReportBand& b : bands) {
        QJsonObject jb;
        jb["type"] = bandTypeName(b.type);
        if (!b.name.isEmpty()) jb["name"] = b.name;
        jb["height"] = mm(b.height);
        if (!b.dataset.isEmpty()) jb["dataset"] = b.dataset;
        if (!b.condition.isEmpty()) jb["condition"] = b.condition;
        if (!b.masterKey.isEmpty()) jb["masterKey"] = b.masterKey;
        if (!b.detailKey.isEmpty()) jb["detailKey"] = b.detailKey;
        if (b.stretch) jb["stretch"] = true;
        // Band flags are written only when they differ from their defaults, which fromJson
        // restores when a key is missing.
        if (!b.reprint) jb["reprint"] = false;
        if (b.autoColumns) jb["autoColumns"] = true;
        if (!b.onFirstPage) jb["onFirstPage"] = false;
        QJsonArray objects;
        for (const ReportObject& o : b.objects) objects.append(objectToJson(o));
        jb["objects"] = objects;
        bandArray.append(jb);
    }
    root["bands"] = bandArray;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<ReportTemplate> ReportTemplate::fromJson(const QByteArray& bytes, QString* error)
{
    // Every rejection goes through here, setting the reason when the caller asked for one.
    auto fail = [error](const QString& why) -> std::optional<ReportTemplate> {
        if (error) *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    const QJsonObject root = doc.object();
    // A parse error, a top-level value that is not an object, and a different format name all get
    // the same rejection.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()
        || root["format"].toString() != kFormatName)
        return fail(QStringLiteral("该文件不是本系统的报表文件，不能引入!"));
    const int version = root["version"].toInt();
    // A missing version reads as 0 and is rejected like a newer one.
    if (version < 1 || version > kFormatVersion)
        return fail(QStringLiteral("该报表文件的版本(%1)本系统不能识别，不能引入!").arg(version));

    ReportTemplate t;
    const QJsonObject p = root["page"].toObject();
    t.page.paperWidth = p["width"].toInt(t.page.paperWidth);
    t.page.paperHeight = p["height"].toInt(t.page.paperHeight);
    // Any orientation other than "landscape", an absent one included, reads as portrait.
    t.page.landscape = p["orientation"].toString() == QLatin1String("landscape");
    t.page.marginLeft = p["marginLeft"].toDouble(t.page.marginLeft);
    t.page.marginTop = p["marginTop"].toDouble(t.page.marginTop);
    t.page.marginRight = p["marginRight"].toDouble(t.page.marginRight);
    t.page.marginBottom = p["marginBottom"].toDouble(t.page.marginBottom);
    t.page.bin = p["bin"].toInt();
    // Checked after the defaults are applied, so only an explicit zero or negative size is
    // rejected.
    if (t.page.paperWidth <= 0 || t.page.paperHeight <= 0)
        return fail(QStringLiteral("报表文件的纸张大小无效，不能引入!"));

    for (const QJsonValue& v : root["bands"].toArray()) {
        const QJsonObject jb = v.toObject();
        const auto type = bandTypeFromName(jb["type"].toString());
        // One band of an unknown type rejects the whole document; unknown object types are kept as
        // Text instead.
        if (!type) return fail(QStringLiteral("报表文件中有无法识别的带区“%1”，不能引入!").arg(jb["type"].toString()));
        ReportBand b;
        b.type = *type;
        b.name = jb["name"].toString();
        b.height = jb["height"].toDouble(b.height);
        b.dataset = jb["dataset"].toString();
        b.condition = jb["condition"].toString();
        b.masterKey = jb["masterKey"].toString();
        b.detailKey = jb["detailKey"].toString();
        b.stretch = jb["stretch"].toBool();
        b.reprint = jb["reprint"].toBool(true);
        b.autoColumns = jb["autoColumns"].toBool();
        b.onFirstPage = jb["onFirstPage"].toBool(true);
        // Bands and objects keep their order from the document.
        for (const QJsonValue& ov : jb["objects"].toArray()) b.objects << objectFromJson(ov.toObject());
        t.bands << b;
    }
    return t;
}
