/*
 * Deletes a sale's lines, vouchers and header in one transaction, and reports failures through the
 * result and `error` rather than by throwing.
 */
#include "core/PosSaleDelete.h"

#include "core/DataModule.h"

bool deletePosSale(const QString& billID, QString* error)
{
    Database& db = DM->AdoConn();
    try {
        Database::Transaction tx(db);
        db.exec(QStringLiteral("delete from S_PosList where FBillID=?"), {billID});
        db.exec(QStringLiteral("delete from S_PosVoucher where FBillID=?"), {billID});
        // Only the header's row count decides whether the sale exists, and returning here skips
        // the commit.
        if (db.exec(QStringLiteral("delete from S_PosMain where FBillID=?"), {billID}).numRowsAffected() < 1) {
            if (error) *error = QStringLiteral("单据不存在！");
            return false;
        }
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.message();
        return false;
    }
}
