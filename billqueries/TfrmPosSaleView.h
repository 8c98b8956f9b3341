#pragma once
#include <QDialog>

class DataGrid;
class RowSet;
class QFormLayout;

// A saved front-counter sale, read only: the member, the payment and the lines. The sales
// query opens it on a double click when no bill window serves "会员销售".
class TfrmPosSaleView : public QDialog {
    Q_OBJECT
public:
    TfrmPosSaleView(const QString& billID, const QString& linesSql, QWidget* owner = nullptr);

    DataGrid* DBGridEh1;
    RowSet* qryList;
    // The text shown beside a label ("单    号："), for tests.
    QString shown(const QString& label) const;
};
