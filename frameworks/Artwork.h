#pragma once
#include <QRect>
#include <QString>

class QPainter;

// The drawn pictures of the start-up windows: one look for splash and login.
namespace Artwork {
void paintBanner(QPainter& p, const QRect& r, const QString& title, const QString& subtitle);
}
