/*
 * Paints the start-up banner inside r: a rounded blue gradient frame, a translucent car outline
 * with two wheels, then the title and subtitle centred in fixed bands.
 */
#include "frameworks/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void Artwork::paintBanner(QPainter& p, const QRect& r, const QString& title, const QString& subtitle)
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(18, 78, 140));
    g.setColorAt(1, QColor(40, 150, 200));
    QPainterPath frame;
    // The half-pixel inset keeps the antialiased edge of the rounded frame inside r.
    frame.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(frame, g);

    // A stylised car silhouette as the emblem.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    // The car is 140 wide, so starting 70 left of r's centre centres it horizontally.
    const QPointF o(r.left() + r.width() * 0.5 - 70, r.top() + 28);
    QPainterPath car;
    car.moveTo(o + QPointF(0, 40));
    car.lineTo(o + QPointF(20, 38));
    car.lineTo(o + QPointF(45, 15));
    car.lineTo(o + QPointF(100, 15));
    car.lineTo(o + QPointF(125, 36));
    car.lineTo(o + QPointF(140, 40));
    car.lineTo(o + QPointF(140, 55));
    car.lineTo(o + QPointF(0, 55));
    car.closeSubpath();
    p.drawPath(car);
    p.setBrush(QColor(255, 255, 255, 110));
    // The wheels are centred at y 56, just below the body's bottom edge at 55, so they overlap it
    // from below.
    p.drawEllipse(o + QPointF(32, 56), 11, 11);
    p.drawEllipse(o + QPointF(108, 56), 11, 11);

    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(15);
    f.setBold(true);
    p.setFont(f);
    // The title band runs from 92 to 126 below r's top and the subtitle band from 126 to 148, so r
    // needs 148 pixels of height to show both lines.
    p.drawText(QRect(r.left(), r.top() + 92, r.width(), 34), Qt::AlignCenter, title);
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(230, 240, 250));
    p.drawText(QRect(r.left(), r.top() + 126, r.width(), 22), Qt::AlignCenter, subtitle);
}
