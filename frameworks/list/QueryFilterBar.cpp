/*
 * Builds a query window's filter bar from QueryFilterDef entries. Each filter becomes a labelled
 * control placed in a grid of perRow filters, and is kept in a hash for its kind under its name.
 * text, setText and the date accessors look controls up in those hashes. The "查询" button sits
 * after the last filter. The button and Enter in text boxes both go through requestQuery, which
 * checks every date range before emitting queryRequested.
 */
#include "frameworks/list/QueryFilterBar.h"

#include "frameworks/list/DateBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QueryFilterBar::QueryFilterBar(const QList<QueryFilterDef>& filters, int perRow, QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int at = 0;
    // Filter number `at` goes in row at/perRow, with its label in column 2*(at%perRow) and the
    // control just right of it. For example, with perRow 3 the fifth filter (at 4) lands in row 1,
    // with the label in column 2 and the control in column 3.
    auto place = [&](QWidget* w) {
        grid->addWidget(new QLabel(w->property("filterLabel").toString(), this), at / perRow, (at % perRow) * 2, Qt::AlignRight);
        grid->addWidget(w, at / perRow, (at % perRow) * 2 + 1);
        ++at;
    };
    for (const QueryFilterDef& f : filters) {
        QWidget* w = nullptr;
        switch (f.kind) {
        case QueryFilterDef::Text: {
            auto* e = new QLineEdit(this);
            if (f.enterQueries) connect(e, &QLineEdit::returnPressed, this, &QueryFilterBar::requestQuery);
            m_texts.insert(f.name, e);
            w = e;
            break;
        }
        case QueryFilterDef::Choice: {
            auto* c = new QComboBox(this);
            c->addItems(f.choices);
            m_choices.insert(f.name, c);
            w = c;
            break;
        }
        case QueryFilterDef::Date: {
            auto* d = new DateBox(this);
            m_days.insert(f.name, d);
            w = d;
            break;
        }
        case QueryFilterDef::DateRange: {
            // A date range is a container holding both boxes and "至"; the hash keeps the two
            // boxes, not the container.
            w = new QWidget(this);
            auto* row = new QHBoxLayout(w);
            row->setContentsMargins(0, 0, 0, 0);
            auto* from = new DateBox(w);
            from->setObjectName(f.name + QStringLiteral("From"));
            auto* to = new DateBox(w);
            to->setObjectName(f.name + QStringLiteral("To"));
            row->addWidget(from, 1);
            row->addWidget(new QLabel(QStringLiteral("至"), w));
            row->addWidget(to, 1);
            m_dates.insert(f.name, {from, to});
            break;
        }
        }
        // Date-range boxes are already named name+"From"/"To", so only the other kinds take the
        // filter's name.
        if (f.kind != QueryFilterDef::DateRange) w->setObjectName(f.name);
        w->setProperty("filterLabel", f.label);
        place(w);
    }
    btnQuery = new QPushButton(QStringLiteral("查询"), this);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    // With autoDefault off, the button does not become the default button on focus, so Enter in a
    // text box is left to that box's own handling.
    btnQuery->setAutoDefault(false);
    // The button goes in the row of the last filter, in the column after the last pair. The next
    // column stretches so the controls keep to the left.
    grid->addWidget(btnQuery, (at - 1) / perRow, perRow * 2);
    grid->setColumnStretch(perRow * 2 + 1, 1);
    connect(btnQuery, &QPushButton::clicked, this, &QueryFilterBar::requestQuery);
}

void QueryFilterBar::requestQuery()
{
    // If PeriodRefused refuses any range's two boxes, queryRequested is not emitted.
    for (const auto& range : std::as_const(m_dates))
        if (PeriodRefused(range.first, range.second)) return;
    emit queryRequested();
}

QString QueryFilterBar::text(const QString& name) const
{
    // Text boxes are searched first, then drop-downs; an unknown name or a date filter gives an
    // empty string.
    if (QLineEdit* e = m_texts.value(name)) return e->text().trimmed();
    if (QComboBox* c = m_choices.value(name)) return c->currentText().trimmed();
    return {};
}

void QueryFilterBar::setText(const QString& name, const QString& text)
{
    if (QLineEdit* e = m_texts.value(name)) e->setText(text);
    // On a drop-down this selects the entry with that text.
    if (QComboBox* c = m_choices.value(name)) c->setCurrentText(text);
}

// An unknown name gives null, since the hash lookup returns a default value.
DateBox* QueryFilterBar::dateFrom(const QString& name) const { return m_dates.value(name).first; }
DateBox* QueryFilterBar::dateTo(const QString& name) const { return m_dates.value(name).second; }
DateBox* QueryFilterBar::date(const QString& name) const { return m_days.value(name); }
QLineEdit* QueryFilterBar::textBox(const QString& name) const { return m_texts.value(name); }
