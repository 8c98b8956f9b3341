/*
 * Builds the workshop bill window shared by estimate, repair order and settlement, and tells them
 * apart by the header table: only "WX_FootMain" gets the type label and writes charge names
 * itself. The constructor reworks the toolbar: the audit action becomes batch print, and print
 * opens a template menu; both run through guarded. Entering a card or leaving the owner box fills
 * the car particulars through RepairKinds. m_carsOf records whose particulars are shown, so
 * leaving the owner box with the owner unchanged keeps what was typed. Quoting opens a picker
 * aimed at the session, and afterwards every grid moves to the last line of its set.
 */
#include "repair/TfrmRepairBill.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/BillLineTargets.h"
#include "frameworks/bill/TfrmTakeOverPicker.h"
#include "frameworks/grid/DataGrid.h"
#include "printing/PrintMenu.h"
#include "printing/ReportPrinting.h"
#include "printing/TfrmPrintSet.h"
#include "repair/RepairKinds.h"
#include "repair/RepairPrint.h"
#include "frameworks/ToolbarRights.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QTimer>

namespace {
// The batch print's dialog, as the workshop windows open it.
const bool printSetRegistered = (WindowRegistry::add({QStringLiteral("TfrmPrintSet"), QStringLiteral("frmPrintSet"),
                                                      [](QWidget* owner) -> QWidget* {
                                                          return new TfrmPrintSet(RepairPrint::kReports, owner);
                                                      }}),
                                 true);

// Null becomes empty and anything else is trimmed, so a value made only of spaces counts as empty.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
} // namespace

TfrmRepairBill::TfrmRepairBill(const BillWindowDef& def, QWidget* owner) : TfrmAllBillParent(def, owner)
{
    // The audit button is reused for batch print, and rights are applied to it again under this
    // window's module.
    act_Audit->setText(QStringLiteral("批打印"));
    // The rights were applied to the button under its former caption.
    act_Audit->setEnabled(true);
    // Without DM no rights are applied, so the button stays enabled.
    if (DM) ApplyToolbarRights({act_Audit}, DM->CurRoleID, def.kind.moduleID);
    connect(act_Audit, &QAction::triggered, this, [this] { guarded([this] { batchPrint(); }); });
    // Drops every handler the base class connected from print to this window, so print only opens
    // the template menu.
    disconnect(act_Print, nullptr, this, nullptr);
    connect(act_Print, &QAction::triggered, this, [this] { guarded([this] { printMenu(); }); });
    BillSession& bill = session();
    // The settlement is told apart by its header table, compared without regard to case.
    const bool foot = bill.kind().headerTable.compare(QStringLiteral("WX_FootMain"), Qt::CaseInsensitive) == 0;
    m_foot = foot;
    // The estimate and the repair order show charge names from the charge list.
    if (!foot)
        bill.lines(RepairKinds::Charges).setDisplayFields({{"FChargeName", "qryCharge", "FChargeID", "FChargeName"}});
    // Every bill kind picks charges through the selector, whether or not charge names are shown
    // from the list.
    grids().at(RepairKinds::Charges)->picker = [this](LineGrid& grid) { pickCharge(grid); };
    if (foot) {
        // Only the settlement gets a red label showing its type; the label is placed in the layout
        // only when the title's parent has one.
        m_typeLabel = new QLabel(lblTitle->parentWidget());
        m_typeLabel->setObjectName(QStringLiteral("lblBillType"));
        m_typeLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16pt;"));
        if (QLayout* l = lblTitle->parentWidget()->layout()) l->addWidget(m_typeLabel);
    }
    // On entering edit, the current owner is recorded, so a later ownerLeft with the same owner
    // does not overwrite the loaded car particulars.
    connect(&bill, &BillSession::stateChanged, this, [this](bool editing) {
        if (editing) m_carsOf = text(session().header(QStringLiteral("FClientID")));
        // The card box holds what is being typed: a new or saved bill starts without it.
        if (auto* card = qobject_cast<QLineEdit*>(headerControl(QStringLiteral("TxtCardNo")))) card->clear();
    });
    // The window is registered for its whole lifetime, and the destructor removes it again.
    SelectionCallers::add(this);
}

TfrmRepairBill::~TfrmRepairBill() { SelectionCallers::remove(this); }

BillLineSet* TfrmRepairBill::chargeLines()
{
    // Null outside editing, so charge picks reach the charge lines only while the bill is being
    // edited.
    return session().isEditing() ? &session().lines(RepairKinds::Charges) : nullptr;
}

void TfrmRepairBill::linesTaken()
{
    LineGrid* grid = grids().at(RepairKinds::Charges);
    // Moves the charges grid to the last line, the one a pick just filled; with no lines at all
    // this passes -1.
    grid->setCurrentSourceRow(session().lines(RepairKinds::Charges).lineCount() - 1);
}

// Returns true as soon as one line in any set has a non-blank FServiceBillID, and false for a bill
// with no lines.
bool TfrmRepairBill::holdsQuotedLines(const BillSession& bill)
{
    for (int s = 0; s < bill.setCount(); ++s) {
        const BillLineSet& lines = bill.lines(s);
        for (int r = 0; r < lines.lineCount(); ++r)
            if (!text(lines.value(r, QStringLiteral("FServiceBillID"))).isEmpty()) return true;
    }
    return false;
}

void TfrmRepairBill::enterCard(const QString& card)
{
    auto* box = qobject_cast<QLineEdit*>(headerControl(QStringLiteral("TxtCardNo")));
    // When the card is found, the owner is recorded first, so the ownerLeft that follows sees no
    // change and leaves the particulars alone.
    if (RepairKinds::enterCard(session(), card)) {
        m_carsOf = text(session().header(QStringLiteral("FClientID")));
        if (box) box->clear();
        showHeader();
    } else if (box && session().isEditing() && !card.trimmed().isEmpty()) {
        // Not found: the number stays selected for typing it again (after Enter has moved on).
        QTimer::singleShot(0, box, [box] {
            box->setFocus();
            box->selectAll();
        });
    }
}

void TfrmRepairBill::ownerLeft()
{
    const QString client = text(session().header(QStringLiteral("FClientID")));
    // With the same owner as last filled, nothing is copied: leaving the box untouched after a
    // card entry keeps that card's car.
    if (client == m_carsOf) return;
    m_carsOf = client;
    RepairKinds::copyCar(session());
    showHeader();
}

void TfrmRepairBill::typeLeft()
{
    // Lines are priced the same under A and B; the money is worked out again all the same.
    BillSession& bill = session();
    // calcLineMoney runs on every line of every set, blank entry rows included.
    for (int s = 0; s < bill.setCount(); ++s)
        for (int r = 0; r < bill.lines(s).lineCount(); ++r) bill.calcLineMoney(s, r);
    stateUpdated();
}

void TfrmRepairBill::stateUpdated()
{
    // Only settlements have the label; other bills stop here.
    if (!m_typeLabel) return;
    const QString type = text(session().header(QStringLiteral("FBillType")));
    // For example, type "A" shows "A单", and an empty type clears the label.
    m_typeLabel->setText(type.isEmpty() ? QString() : type + QStringLiteral("单"));
}

void TfrmRepairBill::act_QuoteExecute()
{
    BillSession& bill = session();
    const QString client = text(bill.header(QStringLiteral("FClientID")));
    // An owner is required first, because the picker is limited to this partner.
    if (client.isEmpty()) {
        Prompt::info(QStringLiteral("请先选择车主!"));
        if (QWidget* w = headerControl(QStringLiteral("FClientID"))) w->setFocus();
        return;
    }
    QList<TakeOver::Source> sources;
    if (bill.kind().headerTable.compare(QStringLiteral("WX_FootMain"), Qt::CaseInsensitive) == 0) {
        const QString type = text(bill.header(QStringLiteral("FBillType")));
        // A settlement also needs its type, since footSources chooses the sources by it.
        if (type.isEmpty()) {
            Prompt::info(QStringLiteral("请先选择单据类型!"));
            if (QWidget* w = headerControl(QStringLiteral("FBillType"))) w->setFocus();
            return;
        }
        sources = RepairKinds::footSources(type);
    } else {
        sources = RepairKinds::serviceSources();
    }
    cxBillCode->setFocus();
    // The picker declares the sets it fills (items, parts, charges).
    auto prepare = [this, client](QWidget* w) {
        if (auto* picker = qobject_cast<TfrmTakeOverPicker*>(w)) {
            picker->setPartner(client);
            picker->setTarget(&session());
        }
    };
    // Opens the first source's picker class by name; if that fails, a generic TfrmTakeOverPicker
    // over all the sources runs instead, prepared the same way.
    if (!ModalWindow::open(sources.first().kind.pickerClass, this, prepare)) {
        TfrmTakeOverPicker picker(sources, this);
        prepare(&picker);
        ModalWindow::run(&picker);
    }
    // After the picker closes, each grid moves to the last line of its set.
    for (int s = 0; s < bill.setCount(); ++s) grids().at(s)->setCurrentSourceRow(bill.lines(s).lineCount() - 1);
}

// The charge selector stays open: every pick fills the entry row of the charges and a new
// entry row follows (TakesCharges).
void TfrmRepairBill::pickCharge(LineGrid&)
{
    // With no charge selector registered, picking a charge does nothing.
    if (!WindowRegistry::find(QStringLiteral("TfrmSelCharge"))) return;
    ModalWindow::open(QStringLiteral("TfrmSelCharge"), this, [this](QWidget* w) {
        // The selector receives this window's caller key, so its picks come back here through
        // TakesCharges.
        if (auto* s = dynamic_cast<ServesCaller*>(w)) s->setCallerKey(callerKey());
    });
    linesTaken();
}

ReportData TfrmRepairBill::printData()
{
    BillSession& bill = session();
    // Prints from the stored bill ID together with the list grid's view as "qryList"; the fields
    // of the first title record then become title values.
    ReportData d = RepairPrint::data(bill.kind(), bill.billID(), windowTitle(),
                                     ReportDataset::fromView(QStringLiteral("qryList"), *DBGridEh1->view()));
    const QList<QSqlRecord> title = bill.printTitle();
    if (!title.isEmpty())
        for (int i = 0; i < title.first().count(); ++i) d.setTitleValue(title.first().fieldName(i), title.first().value(i));
    return d;
}

void TfrmRepairBill::printMenu()
{
    // With no bill there is no menu.
    if (session().billCount() == 0) return;
    BuildPrintMenu(session().kind().windowKey, pm_printview, [this] { return printData(); });
    // The menu pops up at the mouse only when at least one template entry was added.
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}

void TfrmRepairBill::batchPrint()
{
    BillSession& bill = session();
    // Batch printing needs a stored bill that is not being edited and has at least one non-blank
    // item line.
    if (bill.billCount() == 0 || bill.isEditing()) return;
    bool any = false;
    for (int r = 0; r < bill.lines(RepairKinds::Items).lineCount() && !any; ++r) any = !bill.lines(RepairKinds::Items).isBlank(r);
    if (!any) return;
    TfrmPrintSet dialog(RepairPrint::kReports, this);
    ModalWindow::run(&dialog);
    if (dialog.result() != QDialog::Accepted) return;
    const ReportData data = printData();
    // Each chosen report prints its chosen number of copies; a failure is reported and the
    // remaining reports still print.
    for (const auto& [name, copies] : dialog.chosen())
        if (!PrintReport(RepairPrint::kWindowKey, name, copies, data))
            Prompt::info(QStringLiteral("报表“%1”打印失败!").arg(name));
}
