/*
 * Lets a bill take over lines from earlier bills under a TakeOverKind. bills() and lines() build
 * the picker's queries, and take() copies one source row into a line set after checking that it
 * still has an open amount and is not already on the bill. takeBill() and takeBillAll() repeat
 * take() quietly for every line of a source bill, across one or several sets. withinOpen() runs
 * during save and counts the sources that the bill's stored lines have pushed below zero.
 */
#include "core/TakeOver.h"

#include "core/BillSession.h"
#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "database/Schema.h"

namespace {
// Null becomes an empty string, so a null reference and an empty one compare as equal in the
// duplicate check.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Joins for the names the picker shows, only for the columns the source table has.
QString nameJoins(const QString& table, QString& fields)
{
    // Appends the name columns to `fields` and returns the joins to add. The joins depend on which
    // id columns `table` has, so a table without FUnitID gets no unit join.
    const Schema& s = Schema::instance();
    QString joins;
    // Names a line table stores itself (a settlement's lines) come from the line, not the join.
    auto add = [&](const QString& alias, const QString& name) {
        // A name column is fetched from the join only when the line table lacks it. For example, a
        // table that has FGoodsID and FGoodsName still joins B but takes only FSpec from it.
        if (!s.hasColumn(table, name)) fields += QStringLiteral(",%1.%2").arg(alias, name);
    };
    if (s.hasColumn(table, QStringLiteral("FGoodsID"))) {
        add(QStringLiteral("B"), QStringLiteral("FGoodsName"));
        add(QStringLiteral("B"), QStringLiteral("FSpec"));
        joins += QStringLiteral(" left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID");
    }
    if (s.hasColumn(table, QStringLiteral("FUnitID"))) {
        add(QStringLiteral("C"), QStringLiteral("FChUnitName"));
        joins += QStringLiteral(" left join Bs_Unit C on A.FUnitID=C.FUnitID");
    }
    if (s.hasColumn(table, QStringLiteral("FColourID"))) {
        add(QStringLiteral("D"), QStringLiteral("FChColourName"));
        joins += QStringLiteral(" left join Bs_Colour D on A.FColourID=D.FColourID");
    }
    if (s.hasColumn(table, QStringLiteral("FChargeID"))) {
        add(QStringLiteral("F"), QStringLiteral("FChargeName"));
        joins += QStringLiteral(" left join Bs_ChargeInfo F on A.FChargeID=F.FChargeID");
    }
    if (s.hasColumn(table, QStringLiteral("FStockID"))) {
        // The stock name is always taken from the join because it does not go through add().
        fields += QStringLiteral(",E.FStockName");
        joins += QStringLiteral(" left join Bs_StockInfo E on A.FStockID=E.FStockID");
    }
    return joins;
}
} // namespace

QList<QSqlRecord> TakeOver::bills(const TakeOverKind& k, const Filter& f)
{
    // At bill level each source header is one pickable row, so its open amount is computed here
    // over M.
    const bool byBill = k.level == TakeOverKind::Level::Bills;
    QString sql = QStringLiteral("select M.*");
    if (!k.partnerNameColumn.isEmpty()) sql += QStringLiteral(",") + k.partnerNameColumn;
    if (byBill) sql += QStringLiteral(",(%1) AS FOpenAmount").arg(k.openExpression);
    // The "where 1=1" lets every optional filter below start with " and".
    sql += QStringLiteral(" from %1 M %2 where 1=1").arg(k.sourceHeader, k.partnerJoin);
    Params params;
    if (!k.partnerField.isEmpty() && !f.partner.isEmpty()) {
        sql += QStringLiteral(" and M.%1=?").arg(k.partnerField);
        params << f.partner;
    }
    if (!f.billCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" and M.FBillCode like ?");
        // Matches any bill number containing the typed text, e.g. "12" matches both "A0012" and
        // "1203".
        params << QStringLiteral("%") + f.billCode.trimmed() + QStringLiteral("%");
    }
    if (f.from.isValid()) {
        sql += QStringLiteral(" and M.FBillDate>=?");
        params << f.from.toString(Qt::ISODate);
    }
    if (f.to.isValid()) {
        sql += QStringLiteral(" and M.FBillDate<?");
        // The end day is made inclusive by comparing with the start of the next day, so rows
        // stamped with a time on the last day still pass.
        params << f.to.addDays(1).toString(Qt::ISODate);
    }
    if (!k.sourceCondition.isEmpty()) sql += QStringLiteral(" and (%1)").arg(k.sourceCondition);
    // The open-only filter applies only at bill level, where the header carries the open
    // expression.
    if (byBill && k.openOnly) sql += QStringLiteral(" and abs(%1)>0.000001").arg(k.openExpression);
    sql += QStringLiteral(" order by M.FBillDate,M.FBillCode");
    return DM->OpenSQL(sql, params);
}

QList<QSqlRecord> TakeOver::lines(const TakeOverKind& k, const QString& sourceBillID)
{
    // At bill level there is no line table, so there are no lines to show.
    if (k.sourceLines.isEmpty()) return {};
    // FOpenAmount is evaluated over A, the line row, and FBillCode comes from the header joined as
    // M.
    QString fields = QStringLiteral("A.*,M.FBillCode,(%1) AS FOpenAmount").arg(k.openExpression);
    const QString joins = nameJoins(k.sourceLines, fields);
    return DM->OpenSQL(QStringLiteral("select %1 from %2 A left join %3 M on A.FBillID=M.FBillID%4 where A.FBillID=? order by A.FListID")
                           .arg(fields, k.sourceLines, k.sourceHeader, joins),
                       {sourceBillID});
}

bool TakeOver::take(BillSession& bill, int set, const QSqlRecord& source, bool quiet)
{
    // Uses the take-over declared on the set itself.
    return take(bill, set, bill.lineKind(set).takeOver, source, quiet);
}

bool TakeOver::take(BillSession& bill, int set, const TakeOverKind& k, const QSqlRecord& source, bool quiet)
{
    BillLineSet& lines = bill.lines(set);
    const double open = source.value(QStringLiteral("FOpenAmount")).toDouble();
    // Line level needs more than 0.000001 still open. Bill level also accepts an amount below
    // -0.000001, so an open of -5 is taken at bill level but refused at line level, and 0 is
    // refused at both levels.
    if (open <= 0.000001 && !(k.level == TakeOverKind::Level::Bills && open < -0.000001)) {
        if (!quiet) Prompt::info(k.doneMessage);
        return false;
    }
    const QStringList key = k.referenceKey();
    QStringList sourceKey;
    // Takes the source-side columns of the first two references, which pair by position with the
    // line columns in `key`.
    for (const auto& r : k.references.mid(0, 2)) sourceKey << r.second;
    for (int r = 0; r < lines.lineCount(); ++r) {
        // With no reference key nothing counts as a duplicate, so the same source can be taken
        // more than once.
        bool same = !key.isEmpty();
        for (int i = 0; i < key.size() && same; ++i)
            same = text(lines.value(r, key.at(i))) == text(source.value(sourceKey.at(i)));
        if (same) {
            if (!quiet) Prompt::info(k.duplicateMessage);
            return false;
        }
    }
    QVariantMap values;
    // Later inserts overwrite earlier ones with the same name: references override copied columns,
    // and the open amount overrides both in openField.
    for (const QString& c : k.copied) values.insert(c, source.value(c));
    for (const auto& [column, from] : k.references) values.insert(column, source.value(from));
    values.insert(k.openField, open);
    // Sets that keep a trailing blank line fill that line. Other sets append a new line.
    const int row = bill.lineKind(set).blankLine ? lines.ensureBlankLine() : lines.appendLine();
    if (DM && source.indexOf(QStringLiteral("FGoodsID")) >= 0) {
        // The goods names show from the lookup without another read.
        DM->lookup(QStringLiteral("qryGoodsInfo")).ensure({source.value(QStringLiteral("FGoodsID"))});
    }
    // The lookup is filled before the values are set, so the line's goods names can be found as
    // soon as the line shows.
    lines.setValues(row, values);
    // The line's money is recalculated from the values just set, which include the open amount.
    bill.calcLineMoney(set, row);
    // The blank line was just filled, so a new trailing blank line is needed.
    if (bill.lineKind(set).blankLine) lines.ensureBlankLine();
    return true;
}

int TakeOver::takeBill(BillSession& bill, int set, const QString& sourceBillID)
{
    // Uses the set's declared take-over.
    return takeBill(bill, set, bill.lineKind(set).takeOver, sourceBillID);
}

int TakeOver::takeBill(BillSession& bill, int set, const TakeOverKind& k, const QString& sourceBillID)
{
    int taken = 0;
    for (const QSqlRecord& line : lines(k, sourceBillID))
        if (take(bill, set, k, line, true)) ++taken;
    return taken;
}

int TakeOver::takeBillAll(BillSession& bill, const QList<Source>& sources, const QString& sourceBillID)
{
    int taken = 0;
    // Each set takes from its own kind's line table, in list order, under the same source bill id.
    // The counts of all sets are added together.
    for (const Source& s : sources) taken += takeBill(bill, s.set, s.kind, sourceBillID);
    return taken;
}

bool TakeOver::withinOpen(BillSession& bill, int set)
{
    const LineSetKind& ls = bill.lineKind(set);
    const TakeOverKind& k = ls.takeOver;
    // The check is skipped when the set has no take-over, no message or fewer than two references,
    // because line level needs both references.
    if (k.isEmpty() || k.overMessage.isEmpty() || k.references.size() < 2) return true;
    const QString own = Schema::instance().table(ls.table)->name;
    QString match;
    // At line level the bill's line must match the source line by bill id and list id. At bill
    // level it must match only the source header id.
    if (k.level == TakeOverKind::Level::Lines)
        match = QStringLiteral("R.%1=A.FBillID AND R.%2=A.FListID").arg(k.references.at(0).first, k.references.at(1).first);
    else
        match = QStringLiteral("R.%1=M.FBillID").arg(k.references.at(0).first);
    const QString source = k.level == TakeOverKind::Level::Lines ? k.sourceLines + QStringLiteral(" A") : k.sourceHeader + QStringLiteral(" M");
    // Led by this bill's own lines (their index on the bill key), each joined to what it takes.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 R JOIN %2 ON %3 WHERE R.%4=? AND (%5) < -0.000001")
                            .arg(own, source, match, ls.billKey, k.openExpression);
    // No source is overdrawn, so the save may go on. Otherwise the result is whatever bill.refuse
    // gives for the set's message.
    if (DM->AdoConn().scalar(sql, {bill.billID()}).toInt() == 0) return true;
    return bill.refuse(k.overMessage);
}
