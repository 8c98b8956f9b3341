#pragma once
#include <QComboBox>
#include <QVariant>

class LookupList;

// A drop-down over one of the data module's lookup lists: shows one field of the list and
// holds the list's key. Typing filters the offered names; a text that names no row falls
// back to the last chosen one. The first entry is empty (no value).
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // Fills the entries from the list, keeping the current key when it is still there.
    void fill(LookupList& list, const QString& shownField);
    QVariant key() const;
    void setKey(const QVariant& key);

signals:
    void keyChanged();
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitText();
    int m_last = 0;
    bool m_filling = false;
};
