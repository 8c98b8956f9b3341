/*
 * Builds the member selection dialog: a list over Bs_ClientInfo read 200 rows at a time, with a
 * search line, a box for showing disabled members, a client-kind tree filtering on FClientTypeID
 * and a toolbar that edits members with TfrmClientEdit. memberMaintenance() supplies that edit
 * dialog and a delete that first asks Members::deleteCheck. For the two caller keys named in
 * choose(), the whole row record goes to the caller; for any other key only FClientID goes to
 * DM->SelID. In both cases the dialog closes.
 */
#include "masterdata/selection/TfrmSelClient.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "masterdata/selection/SelectionCallers.h"
#include "members/MemberRules.h"
#include "members/TfrmClientEdit.h"
#include "members/TfrmClientInfo.h"

QARVO_REGISTER_WINDOW(TfrmSelClient, "frmSelClient")

const SelectDialogDef& TfrmSelClient::definition()
{
    // Built once, on the first call, and shared by every instance of the dialog.
    static const SelectDialogDef def = [] {
        SelectDialogDef d;
        d.caption = QStringLiteral("选择会员");
        d.windowKey = QStringLiteral("frmSelClient");
        d.size = {860, 520};
        d.listLabel = QStringLiteral("会员信息");
        d.queryHint = QStringLiteral("输入会员卡号、姓名、车牌号码或电话");
        d.baseSql = QStringLiteral("Select * From Bs_ClientInfo Where 1=1");
        d.orderBy = QStringLiteral(" Order By FClientCode,FClientID");
        d.pageRows = 200;
        // A plate is found typed with or without its dot. The plate and the phones are matched
        // as one text (one pattern match a member instead of four: 50 000 members searched in a
        // third of the time); "|" keeps a match from running across two of them.
        d.searchColumns = {QStringLiteral("FClientCode"), QStringLiteral("FClientName"),
                           QStringLiteral("(coalesce(FCarNum,'')||'|'||replace(coalesce(FCarNum,''),'·','')||'|'||"
                                          "coalesce(FMobile,'')||'|'||coalesce(FPhone,''))")};
        d.enableColumn = QStringLiteral("FEnable");
        d.disabledCaption = QStringLiteral("显示禁用会员");
        d.tree = SelectDialogDef::Tree::ClientKind;
        d.treeColumn = QStringLiteral("FClientTypeID");
        d.rightsModule = QStringLiteral("Base002");
        d.queryIsDefault = true;
        d.columns = {GridColumn("FClientCode", "会员卡号", 90),
                     GridColumn("FClientName", "会员姓名", 80),
                     GridColumn("FCarNum", "车牌号码", 90),
                     GridColumn("FWork", "单位职业", 80),
                     GridColumn("FPhone", "固定电话", 90),
                     GridColumn("FMobile", "移动电话", 90),
                     GridColumn("FAddress", "联系地址", 160),
                     GridColumn("FOther", "其他信息", 100),
                     GridColumn("FAddDate", "加入日期", 80).centred(),
                     GridColumn("FClientName", "介绍人", 70).lookupIn("qryClientInfo", "FInClientID"),
                     GridColumn("FEnable", "禁用", 40).check()};
        return d;
    }();
    return def;
}

SelectMaintenance TfrmSelClient::memberMaintenance()
{
    SelectMaintenance m;
    m.list = &TfrmClientInfo::definition();
    m.dialog = [](ListTable& table, QWidget* owner) -> TListEditDialog* { return new TfrmClientEdit(&table, owner); };
    m.remove = [](ListTable& table, int row) {
        // The member key is read from the row set of the table that the toolbar passes in, at the
        // row being deleted.
        const Members::Refusal refusal = Members::deleteCheck(table.rows().value(row, QStringLiteral("FClientID")).toString());
        // A refusal shows its message and returns false without touching the table; only a passed
        // check goes on to table.remove.
        if (refusal.refused()) {
            Prompt::hint(refusal.message);
            return false;
        }
        return table.remove(row);
    };
    return m;
}

TfrmSelClient::TfrmSelClient(QWidget* owner) : TSelectDialog(definition(), memberMaintenance(), owner) {}

void TfrmSelClient::choose(int sourceRow)
{
    // For these two callers, if no TakesMember is registered under the key, nothing is handed
    // over, but the dialog still closes.
    if (m_callerKey == QLatin1String("frmReturnCall") || m_callerKey == QLatin1String("frmPosMain")) {
        if (auto* caller = SelectionCallers::find<TakesMember>(m_callerKey)) caller->takeMember(record(sourceRow));
    } else {
        // Any other caller key, including an empty one, falls back to SelID.
        DM->SelID = qryMain->value(sourceRow, QStringLiteral("FClientID")).toString();
    }
    close();
}
