/*
 * Keeps an editable combo box's text tied to a key. Each entry carries the list's key as item
 * data, m_last holds the index of the last accepted choice, and key() reads from m_last rather
 * than from the current index. Typed text is accepted only on editing finished or focus loss, and
 * only when it matches an entry's text as a fixed string; otherwise the shown text reverts.
 * m_filling silences keyChanged while fill and setKey move the index in code.
 */
#include "masterdata/LookupCombo.h"

#include "core/LookupList.h"

#include <QCompleter>
#include <QEvent>
#include <QLineEdit>

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &LookupCombo::commitText);
    // Each choice of an entry records m_last and announces keyChanged; an index below zero, as
    // while the box is cleared, is ignored.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0) return;
        m_last = i;
        emit keyChanged();
    });
    addItem(QString(), QVariant());
}

void LookupCombo::fill(LookupList& list, const QString& shownField)
{
    // The key is read before clear() so it can be restored; when it is no longer in the list,
    // setKey falls back to the empty entry 0.
    const QVariant keep = key();
    m_filling = true;
    clear();
    addItem(QString(), QVariant());
    for (int r = 0; r < list.rowCount(); ++r)
        addItem(list.value(r, shownField).toString(), list.value(r, list.keyField()).toString());
    m_filling = false;
    setKey(keep);
}

QVariant LookupCombo::key() const
{
    const QVariant v = itemData(m_last);
    // The empty first entry holds a null QVariant, so an empty string key also counts as no value.
    return v.toString().isEmpty() ? QVariant() : v;
}

void LookupCombo::setKey(const QVariant& key)
{
    int i = key.isNull() || key.toString().isEmpty() ? 0 : findData(key.toString());
    if (i < 0) i = 0;
    m_filling = true;
    setCurrentIndex(i);
    m_filling = false;
    m_last = i;
}

void LookupCombo::commitText()
{
    const QString text = currentText().trimmed();
    // An empty text chooses the empty entry 0; a text that names no entry, say "abc", restores the
    // text of m_last and keeps the key.
    int i = text.isEmpty() ? 0 : findText(text, Qt::MatchFixedString);
    if (i < 0) {
        setEditText(itemText(m_last));
        return;
    }
    // When the index moves, the currentIndexChanged handler records m_last and emits; when it is
    // already current but not yet accepted, that handler would not run, so both are done here.
    if (i != currentIndex()) setCurrentIndex(i);
    else if (i != m_last) {
        m_last = i;
        emit keyChanged();
    }
}

bool LookupCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        emit doubleClicked();
        // The double-click is swallowed so the line edit does not handle it as well.
        return true;
    }
    // Leaving the field commits the typed text like editingFinished, and the event still goes on
    // to the base filter.
    if (watched == lineEdit() && event->type() == QEvent::FocusOut) commitText();
    return QComboBox::eventFilter(watched, event);
}
