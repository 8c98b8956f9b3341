#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class DataGrid;
class QPushButton;
class RowSet;

// "导致负库存": the goods whose stock an operation would take below zero, as the stock
// check found them, with the needed, present and missing quantities.
class TfrmUnStockAmount : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUnStockAmount(QWidget* owner = nullptr);

    void setRows(const QList<QSqlRecord>& rows);

    QPushButton* btnExit;
    DataGrid* DBGridEh2;

protected:
    void showEvent(QShowEvent* e) override;

private:
    RowSet* m_rows;
    bool m_shown = false;
};

// Installs the window as the data module's negative-stock detail view when none is set.
namespace UnStockDetail {
void install();
}
