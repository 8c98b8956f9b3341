#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

// A query window opened by another window to pick one row instead of opening the bill.
class BillQueryCaller {
public:
    virtual ~BillQueryCaller() = default;
    // callerKey names the caller ("frmReturnCall"); take receives the double-clicked row's columns.
    virtual void setCaller(const QString& callerKey, std::function<void(const QVariantMap& row)> take) = 0;
};
