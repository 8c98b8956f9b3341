#pragma once
#include <QLineEdit>

// A box holding one provider or member: "…" (or Enter on typed text that names no single
// partner) opens the selector; a code, a name or, for members, a card or plate number typed
// exactly is taken at once. Its value is the partner's ID; emptying the text clears it.
class PartnerBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Provider, Member };
    PartnerBox(Kind kind, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    // Sets the partner by ID and shows its code (member) or name (provider).
    void setPartner(const QString& id);
    // Takes what the text names when it is not the partner shown; false when nothing was
    // chosen for a text that is not empty (the text is then cleared).
    bool resolve();
    void choose();

private:
    QString shownFor(const QString& id) const;
    Kind m_kind;
    QString m_value, m_shown;
};
