/*
 * A frameless splash dialog that paints the title banner with a startup message and accepts itself
 * one second after construction; the timer stops first so it fires only once.
 */
#include "frameworks/TfrmShow.h"

#include "frameworks/Artwork.h"

#include <QPainter>

TfrmShow::TfrmShow(const QString& title, QWidget* parent) : QDialog(parent), m_title(title)
{
    setObjectName(QStringLiteral("frmShow"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(396, 268);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timer.stop();
        accept();
    });
    m_timer.start();
}

void TfrmShow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Artwork::paintBanner(p, rect(), m_title, QStringLiteral("正在启动，请稍候……"));
}
