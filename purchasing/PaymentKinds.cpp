/*
 * Describes the supplier payment once as settlement texts, table and field names, and registers a
 * bill kind built from them. A lambda fills the texts into a function-local static on the first
 * call, so every caller of texts() gets the same object. payment() derives the bill kind from that
 * same object through Settlement::kind. The registration macro names payment as the factory of the
 * kind.
 */
#include "purchasing/PaymentKinds.h"

#include "core/BillKinds.h"

const SettlementTexts& PaymentKinds::texts()
{
    // This is initialised on the first call only. Every later call returns a reference to this
    // same object, so nothing here is rebuilt or changed afterwards.
    static const SettlementTexts t = [] {
        SettlementTexts t;
        t.side = UnPay::Side::Purchase;
        t.caption = "付款单";
        t.title = "付 款 单";
        t.windowKey = "frmBuyAccountPay";
        t.moduleID = "Buy003";
        t.openBillKind = "采购付款";
        t.className = "TfrmBuyAccountPay";
        t.headerTable = "B_AccountPay";
        t.lineTable = "B_AccountPayList";
        t.partnerField = "FProviderID";
        t.reference = "FBuyBillID";
        t.referenceCode = "FBuyBillCode";
        t.referenceDate = "FBuyBillDate";
        t.billsType = "应付款";
        t.advanceType = "预付款";
        t.lookups = {"qryProvider", "qryBank", "qryEmployee"};
        t.printTitleSql = "SELECT P.FProviderName AS 供应商, B.FBankName AS 结算帐户 FROM Bs_ProviderInfo P"
                          " LEFT JOIN Bs_BankInfo B ON B.FBankID=:FBankID WHERE P.FProviderID=:FProviderID";
        t.partnerEmpty = "供货商不能为空!";
        t.typeEmpty = "付款类型不能为空!";
        t.advanceNotPositive = "预付款金额不能小于等于零！";
        t.lineZero = "付款金额不能为空或零!";
        t.lineOutside = "付款不能超过或低于未付金额!";
        t.discountOutside = "折扣金额不能小于零或大于本次付款！";
        t.totalDiffers = "付款金额不等于明细付款金额合计！";
        t.foreignLine = "明细中有其他供应商的单据，不能保存！";
        t.usedAdvance = "该预付单，金额已有抵消，不允许修改，删除！";
        t.calcWrongType = "付款类型应为：应付款！";
        t.quoteNoPartner = "请先选择供应商！";
        t.quoteWrongType = "付款类型为：应付款，才可选择付款单据！";
        t.partnerTied = "已有付款明细，不能更改供应商！";
        t.typeLabel = "付款类型：";
        t.amountLabel = "付款金额：";
        t.paidCaption = "已付金额";
        t.openCaption = "未付金额";
        t.paymentCaption = "本次付款";
        t.realCaption = "实付金额";
        t.discountWidth = 76;
        t.remarkWidth = 120;
        t.pickerCaption = "选择付款单据";
        t.pickerKey = "frmSelBuyUnPayBill";
        t.pickerClass = "TfrmSelBuyUnPayBill";
        return t;
    }();
    return t;
}

// A new kind is built from the shared texts on every call; the kind itself is not cached.
BillKind PaymentKinds::payment() { return Settlement::kind(texts()); }

QARVO_REGISTER_BILL_KIND(PaymentKinds::payment)
