#pragma once
#include "database/Database.h"

#include <QString>

// The company settings row (Sys_Company) as the settings window edits it, its checks and
// its storing, without the window. Numbers the user types stay text until checked.
namespace SystemSettings {

enum Page { CompanyPage = 0, ParamsPage = 1, RemindPage = 2, OtherPage = 3 };

struct Company {
    QString companyName, shortName, phone, fax, address;
    int amountDig = 2, priceDig = 2, moneyDig = 2;
    bool isStock = false;
    bool autoPrice = true; // 自动计价: sales priced by member levels, promotions and bands
    QString moneyMark;
    QString year, safeTy, biz, boat, foster, backCall; // lead days
    QString com;
    bool send = false;
    QString sendTime;
    // FYearText, FSafeText, FBizText, FBoatText, FFosterText, FBackText, FWaterText
    QString texts[7];
};
extern const char* const kTextColumns[7];

// The row, or a new one with the lead days 3, no sending and "00:00:00" when there is none.
Company load(Database& db);

struct Failure {
    int page = -1;     // -1: all checks passed
    QString field;     // the column whose box gets the focus
};
// The checks in order; the first failure is shown ("系统提示") and returned.
Failure check(const Company& c);

// Updates the one row (or inserts it) in one transaction.
void store(Database& db, const Company& c);

// A template placeholder appended to a text: 公司名称 "@", 客户名称 "$", 车牌号码 "#", 日期 "*".
QString appendPlaceholder(const QString& text, QChar mark);

} // namespace SystemSettings
