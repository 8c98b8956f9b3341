/*
 * Lists the insurance registrations of members' cars and filters them by member and by car values.
 * windowDef describes the grid's table, columns, edit dialog and new-row default. The constructor
 * puts a filter bar above the grid and wires its member and card boxes. A member chosen through
 * the name search, the card number or the selector is kept in m_member, and that member's car
 * values fill the other filters. query passes m_member and the filter values to
 * AftercareRules::safeQuery and reloads the grid with the SQL it returns; delete is replaced by a
 * confirm-and-remove.
 */
#include "repair/TfrmSafeRegist.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/SelectHelpers.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/QueryFilterBar.h"
#include "printing/DefaultTemplates.h"
#include "repair/AftercareRules.h"
#include "repair/AftercareTemplates.h"
#include "repair/MemberSearch.h"
#include "repair/TfrmSafeRegistEdit.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmSafeRegist, "frmSafeRegist")

namespace {
// The comma expression calls DefaultTemplates::add during static initialisation and then evaluates
// to true, so the default print template is registered under the window key before any window
// opens.
const bool templateAdded =
    (DefaultTemplates::add(QStringLiteral("frmSafeRegist"), QStringLiteral("保险登记表"), AftercareTemplates::registrations), true);
}

ListWindowDef TfrmSafeRegist::windowDef()
{
    ListWindowDef d;
    d.windowKey = QStringLiteral("frmSafeRegist");
    d.caption = QStringLiteral("保险登记单");
    d.size = {1000, 580};
    d.table = QStringLiteral("Bs_SafeRegistMain");
    d.keyField = QStringLiteral("FBillID");
    d.moduleCode = QStringLiteral("Base008");
    d.sql = QStringLiteral("Select * From Bs_SafeRegistMain Where 1=1 order by FBillDate, FBillID");
    d.columns = {GridColumn("FBillDate", "日期", 80),
                 GridColumn("FClientName", "客户名称", 70).lookupIn("qryClientInfo", "FClientID"),
                 GridColumn("FCarNum", "车牌号码", 70), GridColumn("FCarModel", "车型", 70),
                 GridColumn("FCarBrand", "汽车品牌", 70), GridColumn("FPhone", "电话", 90),
                 GridColumn("FMobile", "手机", 90), GridColumn("FNSDate", "年审有效期", 80),
                 GridColumn("FNSMoney", "年审金额", 70).right().fmt(fmt::money), GridColumn("FCCDate", "车船有效期", 80),
                 GridColumn("FCCMoney", "车船税金额", 70).right().fmt(fmt::money), GridColumn("FBXDate", "交强险有效期", 80),
                 GridColumn("FBXMoney", "交强险金额", 70).right().fmt(fmt::money),
                 GridColumn("FBXInsurer", "保险公司名称", 100), GridColumn("FBizDate", "商业险有效期", 80),
                 GridColumn("FBizMoney", "商业险金额", 70).right().fmt(fmt::money),
                 GridColumn("FBizInsurer", "保险公司名称", 100), GridColumn("FRemark", "备注", 120)};
    d.createDialog = [](QWidget* owner) -> TListEditDialog* { return new TfrmSafeRegistEdit(owner); };
    // A new row's FBillDate gets the first ten characters of the server's date string.
    d.defaults = [](RowSet& rows, int row) { rows.setValue(row, QStringLiteral("FBillDate"), DM->GetServerDate().left(10)); };
    return d;
}

TfrmSafeRegist::TfrmSafeRegist(QWidget* owner) : TListWindow(windowDef(), owner)
{
    // With enterQueries false, Enter in these two boxes does not run the query; the member search
    // and eventFilter handle it instead.
    QueryFilterDef member{"cxClientName", "客户名称"};
    member.enterQueries = false; // Enter picks from the member search
    QueryFilterDef card{"TxtClientCode", "会员卡号"};
    card.enterQueries = false; // Enter looks the member up
    const QList<QueryFilterDef> filters = {
        member,
        card,
        {"TxtCarNum", "车牌号码"},
        {"TxtCarModel", "车    型"},
        {"TxtCarBrand", "汽车品牌"},
        {"TxtPhone", "电    话"},
        {"TxtMobile", "手    机"},
        {"TxtNSDate", "年审有效期", QueryFilterDef::Date},
        {"TxtCCDate", "车船有效期", QueryFilterDef::Date},
        {"TxtBXDate", "交强险有效期", QueryFilterDef::Date},
        {"TxtBizDate", "商业险有效期", QueryFilterDef::Date},
    };
    filterBar = new QueryFilterBar(filters, 4, this);
    filterBar->setObjectName(QStringLiteral("filterBar"));
    filterBar->setContentsMargins(6, 4, 6, 4);
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The static_cast assumes the base window's layout is a QVBoxLayout, and inserting at the
    // grid's index puts the filter bar directly above the grid.
    box->insertWidget(box->indexOf(DBGridEh1), filterBar);
    cxClientName = filterBar->textBox("cxClientName");
    cxClientName->installEventFilter(this);
    // A pick from the member search runs setMember under ActionGuard, so it fills the car filters
    // just as a card number or the selector does.
    MemberSearch::attach(cxClientName, [this](const QString& id) { ActionGuard::run([&] { setMember(id); }); });
    TxtClientCode = filterBar->textBox("TxtClientCode");
    TxtClientCode->installEventFilter(this);
    TxtCarNum = filterBar->textBox("TxtCarNum");
    TxtCarModel = filterBar->textBox("TxtCarModel");
    TxtCarBrand = filterBar->textBox("TxtCarBrand");
    TxtPhone = filterBar->textBox("TxtPhone");
    TxtMobile = filterBar->textBox("TxtMobile");
    TxtNSDate = filterBar->date("TxtNSDate");
    TxtCCDate = filterBar->date("TxtCCDate");
    TxtBXDate = filterBar->date("TxtBXDate");
    TxtBizDate = filterBar->date("TxtBizDate");
    connect(filterBar, &QueryFilterBar::queryRequested, this, ActionGuard::slot(this, &TfrmSafeRegist::query));

    // Every slot connected to act_Del is removed first, so only deleteCurrent runs and the base
    // list's delete does not run as well.
    disconnect(act_Del, &QAction::triggered, nullptr, nullptr);
    connect(act_Del, &QAction::triggered, this, ActionGuard::slot(this, &TfrmSafeRegist::deleteCurrent));
}

void TfrmSafeRegist::load()
{
    // Toolbar rights for the current role and module "Base008" are applied before the rows load.
    ApplyToolbarRights(toolbarActions(), DM->CurRoleID, def().moduleCode);
    table().load();
}

void TfrmSafeRegist::setMember(const QString& clientID)
{
    // query reads m_member, not the name box, so the member stays in the filter even if the box's
    // text is changed afterwards.
    m_member = clientID;
    cxClientName->setText(MemberSearch::name(clientID));
    const QVariantMap car = AftercareRules::memberCar(clientID);
    const QList<QLineEdit*> texts = {TxtCarNum, TxtCarBrand, TxtCarModel, TxtPhone, TxtMobile};
    const QList<DateBox*> dates = {TxtNSDate, TxtCCDate, TxtBXDate, TxtBizDate};
    // The five text filters take kCarFields[0] to [4] in this list's order. For example, i = 1
    // writes kCarFields[1] into TxtCarBrand, so kCarFields must follow the same order.
    for (int i = 0; i < texts.size(); ++i) texts.at(i)->setText(car.value(AftercareRules::kCarFields.at(i)).toString());
    // The dates take kCarFields[5] to [8]: i = 0 fills TxtNSDate from index 5 and i = 3 fills
    // TxtBizDate from index 8, so kCarFields needs at least nine entries.
    for (int i = 0; i < dates.size(); ++i) dates.at(i)->setText(car.value(AftercareRules::kCarFields.at(5 + i)).toString());
}

bool TfrmSafeRegist::enterCardNumber(const QString& code)
{
    const QString id = AftercareRules::memberByCode(code);
    // With an unknown card the current member stays as it was, and the number is selected so it
    // can be typed again.
    if (id.isEmpty()) {
        TxtClientCode->setFocus();
        TxtClientCode->selectAll();
        Prompt::hint(QStringLiteral("会员不存在，请重新查询！"));
        return false;
    }
    setMember(id);
    // After a hit the card box is cleared, because the member is now shown by name.
    TxtClientCode->clear();
    return true;
}

void TfrmSafeRegist::query()
{
    AftercareRules::SafeFilter f;
    f.clientID = m_member;
    f.carNum = TxtCarNum->text();
    f.carModel = TxtCarModel->text();
    f.carBrand = TxtCarBrand->text();
    f.phone = TxtPhone->text();
    f.mobile = TxtMobile->text();
    // Dates are parsed as ISO; empty text, or text in any other format, gives a null QDate, which
    // is what safeQuery receives.
    f.ns = QDate::fromString(TxtNSDate->text(), Qt::ISODate);
    f.cc = QDate::fromString(TxtCCDate->text(), Qt::ISODate);
    f.bx = QDate::fromString(TxtBXDate->text(), Qt::ISODate);
    f.biz = QDate::fromString(TxtBizDate->text(), Qt::ISODate);
    QString sql;
    Params params;
    AftercareRules::safeQuery(f, sql, params);
    // Replacing qryMain's SQL means later reloads of the table keep this filter.
    qryMain->setSql(sql, params);
    table().load();
}

void TfrmSafeRegist::deleteCurrent()
{
    // With an empty set or no current row nothing is asked or deleted.
    if (qryMain->isEmpty()) return;
    const int row = DBGridEh1->currentSourceRow();
    if (row < 0 || !Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否删除当前记录?"))) return;
    // A failed remove leaves the row in place and shows the set's last error after the message.
    if (!qryMain->remove(row))
        Prompt::current().show(QStringLiteral("系统提示"), QStringLiteral("删除失败！") + qryMain->lastError(), Prompt::Warning,
                               Prompt::OkButton);
}

bool TfrmSafeRegist::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == TxtClientCode) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Enter with a non-blank card number is consumed here; an empty box lets Enter reach
        // the base filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !TxtClientCode->text().trimmed().isEmpty()) {
            ActionGuard::run([this] { enterCardNumber(TxtClientCode->text()); });
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == cxClientName) {
        // The double click is consumed even when the selector is cancelled; an empty id leaves the
        // current member unchanged.
        const QString id = RunSelector(QStringLiteral("TfrmSelClient"), this);
        if (!id.isEmpty()) setMember(id);
        return true;
    }
    return TListWindow::eventFilter(watched, event);
}
