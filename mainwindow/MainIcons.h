#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

// The main window's pictures, drawn from the SVG resources under :/mainwindow/.
namespace MainIcons {
QIcon icon(const QString& name);              // icons/<name>.svg
QPixmap picture(const QString& name, const QSize& size);
} // namespace MainIcons
