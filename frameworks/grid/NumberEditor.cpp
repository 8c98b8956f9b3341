#include "frameworks/grid/NumberEditor.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace {

// Accepts what can still become a number of the allowed shape; letters, separators, a second
// point or a sign after the first character are refused as they are typed.
class NumberValidator : public QValidator {
public:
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

    void fixup(QString& input) const override
    {
        bool ok = false;
        input.trimmed().toDouble(&ok);
        if (!ok) input.clear();
    }

private:
    QRegularExpression m_shape;
};

} // namespace

namespace NumberEditor {

void restrict(QLineEdit* edit, int decimals, bool allowNegative)
{
    edit->setValidator(new NumberValidator(decimals, allowNegative, edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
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
    return ok ? QVariant(v) : QVariant();
}

void setValue(QWidget* editor, const QVariant& v)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    bool ok = false;
    const double d = v.toDouble(&ok);
    edit->setText(v.isNull() || !ok ? QString() : QString::number(d, 'f', 10).remove(QRegularExpression("\\.?0+$")));
}

} // namespace NumberEditor
