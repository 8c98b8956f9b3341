/*
 * Edits a copy of a report template in a dialog with four views: a tree of bands and objects, a
 * canvas, a property table and a preview tab. On the canvas, bands are stacked vertically and
 * objects can be dragged or resized; a field list inserts references into the template. The shared
 * state is the working copy m_tpl plus the selection indices m_band and m_object. Every edit
 * changes m_tpl, then changed() rebuilds the scene and tree from it, and rebuildProperties
 * refreshes the table. m_syncing is raised while views rebuild, so their selection signals do not
 * loop back into select or canvasSelected.
 */
#include "printing/TfrmReportDesigner.h"

#include "core/Prompt.h"
#include "printing/Barcode.h"
#include "printing/FileDialogs.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPainter.h"
#include "printing/TfrmPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyleOptionGraphicsItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// At 4 pixels per millimetre, a 190 mm printable width is 760 pixels on the canvas.
constexpr double kScale = 4.0;   // canvas pixels a millimetre
constexpr double kGutter = 90.0; // room left of the page for band captions
constexpr double kGap = 4.0;     // pixels between bands
constexpr double kGrid = 0.5;    // mm

// Rounds to the nearest 0.5 mm: 12.3 becomes 12.5 and 12.2 becomes 12.0.
double snap(double mm) { return std::round(mm / kGrid) * kGrid; }

// Height in millimetres for a newly inserted band; both data band types start at 6.5 and unlisted
// types at 7.
double defaultHeight(BandType t)
{
    switch (t) {
    case BandType::ReportTitle: return 15;
    case BandType::PageHeader: return 10;
    case BandType::Summary: return 10;
    case BandType::PageFooter: return 8;
    case BandType::MasterData:
    case BandType::DetailData: return 6.5;
    default: return 7;
    }
}

// Tree label: the type caption, then the object's name, or failing that the first 24 characters of
// its text.
QString objectSummary(const ReportObject& o)
{
    QString s = objectTypeCaption(o.type);
    if (!o.name.isEmpty()) s += ' ' + o.name;
    else if (!o.text.isEmpty()) s += ' ' + o.text.left(24);
    return s;
}

// The band name is appended only when it differs from the caption, which insertBand uses as the
// default name.
QString bandSummary(const ReportBand& b)
{
    QString s = bandTypeCaption(b.type);
    if (!b.name.isEmpty() && b.name != s) s += ' ' + b.name;
    if (!b.dataset.isEmpty()) s += QStringLiteral(" (%1)").arg(b.dataset);
    return s;
}

const QStringList kHAlign = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
const QStringList kVAlign = {QStringLiteral("上"), QStringLiteral("中"), QStringLiteral("下")};
const QStringList kFrames = {QStringLiteral("无"), QStringLiteral("四周"), QStringLiteral("上下"), QStringLiteral("下")};
// Lines up index by index with kFrames, so combo index 2 maps to top plus bottom lines.
const int kFrameBits[] = {0, FrameAll, FrameTop | FrameBottom, FrameBottom};
const QStringList kBarcodes = {QStringLiteral("Code 128"), QStringLiteral("EAN-13"), QStringLiteral("二维码")};
const QStringList kCharts = {QStringLiteral("柱状图"), QStringLiteral("折线图"), QStringLiteral("饼图")};

// An object on the canvas: drag to move, drag the bottom-right corner to resize.
class ObjectItem : public QGraphicsRectItem {
public:
    // Width and height are at least 0.5 mm, so a horizontal line of zero height still gets a
    // 2-pixel-high item. The position is relative to the parent band item.
    ObjectItem(TfrmReportDesigner* d, int band, int object, const ReportObject& o, QGraphicsItem* parent)
        : QGraphicsRectItem(0, 0, std::max(o.geometry.width(), 0.5) * kScale, std::max(o.geometry.height(), 0.5) * kScale, parent),
          m_d(d), m_band(band), m_object(object), m_o(o)
    {
        setPos(o.geometry.topLeft() * kScale);
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        setCursor(Qt::SizeAllCursor);
        if (o.type == ObjectType::Barcode) {
            QString ignored;
            // A barcode is previewed with a fixed sample value, not the object's text, and EAN-13
            // gets its own sample. Render errors are ignored; a null image falls back to the grey
            // placeholder in paint.
            m_sample = Barcode::render(o.barcode, o.barcode == BarcodeKind::Ean13 ? QStringLiteral("690123456789") : QStringLiteral("QARVO"), o.showText, &ignored);
        } else if (o.type == ObjectType::Picture) {
            // A picture that fails to decode leaves m_sample null and is drawn as a placeholder.
            m_sample = QImage::fromData(o.picture);
        }
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF r = rect();
        p->save();
        switch (m_o.type) {
        case ObjectType::Text: {
            if (m_o.fill.isValid()) p->fillRect(r, m_o.fill);
            QFont f = ReportPainter::qfont(m_o.font);
            // Points become pixels as points × 25.4 / 72 millimetres times kScale: 10 pt is about
            // 3.53 mm, which rounds to 14 pixels. The size is never below one pixel.
            f.setPixelSize(std::max(1, int(std::round(m_o.font.size * 25.4 / 72.0 * kScale))));
            p->setFont(f);
            p->setPen(m_o.color);
            int flags = int(m_o.align);
            if (m_o.wordWrap) flags |= Qt::TextWordWrap;
            p->drawText(r.adjusted(2, 0, -2, 0), flags, m_o.text);
            QPen frame(m_o.color);
            // Line widths are in millimetres; anything thinner than one canvas pixel is drawn one
            // pixel wide.
            frame.setWidthF(std::max(1.0, m_o.lineWidth * kScale));
            p->setPen(frame);
            if (m_o.frame & FrameLeft) p->drawLine(r.topLeft(), r.bottomLeft());
            if (m_o.frame & FrameTop) p->drawLine(r.topLeft(), r.topRight());
            if (m_o.frame & FrameRight) p->drawLine(r.topRight(), r.bottomRight());
            if (m_o.frame & FrameBottom) p->drawLine(r.bottomLeft(), r.bottomRight());
            break;
        }
        case ObjectType::Line:
            p->setPen(QPen(m_o.color, std::max(1.0, m_o.lineWidth * kScale)));
            // A line runs from the item origin to (width, height) in pixels, so zero height draws
            // a horizontal line.
            p->drawLine(QPointF(0, 0), QPointF(m_o.geometry.width() * kScale, m_o.geometry.height() * kScale));
            break;
        case ObjectType::Rect:
            p->setPen(QPen(m_o.color, std::max(1.0, m_o.lineWidth * kScale)));
            p->setBrush(m_o.fill.isValid() ? QBrush(m_o.fill) : Qt::NoBrush);
            p->drawRect(r);
            break;
        case ObjectType::Picture:
        case ObjectType::Barcode:
            if (!m_sample.isNull()) {
                QSizeF s = m_sample.size();
                // QR codes always keep their aspect ratio, pictures only when keepAspect is set.
                // The scaled image is anchored at the top-left, not centred.
                s.scale(r.size(), m_o.keepAspect || m_o.barcode == BarcodeKind::QrCode ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
                p->drawImage(QRectF(r.topLeft(), s), m_sample);
            } else {
                p->fillRect(r, QColor(235, 235, 235));
                p->drawText(r, Qt::AlignCenter, objectTypeCaption(m_o.type));
            }
            break;
        case ObjectType::Chart:
            p->fillRect(r, QColor(245, 248, 255));
            p->setPen(Qt::darkGray);
            p->drawRect(r);
            // kCharts.value gives an empty string for a chart kind outside the three listed.
            p->drawText(r, Qt::AlignCenter, QStringLiteral("%1\n%2").arg(kCharts.value(int(m_o.chart)), m_o.chartValue));
            break;
        }
        // A dotted grey outline marks the bounds, except for lines and for text whose four-sided
        // frame already shows them.
        if (m_o.type != ObjectType::Line && !(m_o.type == ObjectType::Text && m_o.frame == FrameAll)) {
            p->setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
        }
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 90, 220), 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
            // The filled 6×6-pixel square at the bottom-right corner is the resize handle.
            p->fillRect(handle(), QColor(0, 90, 220));
        }
        p->restore();
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        // The proposed position is snapped to the 0.5 mm grid and clamped inside the parent band.
        // For a 30 mm object in a 190 mm band, x stays between 0 and 160 mm. If the object is
        // larger than the band, the upper bound becomes 0.
        if (change == ItemPositionChange && parentItem()) {
            const QRectF band = parentItem()->boundingRect();
            QPointF p = value.toPointF();
            p.setX(std::clamp(snap(p.x() / kScale), 0.0, std::max(0.0, band.width() / kScale - rect().width() / kScale)) * kScale);
            p.setY(std::clamp(snap(p.y() / kScale), 0.0, std::max(0.0, band.height() / kScale - rect().height() / kScale)) * kScale);
            return p;
        }
        // Only becoming selected is reported to the designer; losing selection is not.
        if (change == ItemSelectedHasChanged && value.toBool()) m_d->canvasSelected(m_band, m_object);
        return QGraphicsRectItem::itemChange(change, value);
    }
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        // A press within 3 pixels of the handle on an already selected item starts a resize
        // instead of a move.
        m_resizing = isSelected() && handle().adjusted(-3, -3, 3, 3).contains(e->pos());
        QGraphicsRectItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override
    {
        if (!m_resizing) {
            QGraphicsRectItem::mouseMoveEvent(e);
            return;
        }
        // The mouse position in item coordinates is the new size, snapped and at least 0.5 mm.
        // Lines keep their height, so they can only change length. prepareGeometryChange must come
        // before setRect so the scene can update its index.
        const double w = std::max(kGrid, snap(e->pos().x() / kScale));
        const double h = m_o.type == ObjectType::Line ? m_o.geometry.height() : std::max(kGrid, snap(e->pos().y() / kScale));
        prepareGeometryChange();
        setRect(0, 0, w * kScale, std::max(h, 0.5) * kScale);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override
    {
        QGraphicsRectItem::mouseReleaseEvent(e);
        // Release converts position and size back to millimetres. The designer is told only when
        // they differ from the stored geometry, so a plain click does not mark the template
        // modified.
        const double h = m_o.type == ObjectType::Line ? m_o.geometry.height() : rect().height() / kScale;
        const QRectF mm(pos().x() / kScale, pos().y() / kScale, rect().width() / kScale, h);
        m_resizing = false;
        if (mm != m_o.geometry) m_d->canvasMoved(m_band, m_object, mm);
    }

private:
    QRectF handle() const { return QRectF(rect().bottomRight() - QPointF(6, 6), QSizeF(6, 6)); }
    TfrmReportDesigner* m_d;
    int m_band, m_object;
    ReportObject m_o;
    QImage m_sample;
    bool m_resizing = false;
};

class BandItem : public QGraphicsRectItem {
public:
    // The band spans the printable width and is at least 1 mm high.
    BandItem(TfrmReportDesigner* d, int band, const ReportBand& b, double width)
        : QGraphicsRectItem(0, 0, width, std::max(b.height, 1.0) * kScale), m_d(d), m_band(band), m_b(b)
    {
        setFlags(ItemIsSelectable);
        setBrush(Qt::white);
        setPen(QPen(QColor(120, 150, 200), 0, Qt::DashLine));
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override
    {
        // The selected flag is removed from the option so the base class draws no outline of its
        // own; a solid frame is drawn below instead.
        QStyleOptionGraphicsItem plain(*o);
        plain.state &= ~QStyle::State_Selected;
        QGraphicsRectItem::paint(p, &plain, w);
        p->setPen(isSelected() ? QColor(0, 90, 220) : QColor(90, 110, 150));
        QFont f = p->font();
        f.setPixelSize(11);
        p->setFont(f);
        // The caption sits in the gutter at negative x, left of the band; boundingRect is widened
        // by kGutter so that area is repainted.
        p->drawText(QRectF(-kGutter, 0, kGutter - 6, std::max(rect().height(), 14.0)), Qt::AlignRight | Qt::AlignTop,
                    bandSummary(m_b));
        if (m_b.autoColumns) {
            p->setPen(QColor(150, 150, 150));
            p->drawText(rect(), Qt::AlignCenter, QStringLiteral("（按表格可见列自动生成）"));
        }
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 90, 220), 0));
            p->setBrush(Qt::NoBrush);
            p->drawRect(rect());
        }
    }
    QRectF boundingRect() const override { return QGraphicsRectItem::boundingRect().adjusted(-kGutter, 0, 0, 0); }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        // A band selection is reported with object index -1.
        if (change == ItemSelectedHasChanged && value.toBool()) m_d->canvasSelected(m_band, -1);
        return QGraphicsRectItem::itemChange(change, value);
    }

private:
    TfrmReportDesigner* m_d;
    int m_band;
    ReportBand m_b;
};

} // namespace

// One row of the property table. get reads the current value; set writes into m_tpl through
// pointers captured when the list was built.
struct TfrmReportDesigner::Property {
    enum Kind { Text, Number, Bool, Choice };
    QString caption;
    Kind kind = Text;
    QStringList choices;
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> set;
};

TfrmReportDesigner::TfrmReportDesigner(const ReportTemplate& tpl, const ReportData& data, const QString& title, QWidget* parent)
    : QDialog(parent), m_tpl(tpl), m_data(data)
{
    setWindowTitle(QStringLiteral("报表设计 - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 800);
    // With the window's data at hand the automatic columns become real ones that can be moved.
    if (!m_data.master.fields.isEmpty()) m_tpl = ReportEngine::expandAutoColumns(m_tpl, m_data);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("保存"), this, &TfrmReportDesigner::save);
    // The full preview dialog opens only if it prepared successfully.
    bar->addAction(QStringLiteral("预览"), this, [this] {
        TfrmPreview preview(m_tpl, m_data, windowTitle(), this);
        if (preview.isPrepared()) preview.exec();
    });
    bar->addAction(QStringLiteral("页面设置"), this, &TfrmReportDesigner::editPage);
    bar->addSeparator();
    auto* bandMenu = new QMenu(this);
    // One menu entry per band type, from the first up to PageFooter, in enum order.
    for (int t = 0; t <= int(BandType::PageFooter); ++t)
        bandMenu->addAction(bandTypeCaption(BandType(t)), this, [this, t] { insertBand(BandType(t)); });
    auto* bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("插入带区"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addAction(QStringLiteral("上移"), this, [this] { moveBand(-1); });
    bar->addAction(QStringLiteral("下移"), this, [this] { moveBand(1); });
    bar->addSeparator();
    // One toolbar action per object type, from the first up to Chart.
    for (int t = 0; t <= int(ObjectType::Chart); ++t)
        bar->addAction(objectTypeCaption(ObjectType(t)), this, [this, t] { insertObject(ObjectType(t)); });
    bar->addAction(QStringLiteral("删除"), this, &TfrmReportDesigner::deleteSelection);
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &TfrmReportDesigner::reject);

    m_tree = new QTreeWidget(this);
    m_tree->setHeaderLabel(QStringLiteral("带区与对象"));
    m_fields = new QTreeWidget(this);
    m_fields->setHeaderLabel(QStringLiteral("字段与表头值（双击插入）"));
    auto* left = new QSplitter(Qt::Vertical, this);
    left->addWidget(m_tree);
    left->addWidget(m_fields);

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setBackgroundBrush(QColor(225, 228, 232));
    m_preview = new QLabel(this);
    m_preview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* previewScroll = new QScrollArea(this);
    previewScroll->setWidget(m_preview);
    previewScroll->setWidgetResizable(true);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(m_view, QStringLiteral("设计"));
    m_tabs->addTab(previewScroll, QStringLiteral("预览"));
    // The preview renders when its tab becomes current; changed() keeps it updated while the tab
    // stays current.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) refreshPreview();
    });

    m_props = new QTableWidget(0, 2, this);
    m_props->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    m_props->horizontalHeader()->setStretchLastSection(true);
    m_props->verticalHeader()->hide();

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(m_tabs);
    split->addWidget(m_props);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 700, 270});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);

    // Tree items carry the band index in UserRole and the object index, -1 for a band, in UserRole
    // + 1. Changes made during a rebuild are ignored through m_syncing.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_syncing || !item) return;
        select(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt());
    });
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString name = item->data(0, Qt::UserRole).toString();
        // Group headers store no name, so double-clicking them inserts nothing.
        if (!name.isEmpty()) insertField(name);
    });

    rebuildFields();
    rebuildScene();
    rebuildTree();
    if (!m_tpl.bands.isEmpty()) select(0, -1);
}

// Null when m_band is -1 or past the end, for example after the last band is deleted.
ReportBand* TfrmReportDesigner::band() { return m_band >= 0 && m_band < m_tpl.bands.size() ? &m_tpl.bands[m_band] : nullptr; }

ReportObject* TfrmReportDesigner::object()
{
    ReportBand* b = band();
    return b && m_object >= 0 && m_object < b->objects.size() ? &b->objects[m_object] : nullptr;
}

void TfrmReportDesigner::rebuildScene()
{
    m_syncing = true;
    m_scene->clear();
    const QSizeF page = m_tpl.page.sizeMM();
    // The band width is the paper width minus the side margins, never under 10 mm, in canvas
    // pixels.
    const double width = std::max(10.0, page.width() - m_tpl.page.marginLeft - m_tpl.page.marginRight) * kScale;
    double y = 0;
    for (int b = 0; b < m_tpl.bands.size(); ++b) {
        const ReportBand& band = m_tpl.bands[b];
        auto* item = new BandItem(this, b, band, width);
        item->setPos(0, y);
        m_scene->addItem(item);
        for (int o = 0; o < band.objects.size(); ++o) {
            auto* obj = new ObjectItem(this, b, o, band.objects[o], item);
            // Selection is restored from m_band and m_object; m_syncing keeps the items' selection
            // notices from calling canvasSelected.
            if (b == m_band && o == m_object) obj->setSelected(true);
        }
        if (b == m_band && m_object < 0) item->setSelected(true);
        // Bands stack with a 4-pixel gap. A 15 mm title band followed by a 10 mm header puts the
        // header at y = 64.
        y += item->rect().height() + kGap;
    }
    // The scene rect adds the caption gutter on the left and a small margin on every side.
    m_scene->setSceneRect(QRectF(-kGutter - 10, -10, width + kGutter + 30, y + 30));
    m_syncing = false;
}

void TfrmReportDesigner::rebuildTree()
{
    m_syncing = true;
    m_tree->clear();
    QTreeWidgetItem* current = nullptr;
    for (int b = 0; b < m_tpl.bands.size(); ++b) {
        auto* bi = new QTreeWidgetItem(m_tree, {bandSummary(m_tpl.bands[b])});
        bi->setData(0, Qt::UserRole, b);
        bi->setData(0, Qt::UserRole + 1, -1);
        if (b == m_band && m_object < 0) current = bi;
        for (int o = 0; o < m_tpl.bands[b].objects.size(); ++o) {
            auto* oi = new QTreeWidgetItem(bi, {objectSummary(m_tpl.bands[b].objects[o])});
            oi->setData(0, Qt::UserRole, b);
            oi->setData(0, Qt::UserRole + 1, o);
            if (b == m_band && o == m_object) current = oi;
        }
    }
    m_tree->expandAll();
    // setCurrentItem runs while m_syncing is set, so the currentItemChanged handler does not call
    // select again.
    if (current) m_tree->setCurrentItem(current);
    m_syncing = false;
}

void TfrmReportDesigner::rebuildFields()
{
    m_fields->clear();
    auto addSet = [&](const QString& caption, const QStringList& names) {
        auto* top = new QTreeWidgetItem(m_fields, {caption});
        for (const QString& n : names) {
            auto* item = new QTreeWidgetItem(top, {n});
            item->setData(0, Qt::UserRole, n);
        }
    };
    auto fieldNames = [](const ReportDataset& ds, bool qualify) {
        QStringList out;
        for (const ReportField& f : ds.fields) {
            // Detail fields are qualified with their dataset name, such as "Items.Qty"; master
            // fields stay bare.
            const QString n = qualify ? ds.name + '.' + f.name : f.name;
            out << n;
        }
        return out;
    };
    addSet(QStringLiteral("数据 %1").arg(m_data.master.name), fieldNames(m_data.master, false));
    for (const ReportDataset& ds : m_data.details) addSet(QStringLiteral("数据 %1").arg(ds.name), fieldNames(ds, true));
    QStringList titles;
    for (const auto& [name, value] : m_data.titleValues) titles << name;
    addSet(QStringLiteral("表头值"), titles);
    addSet(QStringLiteral("变量"), {"TITLE", "TITLEVALUES", "TITLELINES", "FOOTVALUES", "PAGE", "PAGES", "DATE", "TIME", "LINE"});
    QStringList sums;
    for (const ReportField& f : m_data.master.fields)
        if (f.isNumeric()) sums << QStringLiteral("SUM([%1])").arg(f.name);
    sums << "COUNT()";
    addSet(QStringLiteral("合计"), sums);
    m_fields->expandAll();
}

// Builds a fresh list on every call from the current selection. A band gets name, height and
// type-specific options; an object gets geometry and type-specific options. The setters write
// through raw pointers into m_tpl, valid only until bands or objects are inserted, removed or
// moved. property, propertyCaptions and setProperty each build a new list.
QList<TfrmReportDesigner::Property> TfrmReportDesigner::properties() const
{
    auto* self = const_cast<TfrmReportDesigner*>(this);
    QList<Property> out;
    ReportBand* b = self->band();
    if (!b) return out;
    ReportObject* o = self->object();
    auto num = [&](const QString& c, std::function<double()> get, std::function<void(double)> set) {
        out << Property{c, Property::Number, {}, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toDouble()); }};
    };
    auto text = [&](const QString& c, QString* field) {
        out << Property{c, Property::Text, {}, [field] { return QVariant(*field); }, [field](const QVariant& v) { *field = v.toString(); }};
    };
    auto flag = [&](const QString& c, bool* field) {
        out << Property{c, Property::Bool, {}, [field] { return QVariant(*field); }, [field](const QVariant& v) { *field = v.toBool(); }};
    };
    auto choice = [&](const QString& c, const QStringList& choices, std::function<int()> get, std::function<void(int)> set) {
        out << Property{c, Property::Choice, choices, [get] { return QVariant(get()); }, [set](const QVariant& v) { set(v.toInt()); }};
    };

    if (!o) {
        text(QStringLiteral("名称"), &b->name);
        // Band height never drops below 1 mm.
        num(QStringLiteral("高度"), [b] { return b->height; }, [b](double v) { b->height = std::max(1.0, v); });
        if (b->type == BandType::MasterData || b->type == BandType::DetailData) {
            text(QStringLiteral("数据集"), &b->dataset);
            flag(QStringLiteral("自动伸展"), &b->stretch);
        }
        if (b->type == BandType::DetailData) {
            text(QStringLiteral("主表字段"), &b->masterKey);
            text(QStringLiteral("明细字段"), &b->detailKey);
        }
        if (b->type == BandType::GroupHeader) text(QStringLiteral("分组条件"), &b->condition);
        if (b->type == BandType::ColumnHeader || b->type == BandType::DetailHeader) flag(QStringLiteral("换页重复"), &b->reprint);
        if (b->type == BandType::ColumnHeader || b->type == BandType::MasterData || b->type == BandType::MasterFooter)
            flag(QStringLiteral("自动列"), &b->autoColumns);
        if (b->type == BandType::PageHeader || b->type == BandType::PageFooter) flag(QStringLiteral("首页打印"), &b->onFirstPage);
        return out;
    }

    text(QStringLiteral("名称"), &o->name);
    if (o->type == ObjectType::Text || o->type == ObjectType::Barcode || o->type == ObjectType::Chart)
        text(o->type == ObjectType::Text ? QStringLiteral("文本") : o->type == ObjectType::Barcode ? QStringLiteral("条码内容")
                                                                                                 : QStringLiteral("标题"),
             &o->text);
    // Negative coordinates and sizes clamp to 0; moveLeft and moveTop keep the size.
    num(QStringLiteral("左"), [o] { return o->geometry.x(); }, [o](double v) { o->geometry.moveLeft(std::max(0.0, v)); });
    num(QStringLiteral("上"), [o] { return o->geometry.y(); }, [o](double v) { o->geometry.moveTop(std::max(0.0, v)); });
    num(QStringLiteral("宽"), [o] { return o->geometry.width(); }, [o](double v) { o->geometry.setWidth(std::max(0.0, v)); });
    num(QStringLiteral("高"), [o] { return o->geometry.height(); }, [o](double v) { o->geometry.setHeight(std::max(0.0, v)); });
    if (o->type == ObjectType::Text) {
        text(QStringLiteral("字体"), &o->font.family);
        // Font size is held between 3 and 96.
        num(QStringLiteral("字号"), [o] { return o->font.size; }, [o](double v) { o->font.size = std::clamp(v, 3.0, 96.0); });
        flag(QStringLiteral("粗体"), &o->font.bold);
        flag(QStringLiteral("斜体"), &o->font.italic);
        flag(QStringLiteral("下划线"), &o->font.underline);
        choice(QStringLiteral("水平对齐"), kHAlign,
               [o] { return o->align & Qt::AlignHCenter ? 1 : (o->align & Qt::AlignRight ? 2 : 0); },
               [o](int i) {
                   const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
                   o->align = (o->align & Qt::AlignVertical_Mask) | h[std::clamp(i, 0, 2)];
               });
        choice(QStringLiteral("垂直对齐"), kVAlign,
               [o] { return o->align & Qt::AlignTop ? 0 : (o->align & Qt::AlignBottom ? 2 : 1); },
               [o](int i) {
                   const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
                   o->align = (o->align & Qt::AlignHorizontal_Mask) | v[std::clamp(i, 0, 2)];
               });
        flag(QStringLiteral("自动换行"), &o->wordWrap);
        text(QStringLiteral("显示格式"), &o->format);
        choice(QStringLiteral("边框"), kFrames,
               [o] {
                   for (int i = 0; i < 4; ++i)
                       if (o->frame == kFrameBits[i]) return i;
                   // A frame combination not in kFrameBits shows as index 1, 四周.
                   return 1;
               },
               [o](int i) { o->frame = kFrameBits[std::clamp(i, 0, 3)]; });
    }
    if (o->type != ObjectType::Picture && o->type != ObjectType::Barcode && o->type != ObjectType::Chart)
        num(QStringLiteral("线宽"), [o] { return o->lineWidth; }, [o](double v) { o->lineWidth = std::clamp(v, 0.05, 5.0); });
    if (o->type == ObjectType::Text || o->type == ObjectType::Line || o->type == ObjectType::Rect)
        out << Property{QStringLiteral("颜色"), Property::Text, {}, [o] { return QVariant(o->color.name()); },
                        [o](const QVariant& v) {
                            // A string that does not parse as a color leaves the old color in
                            // place.
                            const QColor c(v.toString());
                            if (c.isValid()) o->color = c;
                        }};
    if (o->type == ObjectType::Text || o->type == ObjectType::Rect)
        out << Property{QStringLiteral("背景色"), Property::Text, {}, [o] { return QVariant(o->fill.isValid() ? o->fill.name() : QString()); },
                        [o](const QVariant& v) { o->fill = v.toString().isEmpty() ? QColor() : QColor(v.toString()); }};
    if (o->type == ObjectType::Barcode) {
        // Out-of-range indices clamp to the three listed kinds.
        choice(QStringLiteral("条码类型"), kBarcodes, [o] { return int(o->barcode); }, [o](int i) { o->barcode = BarcodeKind(std::clamp(i, 0, 2)); });
        flag(QStringLiteral("显示文字"), &o->showText);
    }
    if (o->type == ObjectType::Chart) {
        choice(QStringLiteral("图表类型"), kCharts, [o] { return int(o->chart); }, [o](int i) { o->chart = ChartKind(std::clamp(i, 0, 2)); });
        text(QStringLiteral("数据集"), &o->chartDataset);
        text(QStringLiteral("标签表达式"), &o->chartLabel);
        text(QStringLiteral("数值表达式"), &o->chartValue);
    }
    if (o->type == ObjectType::Picture) flag(QStringLiteral("保持比例"), &o->keepAspect);
    return out;
}

QStringList TfrmReportDesigner::propertyCaptions() const
{
    QStringList out;
    for (const Property& p : properties()) out << p.caption;
    return out;
}

QVariant TfrmReportDesigner::property(const QString& caption) const
{
    for (const Property& p : properties())
        if (p.caption == caption) return p.get();
    return {};
}

// Looks the property up by caption, writes it, then calls changed(true) to rebuild scene and tree.
// Returns false when the current selection has no property with that caption.
bool TfrmReportDesigner::setProperty(const QString& caption, const QVariant& value)
{
    for (const Property& p : properties())
        if (p.caption == caption) {
            p.set(value);
            changed(true);
            return true;
        }
    return false;
}

// Text properties become editable items handled by the single itemChanged connection. Numbers,
// flags and choices get cell widgets that call setProperty with their caption. Number spin boxes
// allow 0–2000 for every property; the setter then applies its own clamp.
void TfrmReportDesigner::rebuildProperties()
{
    m_syncing = true;
    m_props->setRowCount(0);
    const QList<Property> props = properties();
    m_props->setRowCount(int(props.size()));
    for (int i = 0; i < props.size(); ++i) {
        const Property& p = props[i];
        auto* name = new QTableWidgetItem(p.caption);
        name->setFlags(Qt::ItemIsEnabled);
        m_props->setItem(i, 0, name);
        const QString caption = p.caption;
        switch (p.kind) {
        case Property::Text: {
            auto* item = new QTableWidgetItem(p.get().toString());
            m_props->setItem(i, 1, item);
            break;
        }
        case Property::Number: {
            auto* spin = new QDoubleSpinBox(m_props);
            spin->setRange(0, 2000);
            spin->setDecimals(2);
            spin->setSingleStep(0.5);
            spin->setValue(p.get().toDouble());
            // The value is written when editing finishes, not on every step or keystroke.
            connect(spin, &QDoubleSpinBox::editingFinished, this, [this, caption, spin] { setProperty(caption, spin->value()); });
            m_props->setCellWidget(i, 1, spin);
            break;
        }
        case Property::Bool: {
            auto* check = new QCheckBox(m_props);
            check->setChecked(p.get().toBool());
            connect(check, &QCheckBox::toggled, this, [this, caption](bool on) { setProperty(caption, on); });
            m_props->setCellWidget(i, 1, check);
            break;
        }
        case Property::Choice: {
            auto* combo = new QComboBox(m_props);
            combo->addItems(p.choices);
            combo->setCurrentIndex(p.get().toInt());
            // activated fires only on a user choice, so the setCurrentIndex above does not write
            // back.
            connect(combo, &QComboBox::activated, this, [this, caption](int index) { setProperty(caption, index); });
            m_props->setCellWidget(i, 1, combo);
            break;
        }
        }
    }
    // A picture gets an extra row whose button loads the image file.
    if (object() && object()->type == ObjectType::Picture) {
        const int row = m_props->rowCount();
        m_props->setRowCount(row + 1);
        m_props->setItem(row, 0, new QTableWidgetItem(QStringLiteral("图片")));
        auto* load = new QToolButton(m_props);
        load->setText(QStringLiteral("选择图片..."));
        connect(load, &QToolButton::clicked, this, &TfrmReportDesigner::loadPicture);
        m_props->setCellWidget(row, 1, load);
    }
    // The previous itemChanged connection is dropped so each edit is handled once. The handler
    // finds the property by the caption in column 0 of the edited row.
    disconnect(m_props, &QTableWidget::itemChanged, this, nullptr);
    connect(m_props, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_syncing || item->column() != 1) return;
        const QTableWidgetItem* name = m_props->item(item->row(), 0);
        if (name) setProperty(name->text(), item->text());
    });
    m_syncing = false;
}

// Sets the modified flag. structure true rebuilds scene and tree; an open preview tab is
// re-rendered either way.
void TfrmReportDesigner::changed(bool structure)
{
    m_modified = true;
    if (structure) {
        rebuildScene();
        rebuildTree();
    }
    if (m_tabs->currentIndex() == 1) refreshPreview();
}

// Outside a sync, such as a tree click, the canvas selection is cleared and scene and tree are
// rebuilt for the new indices. During a sync only the property table is refreshed.
void TfrmReportDesigner::select(int band, int object)
{
    m_band = band;
    m_object = object;
    if (!m_syncing) {
        m_syncing = true;
        // m_syncing is raised around the clear so the items' selection notices do not reach
        // canvasSelected.
        m_scene->clearSelection();
        m_syncing = false;
        rebuildScene();
        rebuildTree();
    }
    rebuildProperties();
}

// Updates the indices, tree and table but not the scene, which already shows the click. Calls made
// while a view rebuilds are ignored.
void TfrmReportDesigner::canvasSelected(int band, int object)
{
    if (m_syncing) return;
    m_band = band;
    m_object = object;
    rebuildTree();
    rebuildProperties();
}

void TfrmReportDesigner::canvasMoved(int band, int object, const QRectF& mm)
{
    // The scene is rebuilt later, not inside the item's own mouse handler.
    QMetaObject::invokeMethod(this, [this, band, object, mm] { setObjectGeometry(band, object, mm); }, Qt::QueuedConnection);
}

void TfrmReportDesigner::setObjectGeometry(int band, int object, const QRectF& mm)
{
    // The indices may be stale when the queued call runs, so out-of-range ones are dropped.
    if (band < 0 || band >= m_tpl.bands.size() || object < 0 || object >= m_tpl.bands[band].objects.size()) return;
    m_tpl.bands[band].objects[object].geometry = mm;
    m_band = band;
    m_object = object;
    changed(true);
    rebuildProperties();
}

void TfrmReportDesigner::insertBand(BandType type)
{
    ReportBand b;
    b.type = type;
    b.name = bandTypeCaption(type);
    b.height = defaultHeight(type);
    int at = int(m_tpl.bands.size());
    // With a band selected, the new band goes right after it. Otherwise it goes before the first
    // band of a higher type value, or at the end: with types 0, 2, 5 present, type 3 lands at
    // index 2.
    if (m_band >= 0) {
        at = m_band + 1;
    } else {
        for (int i = 0; i < m_tpl.bands.size(); ++i)
            if (int(m_tpl.bands[i].type) > int(type)) {
                at = i;
                break;
            }
    }
    m_tpl.bands.insert(at, b);
    m_band = at;
    m_object = -1;
    changed(true);
    rebuildProperties();
}

void TfrmReportDesigner::insertObject(ObjectType type)
{
    ReportBand* b = band();
    if (!b) {
        Prompt::hint(QStringLiteral("请先选择一个带区!"));
        return;
    }
    ReportObject o;
    o.type = type;
    double x = 0;
    // The new object is placed right of the rightmost existing object if it still fits the
    // printable width; otherwise it starts at the left edge.
    for (const ReportObject& other : b->objects) x = std::max(x, other.geometry.right());
    const double width = m_tpl.page.sizeMM().width() - m_tpl.page.marginLeft - m_tpl.page.marginRight;
    switch (type) {
    // Default heights are capped at the band's height.
    case ObjectType::Text: o.geometry = QRectF(0, 0, 30, std::min(6.0, b->height)); o.text = QStringLiteral("文本"); break;
    case ObjectType::Line: o.geometry = QRectF(0, 0, 50, 0); break;
    case ObjectType::Rect: o.geometry = QRectF(0, 0, 30, std::min(10.0, b->height)); break;
    case ObjectType::Picture: o.geometry = QRectF(0, 0, 30, std::min(20.0, b->height)); break;
    case ObjectType::Barcode: o.geometry = QRectF(0, 0, 40, std::min(15.0, b->height)); o.text = QStringLiteral("[FBarCode]"); break;
    case ObjectType::Chart:
        o.geometry = QRectF(0, 0, 100, std::min(60.0, b->height));
        // A chart takes the first master field as its label and the last numeric master field as
        // its value.
        o.chartLabel = m_data.master.fields.isEmpty() ? QString() : m_data.master.fields.first().name;
        for (const ReportField& f : m_data.master.fields)
            if (f.isNumeric()) o.chartValue = f.name;
        break;
    }
    if (x + o.geometry.width() <= width) o.geometry.moveLeft(x);
    b->objects << o;
    // The new object becomes the selection.
    m_object = int(b->objects.size()) - 1;
    changed(true);
    rebuildProperties();
}

void TfrmReportDesigner::insertField(const QString& name)
{
    const QString ref = '[' + name + ']';
    // A selected text or barcode object gets the reference appended to its text. Otherwise a new
    // text object named after the field holds just the reference, so double-clicking "Qty" gives
    // text "[Qty]".
    if (ReportObject* o = object(); o && (o->type == ObjectType::Text || o->type == ObjectType::Barcode)) {
        o->text += ref;
        changed(true);
        rebuildProperties();
        return;
    }
    insertObject(ObjectType::Text);
    // If no band was selected, insertObject only showed a hint, object() stays null and nothing
    // more happens.
    if (ReportObject* o = object()) {
        o->text = ref;
        o->name = name;
        changed(true);
        rebuildProperties();
    }
}

void TfrmReportDesigner::deleteSelection()
{
    ReportBand* b = band();
    if (!b) return;
    // Objects are removed without asking; a band is removed only after confirmation.
    if (object()) {
        b->objects.removeAt(m_object);
        m_object = -1;
    } else {
        if (!Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除带区“%1”?").arg(bandSummary(*b)), Prompt::Question)) return;
        m_tpl.bands.removeAt(m_band);
        // Selection moves to the band now at that index, or the previous band if the last was
        // removed; with no bands left it becomes -1.
        m_band = std::min(m_band, int(m_tpl.bands.size()) - 1);
    }
    changed(true);
    rebuildProperties();
}

void TfrmReportDesigner::moveBand(int delta)
{
    const int to = m_band + delta;
    // Swaps the band with its neighbour; moves past either end are ignored.
    if (m_band < 0 || to < 0 || to >= m_tpl.bands.size()) return;
    m_tpl.bands.swapItemsAt(m_band, to);
    m_band = to;
    m_object = -1;
    changed(true);
    rebuildProperties();
}

void TfrmReportDesigner::save()
{
    // Nothing is written when onSave is empty, yet the modified flag is cleared either way.
    if (onSave) onSave(m_tpl);
    m_modified = false;
}

bool TfrmReportDesigner::refreshPreview()
{
    QString error;
    // Runs the engine on the current template and data and shows only the first page.
    const auto prepared = ReportEngine::prepare(m_tpl, m_data, &error);
    // A failed prepare or zero pages clears the image, shows the error text and returns false.
    if (!prepared || prepared->pages.isEmpty()) {
        m_previewImage = QImage();
        m_preview->setPixmap(QPixmap());
        m_preview->setText(error);
        return false;
    }
    m_previewImage = ReportPainter::renderPage(*prepared, 0, 96);
    m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
    return true;
}

QImage TfrmReportDesigner::previewImage() const { return m_previewImage; }

void TfrmReportDesigner::editPage()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    auto* form = new QFormLayout(&dialog);
    auto spin = [&](double value, double max, int decimals) {
        auto* s = new QDoubleSpinBox(&dialog);
        s->setRange(0, max);
        s->setDecimals(decimals);
        s->setValue(value);
        return s;
    };
    // Paper size is shown in millimetres with one decimal and stored times ten, rounded: 210.0
    // becomes 2100. Margins are stored as entered.
    auto* width = spin(m_tpl.page.paperWidth / 10.0, 2000, 1);
    auto* height = spin(m_tpl.page.paperHeight / 10.0, 5000, 1);
    auto* orientation = new QComboBox(&dialog);
    orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    orientation->setCurrentIndex(m_tpl.page.landscape ? 1 : 0);
    auto* left = spin(m_tpl.page.marginLeft, 200, 1);
    auto* top = spin(m_tpl.page.marginTop, 200, 1);
    auto* right = spin(m_tpl.page.marginRight, 200, 1);
    auto* bottom = spin(m_tpl.page.marginBottom, 200, 1);
    auto* bin = new QDoubleSpinBox(&dialog);
    bin->setDecimals(0);
    bin->setRange(0, 99);
    bin->setValue(m_tpl.page.bin);
    form->addRow(QStringLiteral("纸宽(毫米)："), width);
    form->addRow(QStringLiteral("纸高(毫米)："), height);
    form->addRow(QStringLiteral("方向："), orientation);
    form->addRow(QStringLiteral("左边距："), left);
    form->addRow(QStringLiteral("上边距："), top);
    form->addRow(QStringLiteral("右边距："), right);
    form->addRow(QStringLiteral("下边距："), bottom);
    form->addRow(QStringLiteral("纸盒："), bin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    // A zero width or height is refused after the dialog closes and the page stays unchanged.
    if (width->value() <= 0 || height->value() <= 0) {
        Prompt::hint(QStringLiteral("纸张大小必须大于零!"));
        return;
    }
    m_tpl.page.paperWidth = qRound(width->value() * 10);
    m_tpl.page.paperHeight = qRound(height->value() * 10);
    m_tpl.page.landscape = orientation->currentIndex() == 1;
    m_tpl.page.marginLeft = left->value();
    m_tpl.page.marginTop = top->value();
    m_tpl.page.marginRight = right->value();
    m_tpl.page.marginBottom = bottom->value();
    m_tpl.page.bin = int(bin->value());
    changed(true);
}

void TfrmReportDesigner::loadPicture()
{
    ReportObject* o = object();
    if (!o) return;
    const QString path = FileDialogs::openFile(this, QStringLiteral("选择图片"),
                                              QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
    if (path.isEmpty()) return;
    QFile f(path);
    // peek reads the whole file without moving the position, so readAll below still gets every
    // byte. Data that does not decode as an image is refused.
    if (!f.open(QIODevice::ReadOnly) || QImage::fromData(f.peek(f.size())).isNull()) {
        Prompt::info(QStringLiteral("无法读取图片“%1”!").arg(path));
        return;
    }
    o->picture = f.readAll();
    changed(true);
}

void TfrmReportDesigner::reject()
{
    // With unsaved changes the user is offered a save; the dialog closes whichever answer is
    // given.
    if (m_modified && Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("报表已修改，是否保存?"), Prompt::Question)) save();
    QDialog::reject();
}
