#pragma once
#include "frameworks/list/TQueryWindow.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

// "会员充值查询": the top-ups of a period, all members or one by card number.
class TfrmClientMoneyList : public TQueryWindow {
    Q_OBJECT
public:
    explicit TfrmClientMoneyList(QWidget* owner = nullptr);
    static QueryWindowDef definition();

    QDateEdit *FDate, *EDate;
    QLineEdit* TxtClientCode;
    QPushButton* btnQuery;

protected:
    void runQuery() override;
};
