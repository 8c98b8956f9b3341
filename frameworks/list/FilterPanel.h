#pragma once
#include <QWidget>

class DateBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// A filter panel laid out by hand above a list window's grid: two lines of labelled text
// boxes, date boxes and the "查询" button, each named for the window's code.
class FilterPanel : public QWidget {
public:
    explicit FilterPanel(QWidget* parent); // named "Panel1"
    QHBoxLayout* line(int i) const;        // 0 or 1
    void label(int line, const QString& text);
    QLineEdit* text(int line, const QString& label, const QString& name, int width = 90);
    DateBox* date(int line, const QString& name);
    // "查询" (btnQuery, never the default button) followed by the line's stretch.
    QPushButton* queryButton(int line);

private:
    QHBoxLayout* m_lines[2];
};
