/*
 * Maps a bill-kind text to its window and opens that window modally on one stored bill, checking
 * the entry right first. The list is rebuilt from the registered bill kinds on each call, keeping
 * only kinds that have an OpenBill text.
 */
#include "frameworks/BillOpener.h"

#include "core/BillKinds.h"
#include "core/DataModule.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"

#include <QWidget>
#include <QtDebug>

// Derived from the registered bill kinds: their OpenBill text, the right OpenBill checks
// (the kind's own module unless it names another) and their window.
const QList<OpenBillKind>& OpenBillKinds::all()
{
    static QList<OpenBillKind> kinds;
    // The static list is cleared and refilled on every call, so a reference or pointer from all()
    // or find() stays valid only until the next call to all().
    kinds.clear();
    for (const BillKind& k : BillKinds::all())
        if (!k.openBillKind.isEmpty())
            kinds << OpenBillKind{k.openBillKind, k.openModuleID.isEmpty() ? k.moduleID : k.openModuleID, k.className};
    return kinds;
}

const OpenBillKind* OpenBillKinds::find(const QString& kind)
{
    for (const OpenBillKind& k : all())
        if (k.kind == kind) return &k;
    return nullptr;
}

void OpenBill(const QString& billKind, const QString& billID, QWidget* owner)
{
    if (billKind.isEmpty() || billID.isEmpty()) return;
    const OpenBillKind* found = OpenBillKinds::find(billKind);
    if (!found) return;
    // A copy, so k stays valid even if all() runs again while the window is open.
    const OpenBillKind kind = *found;
    const OpenBillKind* k = &kind;
    // A true result from CheckEnterRight ends here without opening any window.
    if (DM->CheckEnterRight(k->moduleID, true)) return;
    const bool opened = ModalWindow::open(k->className, owner, [&](QWidget* w) {
        // A window that does not implement OpensBill still opens, but only with a warning.
        if (auto* bill = dynamic_cast<OpensBill*>(w)) bill->setOpenBill(billID);
        else qWarning("%s cannot open a stored bill", qPrintable(k->className));
    });
    if (!opened) qWarning("bill window %s is not available", qPrintable(k->className));
}
