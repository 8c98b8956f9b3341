#pragma once
#include <QDialog>
#include <QPointer>

class DataGrid;
class QLineEdit;
class QPushButton;
class RowSet;

// "设置列": which columns of a window's grid the user sees, and how wide. Made once and
// kept for the program run; seeds one row per grid column on first use.
class TfrmColumn : public QDialog {
    Q_OBJECT
public:
    explicit TfrmColumn(QWidget* parent = nullptr);
    static TfrmColumn* instance();

    void prepare(const QString& userID, const QString& windowName, DataGrid* grid);
    RowSet* qryMain() const { return m_qryMain; }
    DataGrid* DBGridEh1() const { return m_grid; }

    QPushButton* btnAll;
    QPushButton* btnAllCancel;
    QPushButton* btnOk;
    QLineEdit* cxDBTextEdit1;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void setAllVisible(bool on);
    void showWidth();
    void postWidth();

    QString m_userID, m_window;
    QPointer<DataGrid> m_target;
    RowSet* m_qryMain;
    DataGrid* m_grid;
};
