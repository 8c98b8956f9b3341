/*
 * Supplies the main window's pictures from SVG files in the mainwindow resource. picture renders
 * one SVG immediately into a pixmap of the requested size. icon wraps an SVG in an engine that
 * renders only when painted, and caches one QIcon per name. Both first make sure the resource is
 * registered.
 */
#include "mainwindow/MainIcons.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it lives in its own file-level function.
static void initResources() { Q_INIT_RESOURCE(mainwindow); }

namespace {
void ensureResources()
{
    // The static's initialiser calls initResources exactly once, on the first call from either
    // function.
    static const bool loaded = (initResources(), true);
    Q_UNUSED(loaded);
}

// Draws the SVG at the size asked, when asked, and keeps each size drawn: the main window's
// many buttons cost nothing until they are painted.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString path) : m_path(std::move(path)) {}
    QIconEngine* clone() const override { return new SvgIconEngine(m_path); }
    QString key() const override { return QStringLiteral("MainIcons.svg"); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is requested in device pixels: on a ratio-2 screen, a 24x24 rect gets a 48x48
        // render scaled into it.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The width goes into the high 32 bits, the height is shifted left by two, and the mode
        // fills the low two bits. For example, 48x48 Normal gives (48<<32)|192. The icon state is
        // not part of the key.
        const quint64 k = (quint64(size.width()) << 32) | quint64(size.height()) << 2 | quint64(mode);
        if (const auto it = m_drawn.constFind(k); it != m_drawn.constEnd()) return it.value();
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            // An SVG that fails to load leaves the pixmap transparent, and that blank result is
            // cached like any other.
            QSvgRenderer renderer(m_path);
            if (renderer.isValid()) {
                QPainter p(&pm);
                p.setRenderHint(QPainter::Antialiasing);
                renderer.render(&p);
            }
        }
        // A disabled icon is turned to grey and drawn at half its alpha.
        if (mode == QIcon::Disabled) {
            QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x) {
                    const int grey = qGray(line[x]);
                    line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
                }
            }
            pm = QPixmap::fromImage(img);
        }
        m_drawn.insert(k, pm);
        return pm;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // Always reports non-null, even when the SVG file is missing.
    bool isNull() override { return false; }

private:
    QString m_path;
    QHash<quint64, QPixmap> m_drawn;
};
} // namespace

QPixmap MainIcons::picture(const QString& name, const QSize& size)
{
    ensureResources();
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
    ensureResources();
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) return it.value();
    // Each name gets its engine once; copies of the cached QIcon share that engine and its
    // per-size pixmaps.
    const QIcon icon(new SvgIconEngine(QStringLiteral(":/mainwindow/icons/%1.svg").arg(name)));
    cache.insert(name, icon);
    return icon;
}
