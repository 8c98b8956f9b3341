#pragma once
#include "core/BillKind.h"
#include "database/UnPay.h"

#include <QSqlRecord>

// A settlement bill: money paid to a provider or received from a member, settling open
// bills line by line ("应付款"/"应收款") or paid in advance without lines ("预付款"/"预收款").
// Payments and receipts are the same bill with other tables, partner and texts.
struct SettlementTexts {
    UnPay::Side side = UnPay::Side::Purchase;
    QString caption, title, windowKey, moduleID, openBillKind, className;
    QString headerTable, lineTable;
    QString partnerField;          // "FProviderID"
    QString reference;             // line columns naming the settled bill: "FBuyBillID"
    QString referenceCode, referenceDate;
    QString billsType, advanceType; // "应付款", "预付款"
    QStringList lookups;
    QString printTitleSql;
    // Messages, in the order the save asks.
    QString partnerEmpty;          // "供货商不能为空!"
    QString typeEmpty;             // "付款类型不能为空!"
    QString advanceNotPositive;    // "预付款金额不能小于等于零！"
    QString lineZero;              // "付款金额不能为空或零!"
    QString lineOutside;           // "付款不能超过或低于未付金额!"
    QString discountOutside;       // a discount below zero or above the payment
    QString totalDiffers;          // "付款金额不等于明细付款金额合计！"
    QString foreignLine;           // a line settles another partner's bill
    QString usedAdvance;           // "该预付单，金额已有抵消，不允许修改，删除！"
    QString calcWrongType;         // "付款类型应为：应付款！"
    QString quoteNoPartner;        // "请先选择供应商！"
    QString quoteWrongType;        // "付款类型为：应付款，才可选择付款单据！"
    QString partnerTied;           // the partner cannot change once lines exist

    // The window: labels, the line grid's captions and the picker.
    QString typeLabel, amountLabel;  // "付款类型：", "付款金额："
    QString paidCaption, openCaption, paymentCaption, realCaption; // "已付金额", "未付金额", "本次付款", "实付金额"
    int discountWidth = 76, remarkWidth = 120;
    QString pickerCaption, pickerKey, pickerClass; // "选择付款单据", "frmSelBuyUnPayBill", "TfrmSelBuyUnPayBill"
};

namespace Settlement {
// Money compared to the cent, halves away from zero.
qint64 cents(double money);
BillKind kind(const SettlementTexts& t);
// Σ FPayMent of the lines that name a bill.
double sumPayments(const BillSession& bill, const SettlementTexts& t);
// "计算": the amount becomes the lines' sum; refused outside "应付款"/"应收款".
bool calculate(BillSession& bill, const SettlementTexts& t);
// "引单" may open the picker: a partner is chosen and the type settles bills.
bool mayQuote(BillSession& bill, const SettlementTexts& t);
// The picker's "确定": one line per chosen open bill (rows as UnPay::open gives them), the
// whole open amount as payment; bills already in the payment are skipped. Then the
// amount becomes the lines' sum. Returns the lines added.
int takeBills(BillSession& bill, const SettlementTexts& t, const QList<QSqlRecord>& rows);
// The open bills the picker offers: the partner's, as the database holds them now.
QList<QSqlRecord> openBills(const SettlementTexts& t, const QString& partner);
// The payment type and the partner may change only while there are no lines.
bool hasLines(const BillSession& bill);
} // namespace Settlement
