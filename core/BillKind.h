#pragma once
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class BillSession;

// One kind of bill, described as data: its tables, window, rights module, period, the
// checks of its life cycle and how it moves stock. The bill window and the save routine
// are written once and driven by this.
struct BillKind {
    struct Check {            // a count query bound with the bill's FBillID; not 0 refuses
        QString sql;
        QString message;
    };
    struct Required {         // a header field that must not be empty
        QString field;
        QString message;
    };
    enum class Period { Month, Day };

    QString caption;          // "采购单"
    QString title;            // "采 购 单"
    QString windowKey;        // "frmBuyMain"
    QString moduleID;         // "Buy001"
    QString openBillKind;     // "采购进货"
    QString headerTable;      // "B_BuyMain"
    QString lineTable;        // "B_BuyList"
    Period period = Period::Month;
    QStringList lookups;      // shared lookup lists reopened when the window loads

    QList<Check> referenceChecks;      // edit and delete refuse when later bills refer
    QList<Required> requiredHeader;    // bill-specific, checked first on save
    QString dateMessage;               // "收货日期不能为空!"
    QVariantMap addDefaults;           // header values of a new bill (FPayMoney = 0)

    // Negative-stock check: warehouse field(s) and the signs for edit, delete and save;
    // an empty field means the bill moves no stock.
    QString stockFields;
    QString editSign, deleteSign, saveSign;

    QString priceField;                // goods price copied into a new line: FBuyPrice / FSalePrice
    bool defaultDiscount = false;      // the header's default discount applies to new lines
    QString sourceBillField;           // a line taken over from another bill: not changeable by F7
    QString printTitleSql;             // one-row statement for qryPrintTitel, bound with the header

    // Asked after the negative-stock check; false abandons the save.
    std::function<bool(BillSession&)> confirmSave;
    // Further fields copied from a goods row into a line.
    std::function<void(BillSession&, int row, const QSqlRecord& goods)> fillExtra;
};
