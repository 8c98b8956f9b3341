/*
 * Edits one insurance registration row through the generic edit dialog; dialogDef binds most boxes
 * directly to row columns. The member is stored only as the row's FClientID: the name box and the
 * card box are unbound, and the name is shown through showMember. The member can be chosen by the
 * name search, by Enter with a card number, or by double-clicking the name for the selector. Each
 * path writes FClientID and then calls memberChosen, which copies the member's car values into the
 * row only when the member differs from m_member. done refuses OK or Yes without a member and lets
 * AftercareRules::saveRegistration decide whether the dialog closes.
 */
#include "repair/TfrmSafeRegistEdit.h"

#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/SelectHelpers.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/ListTable.h"
#include "repair/AftercareRules.h"
#include "repair/MemberSearch.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The names and columns are ASCII, so Latin-1 is enough; the labels are Chinese, so they are read
// as UTF-8.
EditField field(const char* name, const char* label, const char* column, EditField::Kind kind = EditField::Text)
{
    EditField f;
    f.name = QString::fromLatin1(name);
    f.label = QString::fromUtf8(label);
    f.field = QString::fromLatin1(column);
    f.kind = kind;
    return f;
}
} // namespace

EditDialogDef TfrmSafeRegistEdit::dialogDef()
{
    EditDialogDef d;
    d.caption = QStringLiteral("保险登记单");
    d.clientSize = {460, 640};
    // Both member boxes have an empty column, so the dialog never writes their text into the row.
    d.fields = {field("cxClientName", "客户名称", ""), // the member search below keeps FClientID
                field("TxtClientCode", "会员卡号", ""),
                field("TxtBillDate", "单据日期", "FBillDate", EditField::Date),
                field("TxtCarNum", "车牌号码", "FCarNum"),
                field("TxtCarModel", "车    型", "FCarModel"),
                field("TxtCarBrand", "汽车品牌", "FCarBrand"),
                field("TxtPhone", "电    话", "FPhone"),
                field("TxtMobile", "手    机", "FMobile"),
                field("TxtNSDate", "年审有效期", "FNSDate", EditField::Date),
                field("TxtNSMoney", "年审金额", "FNSMoney", EditField::Number),
                field("TxtCCDate", "车船有效期", "FCCDate", EditField::Date),
                field("TxtCCMoney", "车船金额", "FCCMoney", EditField::Number),
                field("TxtBXDate", "交强险有效期", "FBXDate", EditField::Date),
                field("TxtBXMoney", "投保金额", "FBXMoney", EditField::Number),
                field("TxtBXInsurer", "保险公司", "FBXInsurer"),
                field("TxtBizDate", "商业险有效期", "FBizDate", EditField::Date),
                field("TxtBizMoney", "投保金额", "FBizMoney", EditField::Number),
                field("TxtBizInsurer", "保险公司", "FBizInsurer"),
                field("TxtRemark", "备    注", "FRemark", EditField::Memo)};
    return d;
}

TfrmSafeRegistEdit::TfrmSafeRegistEdit(QWidget* owner) : TListEditDialog(dialogDef(), owner)
{
    setObjectName(QStringLiteral("frmSafeRegistEdit"));
    if (auto* box = qobject_cast<QLineEdit*>(control(QStringLiteral("cxClientName"))))
        MemberSearch::attach(box, [this](const QString& id) {
            // Without a bound row the search pick is ignored. An empty id stores a null QVariant
            // rather than an empty string.
            if (!boundTable()) return;
            boundTable()->rows().setValue(boundRow(), QStringLiteral("FClientID"), id.isEmpty() ? QVariant() : QVariant(id));
            memberChosen();
        });
}

void TfrmSafeRegistEdit::showMember()
{
    auto* box = qobject_cast<QLineEdit*>(control(QStringLiteral("cxClientName")));
    // The name is always looked up from the row's FClientID, so it also follows changes made by
    // the card number or the selector.
    if (box && boundTable())
        box->setText(MemberSearch::name(boundTable()->rows().value(boundRow(), QStringLiteral("FClientID")).toString()));
}

void TfrmSafeRegistEdit::showEvent(QShowEvent* e)
{
    TListEditDialog::showEvent(e);
    // This runs after the base showEvent. Taking m_member from the row here means that reopening a
    // row and choosing its own member again does not overwrite its car values.
    if (boundTable()) m_member = boundTable()->rows().value(boundRow(), QStringLiteral("FClientID")).toString();
    showMember();
    if (auto* box = qobject_cast<QLineEdit*>(control(QStringLiteral("cxClientName")))) {
        box->setFocus();
        box->selectAll();
    }
}

void TfrmSafeRegistEdit::memberChosen()
{
    if (!boundTable()) return;
    RowSet& rows = boundTable()->rows();
    const QString member = rows.value(boundRow(), QStringLiteral("FClientID")).toString();
    // Only a change of member replaces what was typed for this car.
    if (member == m_member) return;
    // For example, a row opened with member X where X is picked again returns above and keeps what
    // was typed; picking Y copies Y's car into the row, and reload then shows those values in the
    // bound boxes.
    m_member = member;
    AftercareRules::copyMemberCar(rows, boundRow());
    reload();
    showMember();
}

bool TfrmSafeRegistEdit::enterCardNumber(const QString& code)
{
    auto* card = qobject_cast<QLineEdit*>(control(QStringLiteral("TxtClientCode")));
    const QString id = AftercareRules::memberByCode(code);
    if (id.isEmpty()) {
        if (card) {
            card->setFocus();
            card->selectAll();
        }
        Prompt::hint(QStringLiteral("会员不存在，请重新查询！"));
        return false;
    }
    // If the lookup succeeds but no row is bound, nothing is written and the card box keeps its
    // text.
    if (!boundTable()) return false;
    boundTable()->rows().setValue(boundRow(), QStringLiteral("FClientID"), id);
    memberChosen();
    // memberChosen returns early when the member has not changed, so these calls refresh the
    // controls in that case too.
    reload();
    showMember();
    if (card) card->clear();
    return true;
}

bool TfrmSafeRegistEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The card control is looked up on every event, so the filter follows whatever widget the
    // dialog holds under that name.
    if (event->type() == QEvent::KeyPress && watched == control(QStringLiteral("TxtClientCode"))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* card = static_cast<QLineEdit*>(watched);
            if (!card->text().trimmed().isEmpty()) {
                enterCardNumber(card->text());
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == control(QStringLiteral("cxClientName"))
        && boundTable()) {
        // SelectInto writes the selected id into FClientID. reload runs before memberChosen, and
        // memberChosen then compares that id with m_member.
        SelectInto(QStringLiteral("TfrmSelClient"), this, boundTable()->rows(), boundRow(), QStringLiteral("FClientID"));
        reload();
        memberChosen();
        showMember();
        // After a member is chosen, focus moves on to the car number.
        if (QWidget* w = control(QStringLiteral("TxtCarNum"))) w->setFocus();
        return true;
    }
    return TListEditDialog::eventFilter(watched, event);
}

void TfrmSafeRegistEdit::done(int r)
{
    // Cancel and every other result close the dialog without these checks.
    if ((r == mrOk || r == mrYes) && boundTable()) {
        // An empty FClientID keeps the dialog open and returns focus to the name box.
        if (boundTable()->rows().value(boundRow(), QStringLiteral("FClientID")).toString().isEmpty()) {
            Prompt::hint(QStringLiteral("请选择客户名称!"));
            if (QWidget* w = control(QStringLiteral("cxClientName"))) w->setFocus();
            return;
        }
        // Member dates and the registration together; a failure keeps the dialog open.
        if (!AftercareRules::saveRegistration(boundTable()->rows())) return;
    }
    TListEditDialog::done(r);
}
