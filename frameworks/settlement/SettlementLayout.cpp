/*
 * Builds the window definition of a settlement bill from one side's texts. The header lists the
 * caller's partner fields first, then handler, date, a payment-type choice, the amount, an account
 * lookup and the remark, in that order. Below it is a single grid of settled bills, followed by
 * the toolbar actions.
 */
#include "frameworks/settlement/SettlementLayout.h"

#include "core/BillSession.h"

BillWindowDef SettlementLayout::make(const SettlementTexts& t, const QList<BillHeaderField>& partnerFields)
{
    BillWindowDef d;
    d.kind = Settlement::kind(t);
    d.size = {940, 520}; // every column shown, bill numbers and dates whole
    BillHeaderField type;
    type.name = "TxtPayType";
    type.label = t.typeLabel;
    type.field = "FPayType";
    type.kind = BillHeaderField::Choice;
    type.choices = {t.billsType, t.advanceType};
    // The type box is enabled only while Settlement::hasLines reports false for the session, so
    // the type is fixed once lines are taken.
    type.enabledWhen = [](const BillSession& b) { return !Settlement::hasLines(b); };
    BillHeaderField amount;
    amount.name = "TxtAllMoney";
    amount.label = t.amountLabel;
    amount.field = "FAllMoney";
    amount.kind = BillHeaderField::Number;
    // The account box stores FBankID from qryBank and shows the row's FBankName.
    const BillHeaderField bank = BillHeaderField::lookup("TxtBank", "结算帐户：", "FBankID", "qryBank", "FBankID", "FBankName", "结算帐户");
    d.header = partnerFields;
    // The order of the << chain is the order of the header boxes.
    d.header << BillHeaderField::handler() << BillHeaderField::date("开单日期：") << type << amount << bank
             << BillHeaderField::remark();
    // Reference code and date come from the texts, so each side reads its own source columns.
    // Money columns show sum footers, except discount and real money. Only payment, discount and
    // remark can be edited.
    d.grids = {{{GridColumn("FBillType", "单据类型", 80),
                 GridColumn(t.referenceCode, "单号", 125).footer("合计"),
                 GridColumn(t.referenceDate, "开单日期", 90),
                 GridColumn("FAllMoney", "总金额", 80).right().fmt(fmt::money).sumFooter(),
                 GridColumn("FPayMoney", t.paidCaption, 80).right().fmt(fmt::money).sumFooter(),
                 GridColumn("FUnPayMoney", t.openCaption, 80).right().fmt(fmt::money).sumFooter(),
                 GridColumn("FPayMent", t.paymentCaption, 80).right().fmt(fmt::money).sumFooter().editable(),
                 GridColumn("FDisMoney", "折扣金额", t.discountWidth).right().fmt(fmt::money).editable(),
                 GridColumn("FRealMoney", t.realCaption, 80).right().fmt(fmt::money),
                 GridColumn("FRemark", "备注", t.remarkWidth).editable()}}};
    d.actions = {"act_Add",    "act_Edit", "act_Del",     "act_DelList", "act_Prior", "act_Next", "act_Cancel",
                 "act_Save",   "act_Refresh", "act_Quote", "act_Export", "act_Print"};
    return d;
}
