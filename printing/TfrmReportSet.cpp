/*
 * Edits the header, footer and line heights, in pixels, of one window's receipts: the constructor
 * builds a spin box for each, fills them from ReceiptSettings stored under the form name when a
 * value is found, and accept checks the three values before saving them under that name.
 */
#include "printing/TfrmReportSet.h"

#include "core/Prompt.h"
#include "printing/ReceiptSettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TfrmReportSet::TfrmReportSet(const QString& formName, QWidget* parent) : QDialog(parent), m_formName(formName)
{
    setWindowTitle(QStringLiteral("小票设置"));
    auto* grid = new QGridLayout;
    // Adds one grid row (caption, spin box, unit) and returns the box; the wide range leaves
    // validation to ReceiptSettings::check.
    auto box = [&](int row, const QString& label) {
        auto* b = new QSpinBox(this);
        b->setRange(-99999, 99999);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(b, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("象素"), this), row, 2);
        return b;
    };
    m_header = box(0, QStringLiteral("页头："));
    m_footer = box(1, QStringLiteral("页脚："));
    m_line = box(2, QStringLiteral("行高："));

    auto* ok = new QPushButton(QStringLiteral("确定(&S)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmReportSet::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    if (const auto v = ReceiptSettings::load(formName)) {
        m_header->setValue(v->header);
        m_footer->setValue(v->footer);
        m_line->setValue(v->line);
    }
}

void TfrmReportSet::accept()
{
    const ReceiptSettings::Values v{m_header->value(), m_footer->value(), m_line->value()};
    QString message;
    const int wrong = ReceiptSettings::check(v, &message);
    // A nonzero result is the 1-based position of the rejected value in header, footer, line
    // order, so 2 focuses the footer box; the array must keep that order.
    if (wrong) {
        Prompt::hint(message);
        QSpinBox* boxes[] = {m_header, m_footer, m_line};
        boxes[wrong - 1]->setFocus();
        return;
    }
    ReceiptSettings::save(m_formName, v);
    QDialog::accept();
}
