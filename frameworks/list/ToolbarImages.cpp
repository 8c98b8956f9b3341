/*
 * Draws the toolbar icons in code and sets up the window toolbars. ToolbarImage paints an index
 * once at two scales, keeps the resulting QIcon in a function-local cache keyed by index and
 * returns the cached icon on later calls; an index without a drawing gets a grey dot.
 * FillWindowToolbar adds the given actions as named tool buttons and hangs a new drop-down menu on
 * the expand action.
 */
#include "frameworks/list/ToolbarImages.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Coordinates are in a 24×24 box; ToolbarImage scales the painter so the same numbers fill the
// 48-pixel copy.
void paint(QPainter& p, int index)
{
    const QColor green(46, 160, 67), red(214, 57, 57), blue(41, 110, 204), grey(90, 98, 110), orange(230, 140, 30),
        teal(20, 150, 160), purple(130, 80, 190);
    QPen pen(grey, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // stroke also clears the brush, so a shape drawn after it is outlined, not filled with the
    // previous colour.
    auto stroke = [&](const QColor& c, qreal w = 2.2) {
        pen.setColor(c);
        pen.setWidthF(w);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    };
    // arrowHead leaves the pen off, so cases that draw lines after it call stroke first.
    auto arrowHead = [&](QPointF tip, QPointF a, QPointF b, const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({tip, a, b}));
    };
    switch (index) {
    case 0: // add
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        stroke(Qt::white, 3);
        p.drawLine(QPointF(12, 7), QPointF(12, 17));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        break;
    case 1: // save
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 6));
        p.drawRect(QRectF(6, 13, 12, 8));
        break;
    case 3: { // undo
        stroke(orange, 2.6);
        QPainterPath path(QPointF(7, 10));
        path.cubicTo(QPointF(12, 5), QPointF(21, 8), QPointF(19, 16));
        p.drawPath(path);
        arrowHead(QPointF(3, 11), QPointF(10, 5), QPointF(10, 14), orange);
        break;
    }
    case 4: // print
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        p.setBrush(Qt::white);
        p.setPen(QPen(grey, 1.2));
        p.drawRect(QRectF(6, 3, 12, 7));
        p.drawRect(QRectF(6, 14, 12, 7));
        break;
    case 5: // close
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        stroke(Qt::white, 2.6);
        // Qt arc angles are in sixteenths of a degree: starting at 120° and sweeping 300° ends at
        // 60°, leaving a 60° gap at the top where the vertical stroke stands.
        p.drawArc(QRectF(7, 7, 10, 10), 120 * 16, 300 * 16);
        p.drawLine(QPointF(12, 5), QPointF(12, 12));
        break;
    case 7: // expand
        p.setPen(Qt::NoPen);
        p.setBrush(purple);
        // i % 2 picks the column and i / 2 the row: i = 0..3 gives corners (3,3), (13,3), (3,13),
        // (13,13), a 2×2 grid of 8-unit squares.
        for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(3 + (i % 2) * 10, 3 + (i / 2) * 10, 8, 8), 2, 2);
        break;
    case 8: // delete
        stroke(red, 3.2);
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case 9: // delete line
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        stroke(Qt::white, 3);
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        break;
    case 11: // prior
        arrowHead(QPointF(4, 12), QPointF(18, 4), QPointF(18, 20), blue);
        break;
    case 13: // next
        arrowHead(QPointF(20, 12), QPointF(6, 4), QPointF(6, 20), blue);
        break;
    case 12: // export to a spreadsheet
        p.setPen(QPen(green, 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 14, 18));
        // y runs 8, 12, 16, 20: four row lines under the top edge.
        for (int y = 8; y < 21; y += 4) p.drawLine(QPointF(3, y), QPointF(17, y));
        p.drawLine(QPointF(10, 3), QPointF(10, 21));
        stroke(green, 2.6);
        p.drawLine(QPointF(13, 14), QPointF(20, 14));
        arrowHead(QPointF(23, 14), QPointF(18, 10), QPointF(18, 18), green);
        break;
    case 16: // audit
        stroke(green, 3.4);
        p.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
        break;
    case 17: { // refresh
        stroke(teal, 2.6);
        // Starting at 30° and sweeping 270° leaves a 90° gap on the right side; the arrowhead sits
        // at the upper right.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 270 * 16);
        arrowHead(QPointF(21, 4), QPointF(21, 12), QPointF(13, 8), teal);
        break;
    }
    case 18: // query
        stroke(blue, 2.6);
        p.drawEllipse(QRectF(3, 3, 13, 13));
        stroke(grey, 3.4);
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
        break;
    case 19: { // edit
        p.setPen(Qt::NoPen);
        p.setBrush(orange);
        QPolygonF pencil({QPointF(15, 3), QPointF(21, 9), QPointF(9, 21), QPointF(3, 21), QPointF(3, 15)});
        p.drawPolygon(pencil);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(3, 21), QPointF(3, 17), QPointF(7, 21)}));
        break;
    }
    default:
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawEllipse(QRectF(6, 6, 12, 12));
    }
}

} // namespace

QIcon ToolbarImage(int index)
{
    // Painted once per index for the life of the process; later calls copy the cached icon.
    static QHash<int, QIcon> cache;
    auto it = cache.constFind(index);
    if (it != cache.constEnd()) return *it;
    QIcon icon;
    // A 24- and a 48-pixel copy, so the icon can pick the sharper one on high-density screens.
    for (int scale : {1, 2}) {
        QPixmap pm(24 * scale, 24 * scale);
        // A new pixmap holds undefined pixels, so it is cleared to transparent before painting.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        paint(p, index);
        // Painting is finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    cache.insert(index, icon);
    return icon;
}

QMenu* FillWindowToolbar(QToolBar* bar, const QList<QPair<const char*, QAction*>>& buttons, const QSize& buttonSize,
                         QAction* expand, QWidget* owner)
{
    bar->setIconSize(QSize(20, 20));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    for (const auto& [name, a] : buttons) {
        bar->addAction(a);
        QWidget* w = bar->widgetForAction(a);
        // addAction made a button for the action; naming it lets code and style sheets find it by
        // the given name.
        w->setObjectName(QString::fromLatin1(name));
        w->setMinimumSize(buttonSize);
    }
    // The menu is parented to the window, not the toolbar.
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("pm_Expand"));
    expand->setMenu(menu);
    // InstantPopup opens the menu on any click instead of triggering the action; the cast skips
    // this when the widget is not a tool button.
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(expand))) b->setPopupMode(QToolButton::InstantPopup);
    return menu;
}
