/*
 * Turns a QLineEdit into a number entry. A validator built from an anchored regular expression
 * refuses text that cannot become a number of the allowed shape. The decimal count is kept as a
 * dynamic property on the edit, so the rounding handler and value() read it back later. restrict
 * may run again on the same edit: only the first call connects the rounding handler, and later
 * calls replace the places and the validator. value and setValue convert between the text and a
 * double.
 */
#include "frameworks/grid/NumberEditor.h"

#include "database/DecimalPlaces.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Accepts what can still become a number of the allowed shape; letters, separators, a second
// point or a sign after the first character are refused as they are typed.
class NumberValidator : public QValidator {
public:
    // With allowNegative and decimals 2 the pattern is ^-?\d*(\.\d*)?$, so "", "-" and "1." match
    // while "1,5" or "1e3" do not. decimals only decides whether a point is allowed at all; extra
    // places are rounded later, not refused.
    NumberValidator(int decimals, bool allowNegative, QObject* parent)
        : QValidator(parent),
          m_shape(QStringLiteral("^%1\\d*%2$")
                      .arg(allowNegative ? QStringLiteral("-?") : QString(),
                           decimals > 0 ? QStringLiteral("(\\.\\d*)?") : QString()))
    {
    }

    State validate(QString& input, int&) const override
    {
        const QString t = input.trimmed();
        if (!m_shape.match(t).hasMatch()) return Invalid;
        bool ok = false;
        t.toDouble(&ok);
        return ok ? Acceptable : Intermediate;
    }

    // Text that still does not parse, for example a lone "-" or ".", is cleared rather than left
    // half-typed.
    void fixup(QString& input) const override
    {
        bool ok = false;
        input.trimmed().toDouble(&ok);
        if (!ok) input.clear();
    }

private:
    QRegularExpression m_shape;
};

// Dynamic property holding the edit's decimal places; restrict sets it, and its presence marks an
// edit already restricted.
const char* const kPlaces = "numberPlaces";

// Gives -1 for an edit never restricted, which makes roundedText return the text unchanged.
int placesOf(const QWidget* editor)
{
    const QVariant p = editor->property(kPlaces);
    return p.isValid() ? p.toInt() : -1;
}

// The typed text rounded to the editor's places; unchanged when it has no more than those.
QString roundedText(const QString& text, int places)
{
    const QString t = text.trimmed();
    const int dot = t.indexOf('.');
    // With places 2, "1.235" has three digits after the point and is rounded to "1.24"-style text
    // via roundTo with 'f',2, while "1.23" or "12" come back as given, untrimmed.
    if (places < 0 || dot < 0 || t.size() - dot - 1 <= places) return text;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? QString::number(DecimalPlaces::roundTo(v, places), 'f', places) : text;
}

} // namespace

namespace NumberEditor {

void restrict(QLineEdit* edit, int decimals, bool allowNegative)
{
    // Read before the property is set below, so it tells whether this is the edit's first
    // restriction.
    const bool first = !edit->property(kPlaces).isValid();
    edit->setProperty(kPlaces, decimals);
    edit->setValidator(new NumberValidator(decimals, allowNegative, edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Connecting only once keeps repeated calls from stacking handlers; the lambda reads the
    // places at run time, so a later restrict's decimals apply.
    if (first)
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
            const QString rounded = roundedText(edit->text(), placesOf(edit));
            if (rounded != edit->text()) {
                // As if typed, so that whoever listens for the user's edits takes the rounded value.
                edit->selectAll();
                // insert replaces the selected text.
                edit->insert(rounded);
            }
        });
}

void restrictColumn(QLineEdit* edit, const QString& table, const QString& field, bool allowNegative)
{
    const int places = DecimalPlaces::current().places(table, field);
    // A negative result means the shop set no places for the column, so six are used.
    restrict(edit, places >= 0 ? places : 6, allowNegative);
}

QLineEdit* create(QWidget* parent, int decimals, bool allowNegative)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("NumberEditor"));
    restrict(edit, decimals, allowNegative);
    return edit;
}

QVariant value(const QWidget* editor)
{
    const auto* edit = qobject_cast<const QLineEdit*>(editor);
    if (!edit) return {};
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    return ok ? QVariant(DecimalPlaces::roundTo(v, placesOf(edit))) : QVariant();
}

void setValue(QWidget* editor, const QVariant& v)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Ten fixed decimals, then trailing zeros and a bare point are stripped: 2.5 gives
    // "2.5000000000" then "2.5", and 10 gives "10".
    edit->setText(v.isNull() || !ok ? QString() : QString::number(d, 'f', 10).remove(QRegularExpression("\\.?0+$")));
}

} // namespace NumberEditor
