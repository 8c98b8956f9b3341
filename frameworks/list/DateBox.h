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

private:
    bool m_movedOn = false; // the last digit filled its section and moved to the next
};

// A period of two date boxes ("日期段" … "至"): a start after the end is refused with
// "开始日期不能大于结束日期！" and the focus on the start; true when refused. An empty end is open.
bool PeriodRefused(QDateEdit* from, QDateEdit* to);
