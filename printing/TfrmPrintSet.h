#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QCheckBox;
class QSpinBox;

// "打印设置": which of a window's reports to print and how many copies of each (1–500). All
// are checked when it opens; "打印" with none checked says "请选择要打印的报表!" and stays.
class TfrmPrintSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintSet(const QStringList& reports, QWidget* owner = nullptr);

    QList<QCheckBox*> checks;
    QList<QSpinBox*> copies;
    // The checked reports in their order with their copies.
    QList<QPair<QString, int>> chosen() const;

    void checkAll(bool on); // "全选" / "全消"
    void accept() override; // "打印"

private:
    QStringList m_reports;
};
