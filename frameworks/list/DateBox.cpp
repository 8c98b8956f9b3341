#include "frameworks/list/DateBox.h"

#include "core/Prompt.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QDate kEmpty(1900, 1, 1);
}

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setMinimumDate(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kEmpty);
}

QString DateBox::text() const { return date() == kEmpty ? QString() : date().toString(Qt::ISODate); }

void DateBox::setText(const QString& day)
{
    const QDate d = QDate::fromString(day.left(10), Qt::ISODate);
    setDate(d.isValid() && d > kEmpty ? d : kEmpty);
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    // Delete empties the field; so does Backspace over the whole selected date.
    const bool allSelected = lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text();
    if (e->key() == Qt::Key_Delete || (e->key() == Qt::Key_Backspace && allSelected)) {
        setDate(kEmpty);
        return;
    }
    // A date typed over the whole selection, or into an empty box, is read from its year on, as
    // it is written: the year section takes the first digits (typed over the whole text they
    // were refused).
    const QString typed = e->text();
    if ((allSelected || date() == kEmpty) && !typed.isEmpty() && typed.at(0).isDigit()) {
        if (date() == kEmpty) setDate(QDate::currentDate());
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    // A full section moves on by itself; the "-" typed after it is not a second move.
    if (m_movedOn && typed == QLatin1String("-")) {
        m_movedOn = false;
        return;
    }
    m_movedOn = false;
    if (!typed.isEmpty() && typed.at(0).isDigit()) {
        const int before = currentSectionIndex();
        QDateEdit::keyPressEvent(e);
        m_movedOn = currentSectionIndex() != before;
        return;
    }
    // An empty field starts from today rather than from its blank value.
    if (date() == kEmpty && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_Space)) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::keyPressEvent(e);
}

bool PeriodRefused(QDateEdit* from, QDateEdit* to)
{
    auto day = [](const QDateEdit* e) {
        if (const auto* box = qobject_cast<const DateBox*>(e)) return QDate::fromString(box->text(), Qt::ISODate);
        return e->date();
    };
    const QDate a = day(from), b = day(to);
    if (!a.isValid() || !b.isValid() || a <= b) return false;
    Prompt::info(QStringLiteral("开始日期不能大于结束日期！"));
    from->setFocus();
    return true;
}
