#pragma once
#include "frameworks/list/TListWindow.h"

class DateBox;
class QLineEdit;
class QueryFilterBar;

// "客户回访": the return calls of a period, filtered by member, caller and repair date.
class TfrmReturnCall : public TListWindow {
    Q_OBJECT
public:
    explicit TfrmReturnCall(QWidget* owner = nullptr);
    static ListWindowDef windowDef();

    QueryFilterBar* filterBar;
    QLineEdit *TxtClientCode, *TxtClientName, *TxtCarNum, *TxtUserName;
    DateBox *TxtFirstDate, *TxtEndDate, *TxtWXFirstDate, *TxtWXEndDate;
    // "查询"
    void query();
    void deleteCurrent();

protected:
    void load() override;
};
