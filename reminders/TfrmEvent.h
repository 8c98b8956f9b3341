#pragma once
#include "frameworks/list/TListWindow.h"

class DateBox;
class QLineEdit;
class QPushButton;

// "事件管理": the events entered by hand, filtered by member, number, employee, entry days
// and reminder days.
class TfrmEvent : public TListWindow {
    Q_OBJECT
public:
    explicit TfrmEvent(QWidget* owner = nullptr);
    static const ListWindowDef& definition();

    QLineEdit *TxtClientCode, *TxtClientName, *TxtBillCode, *TxtUserName;
    DateBox *dtBillFrom, *dtBillTo, *dtHintFrom, *dtHintTo;
    QPushButton* btnQuery;

    void btnQueryClick();

protected:
    void load() override;

private:
    // Sets the query from the boxes; false (told) when the entry days are missing.
    bool applyFilter();
};
