/*
 * Builds a list window's filter strip as two horizontal lines stacked in a vertical layout. The
 * helpers append a label, a fixed-width text box, a date box or the query button to the line they
 * are given, left to right in the order they are called.
 */
#include "frameworks/list/FilterPanel.h"

#include "frameworks/list/DateBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FilterPanel::FilterPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 4, 6, 4);
    for (QHBoxLayout*& l : m_lines) {
        l = new QHBoxLayout;
        rows->addLayout(l);
    }
}

// The index must be 0 or 1, because the array holds exactly two lines.
QHBoxLayout* FilterPanel::line(int i) const { return m_lines[i]; }

void FilterPanel::label(int line, const QString& text) { m_lines[line]->addWidget(new QLabel(text, this)); }

QLineEdit* FilterPanel::text(int line, const QString& label, const QString& name, int width)
{
    this->label(line, label);
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setFixedWidth(width);
    m_lines[line]->addWidget(e);
    return e;
}

DateBox* FilterPanel::date(int line, const QString& name)
{
    auto* d = new DateBox(this);
    d->setObjectName(name);
    m_lines[line]->addWidget(d);
    return d;
}

QPushButton* FilterPanel::queryButton(int line)
{
    auto* b = new QPushButton(QStringLiteral("查询"), this);
    b->setObjectName(QStringLiteral("btnQuery"));
    b->setAutoDefault(false);
    m_lines[line]->addWidget(b);
    // The stretch after the button keeps the widgets added before it packed to the left.
    m_lines[line]->addStretch(1);
    return b;
}
