#pragma once
#include "database/Database.h"

#include <QHash>
#include <QList>
#include <QString>

// The negative-stock rule inside a save or delete transaction. The check before the save
// reads stock another workstation may be taking at the same moment; the guard reads the
// current stock of the rows the bill touches when the transaction starts (locking them on
// PostgreSQL, in one order, so that two workstations queue instead of deadlocking; SQLite's
// write lock serialises anyway) and, once the bill is written, tells whether the bill took a
// row below zero.
class StockGuard {
public:
    struct Key {
        QString goods, colour, stock;
        bool operator==(const Key& o) const { return goods == o.goods && colour == o.colour && stock == o.stock; }
    };

    StockGuard(Database& db, const QList<Key>& keys);
    bool wentNegative() const;

private:
    QHash<QString, double> read(bool lock) const;
    Database& m_db;
    QList<Key> m_keys;
    QHash<QString, double> m_before;
};
