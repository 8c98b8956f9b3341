#pragma once
#include <QDialog>

class QSpinBox;

// "小票设置": header, footer and line heights of a window's receipts.
class TfrmReportSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportSet(const QString& formName, QWidget* parent = nullptr);

    QSpinBox* headerBox() const { return m_header; }
    QSpinBox* footerBox() const { return m_footer; }
    QSpinBox* lineBox() const { return m_line; }

public slots:
    // Checks and stores; stays open on a refusal.
    void accept() override;

private:
    QString m_formName;
    QSpinBox* m_header = nullptr;
    QSpinBox* m_footer = nullptr;
    QSpinBox* m_line = nullptr;
};
