#pragma once
#include <QWidget>

class LongWork;
class QLabel;
class QProgressBar;
class QPushButton;

// The strip a window shows while its long work runs: what is being done, a bar (rows read
// while the end is unknown, the percent once it is known) and "取消". Hidden otherwise.
class LongWorkBar : public QWidget {
    Q_OBJECT
public:
    LongWorkBar(LongWork* work, QWidget* parent = nullptr);

    // The text shown when the job starts ("正在查询…").
    void setStartText(const QString& text) { m_startText = text; }

    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showProgress(qint64 done, qint64 total, const QString& text);

    LongWork* m_work;
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QString m_startText;
};
