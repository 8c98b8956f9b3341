#pragma once
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class BillSession;

// A multiple-choice selection dialog (the goods selector) serves one caller, told by the
// caller key its opener sets before showing it.
class ServesCaller {
public:
    virtual ~ServesCaller() = default;
    virtual void setCallerKey(const QString& callerKey) = 0;
};

// A bill window that takes chosen rows into its lines while a selector is open. The
// selector finds it by its caller key (the bill window's key) and hands over one chosen
// row per double click; the bill fills its current line by its own rules and keeps one
// blank line at the end.
class TakesLines {
public:
    virtual ~TakesLines() = default;
    virtual QString callerKey() const = 0;
    virtual BillSession& billSession() = 0;
    // One chosen goods row (Bs_GoodsInfo columns), written by the goods dialog's rule for
    // this caller key (core/GoodsPick.h); `dialogDiscount` is the dialog's own discount box.
    // False when the bill is not in edit state.
    virtual bool takeGoods(const QSqlRecord& goods, const QVariant& dialogDiscount = {}) = 0;
};

// The bill windows open now, by caller key; the latest opened wins.
namespace BillLineTargets {
void add(TakesLines* target);
void remove(TakesLines* target);
TakesLines* find(const QString& callerKey);
} // namespace BillLineTargets
