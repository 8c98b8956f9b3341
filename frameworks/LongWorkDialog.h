#pragma once
#include <QDialog>

class LongWork;
class LongWorkBar;

// A small window over its owner with a long work's strip, for work whose window has no strip
// of its own (export, maintenance). It appears once the work has taken a moment and goes when
// the work ends; the owner keeps answering meanwhile.
class LongWorkDialog : public QDialog {
    Q_OBJECT
public:
    LongWorkDialog(LongWork* work, QWidget* owner, const QString& title, const QString& startText);
    LongWorkBar* bar() const { return m_bar; }

private:
    LongWorkBar* m_bar;
};
