/*
 * Works out which cash vouchers a sale may use on a given day, and records the vouchers the
 * payment took. offered() totals the sale's money per goods and reads the voucher kinds valid that
 * day. It then computes the cap of each kind from the goods that kind covers. record() rewrites
 * the voucher lines from the payment result.
 */
#include "core/Vouchers.h"

#include "core/BillLineSet.h"
#include "core/DataModule.h"

#include <QHash>
#include <QSet>

QList<Charge::Voucher> Vouchers::offered(const QDate& day, const BillLineSet& goodsLines)
{
    QList<Charge::Voucher> out;
    if (!day.isValid()) return out;
    // Money is summed per goods id in long double and rounded only once per cap at the end.
    QHash<QString, long double> moneyByGoods;
    long double all = 0;
    for (int r = 0; r < goodsLines.lineCount(); ++r) {
        if (goodsLines.isBlank(r)) continue;
        const double m = goodsLines.value(r, QStringLiteral("FAllMoney")).toDouble();
        moneyByGoods[goodsLines.value(r, QStringLiteral("FGoodsID")).toString()] += m;
        all += m;
    }
    // A sale with no positive total has nothing for a voucher to cover.
    if (all <= 0) return out;
    // A kind is valid if it starts before the next day and ends on or after this day, so a stored
    // time of day on either bound does not exclude that day.
    const QString from = day.toString(Qt::ISODate), until = day.addDays(1).toString(Qt::ISODate);
    const QList<QSqlRecord> kinds = DM->OpenSQL(
        QStringLiteral("select FBillID, FName, coalesce(FIsAll,0) from S_CashMain where FFirstDate<? and FEndDate>=? "
                       "order by FBillDate desc, FMakeTime desc, FBillID"),
        {until, from});
    for (const QSqlRecord& k : kinds) {
        Charge::Voucher v;
        v.billID = k.value(0).toString();
        v.name = k.value(1).toString();
        for (const QSqlRecord& f : DM->OpenSQL(
                 QStringLiteral("select distinct FMoney from S_CashMoney where FBillID=? and FMoney>0 order by FMoney"), {v.billID}))
            v.faces << f.value(0).toDouble();
        // A kind covering everything may cover the whole sale. Otherwise its cap is the money of
        // the covered goods only. For example, with goods X 30 and Y 20, a kind naming only X gets
        // a cap of 30, and an all-goods kind gets 50.
        if (k.value(2).toInt() != 0) {
            v.cap = static_cast<double>(all);
        } else {
            QSet<QString> covered;
            for (const QSqlRecord& g : DM->OpenSQL(QStringLiteral("select FGoodsID from S_CashGoods where FBillID=?"), {v.billID}))
                covered.insert(g.value(0).toString());
            long double cap = 0;
            for (auto it = moneyByGoods.begin(); it != moneyByGoods.end(); ++it)
                if (covered.contains(it.key())) cap += it.value();
            v.cap = static_cast<double>(cap);
        }
        // Rounds the cap to two decimals, e.g. 29.999 becomes 30.00.
        v.cap = QString::number(v.cap, 'f', 2).toDouble();
        // Kinds with nothing to cover or with no positive face value are left out.
        if (v.cap > 0 && !v.faces.isEmpty()) out << v;
    }
    return out;
}

void Vouchers::record(BillLineSet& voucherLines, const Charge::Result& paid)
{
    // The old lines are cleared first, so a payment without vouchers leaves no voucher lines.
    voucherLines.removeAll();
    if (paid.voucherBillID.isEmpty() || paid.voucher() <= 0) return;
    voucherLines.appendLine({{"FCashBillID", paid.voucherBillID},
                             {"FMoney", paid.voucherFace.toDouble()},
                             {"FAmount", paid.voucherCount.toDouble()},
                             {"FAllMoney", paid.voucher()}});
}
