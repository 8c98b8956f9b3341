/*
 * Lays out a label, a progress bar and a cancel button in a row, hidden until its LongWork emits
 * started and hidden again on ended. The cancel button calls LongWork::cancel directly. started
 * restores the start text and sets the bar to busy mode, and progressed is routed to showProgress.
 */
#include "frameworks/LongWorkBar.h"

#include "frameworks/LongWork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

LongWorkBar::LongWorkBar(LongWork* work, QWidget* parent)
    : QWidget(parent), m_work(work), m_startText(QStringLiteral("正在查询…"))
{
    setObjectName(QStringLiteral("LongWorkBar"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(6, 2, 6, 2);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblWork"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("barWork"));
    m_bar->setMaximumWidth(320);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelWork"));
    // Keeps the button from turning into a dialog's default button when it takes focus.
    m_cancel->setAutoDefault(false);
    lay->addWidget(m_text);
    lay->addWidget(m_bar, 1);
    lay->addWidget(m_cancel);
    lay->addStretch(1);
    hide();

    connect(m_cancel, &QPushButton::clicked, m_work, &LongWork::cancel);
    connect(m_work, &LongWork::started, this, [this] {
        m_text->setText(m_startText);
        m_bar->setRange(0, 0);
        show();
    });
    connect(m_work, &LongWork::progressed, this, &LongWorkBar::showProgress);
    connect(m_work, &LongWork::ended, this, &QWidget::hide);
}

void LongWorkBar::showProgress(qint64 done, qint64 total, const QString& text)
{
    if (total > 0) {
        m_bar->setRange(0, 1000);
        // The bar runs from 0 to 1000 for finer steps while the text shows whole percent. Example:
        // 37 of 120 gives value 308 and text 30%. qMin caps the bar at 1000 when done passes
        // total; the percent text is not capped.
        m_bar->setValue(int(qMin<qint64>(1000, done * 1000 / total)));
        m_text->setText(QStringLiteral("%1 %2%").arg(text.isEmpty() ? m_startText : text).arg(done * 100 / total));
    } else {
        // A range of 0 to 0 makes the bar an indeterminate busy indicator.
        m_bar->setRange(0, 0);
        m_text->setText(QStringLiteral("%1 已读 %2 行").arg(text.isEmpty() ? m_startText : text).arg(done));
    }
}
