/*
 * Wraps a LongWorkBar in a non-modal tool window. A single-shot timer started on started shows the
 * window only if the work is still running after 300 ms, and ended stops the timer and hides the
 * window, so short jobs never show it.
 */
#include "frameworks/LongWorkDialog.h"

#include "frameworks/LongWork.h"
#include "frameworks/LongWorkBar.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kShowAfterMs = 300;
}

LongWorkDialog::LongWorkDialog(LongWork* work, QWidget* owner, const QString& title, const QString& startText)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("LongWorkDialog"));
    setWindowTitle(title);
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    m_bar = new LongWorkBar(work, this);
    m_bar->setStartText(startText);
    lay->addWidget(m_bar);
    setMinimumWidth(420);
    auto* later = new QTimer(this);
    later->setSingleShot(true);
    connect(later, &QTimer::timeout, this, [this, work] {
        if (!work->isRunning()) return;
        show();
        raise();
        activateWindow(); // "取消" within reach of the keyboard
    });
    connect(work, &LongWork::started, later, [later] { later->start(kShowAfterMs); });
    // Stopping the timer here keeps a job that ends within 300 ms from showing the window after it
    // is over.
    connect(work, &LongWork::ended, this, [this, later] {
        later->stop();
        hide();
    });
}
