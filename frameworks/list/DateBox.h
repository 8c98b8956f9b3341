#pragma once
#include <QDateEdit>

// A date field of the edit dialogs that may be empty: empty shows blank; Delete (or
// Backspace over the selected date) empties it. Values are the shop's day text "yyyy-mm-dd".
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    QString text() const;           // "" when empty
    void setText(const QString& day); // "" or an unreadable day: empty

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
