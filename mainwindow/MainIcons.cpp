#include "mainwindow/MainIcons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

static void initResources() { Q_INIT_RESOURCE(mainwindow); }

QPixmap MainIcons::picture(const QString& name, const QSize& size)
{
    static const bool loaded = (initResources(), true);
    Q_UNUSED(loaded);
    QSvgRenderer renderer(QStringLiteral(":/mainwindow/%1.svg").arg(name));
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    if (!renderer.isValid()) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    return pm;
}

QIcon MainIcons::icon(const QString& name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) return it.value();
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 96})
        icon.addPixmap(picture(QStringLiteral("icons/") + name, QSize(side, side)));
    cache.insert(name, icon);
    return icon;
}
