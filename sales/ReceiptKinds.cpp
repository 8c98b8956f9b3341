/*
 * Describes the customer receipt as a settlement bill. texts() fills one SettlementTexts with the
 * sales side, tables, field names, validation messages, captions and picker keys, and receipt()
 * turns that into the registered bill kind through Settlement::kind. The same texts object also
 * drives the receipt window and its open-bill picker.
 */
#include "sales/ReceiptKinds.h"

#include "core/BillKinds.h"

const SettlementTexts& ReceiptKinds::texts()
{
    // A function-local static built once by an immediately invoked lambda; every caller gets the
    // same object by reference.
    static const SettlementTexts t = [] {
        SettlementTexts t;
        t.side = UnPay::Side::Sales;
        t.caption = "收款单";
        t.title = "收 款 单";
        t.windowKey = "frmSellAccountPay";
        t.moduleID = "Sell004";
        t.openBillKind = "销售收款";
        t.className = "TfrmSellAccountPay";
        t.headerTable = "S_AccountPay";
        t.lineTable = "S_AccountPayList";
        t.partnerField = "FClientID";
        t.reference = "FSellBillID";
        t.referenceCode = "FSellBillCode";
        t.referenceDate = "FSellBillDate";
        t.billsType = "应收款";
        t.advanceType = "预收款";
        t.lookups = {"qryClientInfo", "qryBank", "qryEmployee"};
        // Bound by :FBankID and :FClientID; the left join keeps the client name printable when no
        // bank account matches.
        t.printTitleSql = "SELECT C.FClientName AS 车主姓名, B.FBankName AS 结算帐户 FROM Bs_ClientInfo C"
                          " LEFT JOIN Bs_BankInfo B ON B.FBankID=:FBankID WHERE C.FClientID=:FClientID";
        t.partnerEmpty = "车主姓名不能为空!";
        t.typeEmpty = "收款类型不能为空!";
        t.advanceNotPositive = "预收款金额不能小于等于零！";
        t.lineZero = "收款金额不能为空或零!";
        t.lineOutside = "收款不能超过或低于未收金额!";
        t.discountOutside = "折扣金额不能小于零或大于本次收款！";
        t.totalDiffers = "收款金额不等于明细收款金额合计！";
        t.foreignLine = "明细中有其他会员的单据，不能保存！";
        t.usedAdvance = "该预收单，金额已有抵消，不允许修改，删除！";
        t.calcWrongType = "收款类型应为：应收款！";
        t.quoteNoPartner = "请先选择会员姓名！";
        t.quoteWrongType = "收款类型为：应收款，才可选择收款单据！";
        t.partnerTied = "已有收款明细，不能更改会员！";
        t.typeLabel = "收款类型：";
        t.amountLabel = "收款金额：";
        t.paidCaption = "已收金额";
        t.openCaption = "未收金额";
        t.paymentCaption = "本次收款";
        t.realCaption = "实收金额";
        t.discountWidth = 72;
        t.remarkWidth = 130;
        t.pickerCaption = "选择收款单据";
        t.pickerKey = "frmSelSellUnPayBill";
        t.pickerClass = "TfrmSelSellUnPayBill";
        return t;
    }();
    return t;
}

BillKind ReceiptKinds::receipt() { return Settlement::kind(texts()); }

// Registers the receipt kind through its factory function.
QARVO_REGISTER_BILL_KIND(ReceiptKinds::receipt)
