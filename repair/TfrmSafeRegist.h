#pragma once
#include "frameworks/list/TListWindow.h"

class DateBox;
class QLineEdit;
class QueryFilterBar;

// "保险登记单": insurance registrations of the members' cars, filtered by member and car.
class TfrmSafeRegist : public TListWindow {
    Q_OBJECT
public:
    explicit TfrmSafeRegist(QWidget* owner = nullptr);
    static ListWindowDef windowDef();

    QueryFilterBar* filterBar;
    QLineEdit* cxClientName;
    QLineEdit *TxtClientCode, *TxtCarNum, *TxtCarModel, *TxtCarBrand, *TxtPhone, *TxtMobile;
    DateBox *TxtNSDate, *TxtCCDate, *TxtBXDate, *TxtBizDate;
    void query();
    // The member of the filter bar: its car values fill the filters (cleared without one).
    void setMember(const QString& clientID);
    QString member() const { return m_member; }
    bool enterCardNumber(const QString& code);
    void deleteCurrent();

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_member;
};
