#pragma once
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

class BillLineSet;

// A window a selection dialog serves besides the bill windows' goods lines. The opener
// registers itself while it is open and sets its caller key on the dialog; the dialog finds
// it here by that key and by the interface it needs, never by window name.
class SelectionCaller {
public:
    virtual ~SelectionCaller() = default;
    virtual QString callerKey() const = 0;
};

// The return call dialog ("frmReturnCall") and the front counter ("frmPosMain") take a
// chosen member: the first copies its card, name, plate and phones into its record, the
// second reopens its member and history queries for it and clears its card box.
class TakesMember : public virtual SelectionCaller {
public:
    virtual void takeMember(const QSqlRecord& member) = 0;
};

// The stock list ("frmStockList") takes one goods item into its goods box.
class TakesGoodsItem : public virtual SelectionCaller {
public:
    virtual void takeGoodsItem(const QString& goodsID, const QString& goodsName) = 0;
};

// Repair order, estimate and settlement ("frmServiceMain", "frmPrizeMain", "frmFootMain")
// take charge items into their charge lines.
class TakesCharges : public virtual SelectionCaller {
public:
    virtual BillLineSet* chargeLines() = 0; // null when the bill is not being edited
    virtual bool writesChargeName() const { return false; }
    // The caller recomputes its line money after a line was written.
    virtual void linesTaken() {}
};

// The dispatch window ("frmServiceSend") takes workers into the lines of its current
// service item.
class TakesWorkers : public virtual SelectionCaller {
public:
    virtual BillLineSet* workerLines() = 0; // null when not being edited
    // FBillID and FListID of the current service item.
    virtual QVariant currentItem(const QString& field) const = 0;
    virtual void linesTaken() {}
};

// The stocktaking bill ("frmStockCheckMain") takes stock rows.
class TakesStockRows : public virtual SelectionCaller {
public:
    virtual BillLineSet* stockCheckLines() = 0; // null when not being edited
    virtual QVariant stockCheckHeader(const QString& field) const = 0; // FStockID
    virtual void linesTaken() {}
};

namespace SelectionCallers {
void add(SelectionCaller* caller);
void remove(SelectionCaller* caller);
// The latest registered caller with this key that implements T.
template <class T>
T* find(const QString& callerKey);
SelectionCaller* findAny(const QString& callerKey, const std::function<bool(SelectionCaller*)>& fits);
} // namespace SelectionCallers

template <class T>
T* SelectionCallers::find(const QString& callerKey)
{
    return dynamic_cast<T*>(findAny(callerKey, [](SelectionCaller* c) { return dynamic_cast<T*>(c) != nullptr; }));
}
