#pragma once
#include <QString>
#include <QVariant>

// What the core logic needs of a bill's open line set.
class LineTable {
public:
    virtual ~LineTable() = default;
    virtual bool isOpen() const { return true; }
    virtual int lineCount() const = 0;
    virtual QVariant lineValue(int row, const QString& field) const = 0;
};
