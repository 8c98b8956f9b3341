/*
 * Runs the event edit dialog over the row its bound table is editing. The constructor builds the
 * seven fields in a form and records their order in m_order, which eventFilter uses to move focus
 * on Enter and to open selectors on double-click. The row is read into the boxes on the first show
 * and written back in done just before EventRules::check; a refusal keeps the dialog open on the
 * named field. The member is held as one key, m_clientID, which setClient sets from a completer
 * pick, a selector or the row and shows in both member boxes.
 */
#include "reminders/TfrmEventEdit.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "frameworks/SelectHelpers.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/list/DateBox.h"
#include "frameworks/list/ListTable.h"
#include "reminders/EventRules.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>

QARVO_REGISTER_WINDOW(TfrmEventEdit, "frmEventEdit")

namespace {
EditDialogDef dialogDef()
{
    EditDialogDef d;
    d.caption = QStringLiteral("事件管理");
    d.clientSize = {460, 360};
    return d;
}
} // namespace

TfrmEventEdit::TfrmEventEdit(QWidget* owner) : TListEditDialog(dialogDef(), owner)
{
    setObjectName(QStringLiteral("frmEventEdit"));
    auto* form = qobject_cast<QFormLayout*>(Body->layout());
    cxBillCode = new QLineEdit(Body);
    cxBillDate = new DateBox(Body);
    cxClientCode = new QLineEdit(Body);
    cxClientName = new QLineEdit(Body);
    cxHintDate = new DateBox(Body);
    cxUserName = new QComboBox(Body);
    cxRemark = new QPlainTextEdit(Body);
    cxRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cxRemark->setFixedHeight(110);
    // fields and names are parallel lists in form order; the object names matter because done
    // finds the widget to focus by the name a refusal gives.
    const QList<std::pair<QString, QWidget*>> fields = {
        {"单    号", cxBillCode},     {"开单日期", cxBillDate}, {"会员卡号", cxClientCode}, {"车主姓名", cxClientName},
        {"提醒日期", cxHintDate},     {"经 手 人", cxUserName}, {"提醒内容", cxRemark}};
    const QStringList names = {"cxBillCode", "cxBillDate", "cxClientCode", "cxClientName", "cxHintDate", "cxUserName", "cxRemark"};
    for (int i = 0; i < fields.size(); ++i) {
        QWidget* w = fields.at(i).second;
        w->setObjectName(names.at(i));
        w->installEventFilter(this);
        form->addRow(new QLabel(fields.at(i).first, Body), w);
        m_order << w;
    }
    cxClientCode->setPlaceholderText(QStringLiteral("输入卡号查找，双击选择"));
    cxClientName->setPlaceholderText(QStringLiteral("输入姓名查找，双击选择"));
    attachSearch(cxClientCode, QStringLiteral("FClientCode"));
    attachSearch(cxClientName, QStringLiteral("FClientName"));
    // The employee is chosen from the list or by the selector, never typed.
    cxUserName->setEditable(false);
    // At least the defined width of 460, wider if the form needs it; the height fits the form, the
    // buttons and margins.
    setFixedSize(std::max(dialogDef().clientSize.width(), form->sizeHint().width() + 24),
                 form->sizeHint().height() + btnSaveAdd->sizeHint().height() + 48);
}

// Typing in a member box offers the matching members (searched, never read whole).
void TfrmEventEdit::attachSearch(QLineEdit* box, const QString& field)
{
    auto* model = new QStandardItemModel(box);
    auto* completer = new QCompleter(model, box);
    // Unfiltered, so the popup shows exactly what the search returned rather than filtering it
    // again by the typed text.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    box->setCompleter(completer);
    connect(box, &QLineEdit::textEdited, this, [this, box, model, field](const QString& typed) {
        // Each edit clears the old matches; blank input or no data module leaves the popup empty.
        model->clear();
        if (typed.trimmed().isEmpty() || !DM) return;
        LookupList& list = DM->lookup(QStringLiteral("qryClientInfo"));
        // Searches both card number and name for the typed text, at most 30 members.
        for (const QSqlRecord& r : list.search({QStringLiteral("FClientCode"), QStringLiteral("FClientName")}, typed.trimmed(), 30)) {
            // The item shows this box's own field, while its UserRole data carries the member key
            // used on activation.
            auto* item = new QStandardItem(r.value(field).toString());
            item->setData(r.value(list.keyField()), Qt::UserRole);
            item->setToolTip(r.value("FClientCode").toString() + u' ' + r.value("FClientName").toString());
            model->appendRow(item);
        }
        box->completer()->complete();
    });
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& i) { setClient(i.data(Qt::UserRole).toString()); });
}

void TfrmEventEdit::setClient(const QString& clientID)
{
    // The key is stored even when the lookup finds nothing, in which case both boxes are cleared;
    // an empty key clears them too.
    m_clientID = clientID;
    QString code, name;
    if (!clientID.isEmpty() && DM) {
        LookupList& list = DM->lookup(QStringLiteral("qryClientInfo"));
        code = list.lookup(clientID, QStringLiteral("FClientCode")).toString();
        name = list.lookup(clientID, QStringLiteral("FClientName")).toString();
    }
    cxClientCode->setText(code);
    cxClientName->setText(name);
}

void TfrmEventEdit::loadRow()
{
    ListTable* t = boundTable();
    if (!t) return;
    RowSet& rows = t->rows();
    const int row = rows.editRow();
    cxBillCode->setText(rows.value(row, "FBillCode").toString());
    cxBillDate->setText(rows.value(row, "FBillDate").toString());
    cxHintDate->setText(rows.value(row, "FHintDate").toString());
    cxRemark->setPlainText(rows.value(row, "FRemark").toString());
    setClient(rows.value(row, "FClientID").toString());
    // The list is rebuilt on each load, with an empty first entry meaning no employee.
    cxUserName->clear();
    cxUserName->addItem(QString());
    if (DM) {
        LookupList& staff = DM->lookup(QStringLiteral("qryEmployee"));
        for (int r = 0; r < staff.rowCount(); ++r) cxUserName->addItem(staff.value(r, QStringLiteral("FName")).toString());
    }
    const QString user = rows.value(row, "FUserName").toString();
    // A stored name no longer among the employees is added so it is not lost on save.
    if (!user.isEmpty() && cxUserName->findText(user) < 0) cxUserName->addItem(user);
    // findText gives -1 for an empty name, so the max picks the empty first entry.
    cxUserName->setCurrentIndex(std::max(0, cxUserName->findText(user)));
}

void TfrmEventEdit::storeRow()
{
    ListTable* t = boundTable();
    if (!t) return;
    RowSet& rows = t->rows();
    const int row = rows.editRow();
    // Empty text is stored as null rather than as an empty string.
    auto set = [&rows, row](const char* field, const QString& v) { rows.setValue(row, field, v.isEmpty() ? QVariant() : QVariant(v)); };
    set("FBillCode", cxBillCode->text().trimmed());
    set("FBillDate", cxBillDate->text());
    set("FClientID", m_clientID);
    set("FHintDate", cxHintDate->text());
    set("FUserName", cxUserName->currentText());
    set("FRemark", cxRemark->toPlainText());
}

void TfrmEventEdit::showEvent(QShowEvent* e)
{
    TListEditDialog::showEvent(e);
    // The row is read only on the first show, so hiding and showing again keeps what was typed.
    if (!m_loaded) {
        m_loaded = true;
        loadRow();
    }
    cxBillCode->setFocus();
    cxBillCode->selectAll();
}

bool TfrmEventEdit::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    const int i = m_order.indexOf(w);
    if (i >= 0 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the reminder text is left alone so it can add a line.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && w != cxRemark) {
            // While the completer popup is open, Enter goes on to pick a match instead of moving
            // focus.
            if (auto* box = qobject_cast<QLineEdit*>(w); box && box->completer() && box->completer()->popup()->isVisible())
                return false;
            if (i + 1 < m_order.size()) m_order.at(i + 1)->setFocus();
            else btnSaveAdd->setFocus();
            return true;
        }
    }
    if (i >= 0 && event->type() == QEvent::MouseButtonDblClick) {
        if (w == cxClientCode || w == cxClientName) {
            // Either member box opens the member selector; an empty result leaves the member
            // unchanged.
            const QString id = RunSelector(QStringLiteral("TfrmSelClient"), this);
            if (!id.isEmpty()) setClient(id);
            return true;
        }
        if (w == cxUserName) {
            const QString id = RunSelector(QStringLiteral("TfrmSelEmployee"), this);
            if (!id.isEmpty() && DM) {
                QString name = DM->lookup(QStringLiteral("qryEmployee")).lookup(id, QStringLiteral("FName")).toString();
                // When the employee lookup has no name for the chosen key, DM->SelName is used
                // instead.
                if (name.isEmpty()) name = DM->SelName;
                if (cxUserName->findText(name) < 0) cxUserName->addItem(name);
                cxUserName->setCurrentIndex(cxUserName->findText(name));
            }
            return true;
        }
    }
    return TListEditDialog::eventFilter(watched, event);
}

void TfrmEventEdit::done(int r)
{
    // Only closing with OK or Yes stores and checks the row; any other result closes without
    // touching it.
    if ((r == mrOk || r == mrYes) && boundTable() && DM) {
        storeRow();
        RowSet& rows = boundTable()->rows();
        const int row = rows.editRow();
        // The check gets the row key, the boxes' current values and the held member key.
        const EventRules::Refusal refusal = EventRules::check(
            DM->AdoConn(), {rows.value(row, "FBillID").toString(), cxBillCode->text(), cxBillDate->text(), m_clientID,
                            cxHintDate->text(), cxRemark->toPlainText()});
        if (!refusal.message.isEmpty()) {
            refusal.info ? Prompt::info(refusal.message) : Prompt::hint(refusal.message);
            if (QWidget* w = findChild<QWidget*>(refusal.focus)) w->setFocus();
            // Returning without calling the base keeps the dialog open, with the row already
            // holding the stored values.
            return;
        }
    }
    TListEditDialog::done(r);
}
