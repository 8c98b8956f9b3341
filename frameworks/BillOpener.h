#pragma once
#include <QList>
#include <QString>

class QWidget;

// Implemented by every bill window that can be opened on one stored bill. OpenBill hands
// over the bill ID after creating the window and before showing it; the window then opens
// on that bill instead of a new one.
class OpensBill {
public:
    virtual ~OpensBill() = default;
    virtual void setOpenBill(const QString& billID) = 0;
};

// A bill kind as the query windows name it, the module whose entry right opening it needs,
// and its bill window.
struct OpenBillKind {
    QString kind;      // "采购进货"
    QString moduleID;  // "Buy001"
    QString className; // "TfrmBuyMain"
};

namespace OpenBillKinds {
const QList<OpenBillKind>& all();
const OpenBillKind* find(const QString& kind); // exact text; nullptr when unknown
} // namespace OpenBillKinds

// Opens the bill window of `billKind` on bill `billID`, modally, and frees it. Does nothing
// when either argument is empty, the kind is unknown, the entry right is refused (with its
// message) or the bill window is not registered. `owner` may be null: the front counter has
// no main window, and the bill window then has no owner.
void OpenBill(const QString& billKind, const QString& billID, QWidget* owner = nullptr);
