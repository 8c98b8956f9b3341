/*
 * Runs one bill window's data: it reads the headers of the current day or month (plus a requested
 * bill) into memory, keeps a current index, and opens every line set of the kind for the current
 * bill. add() or edit() copies the header into a buffer that setHeader() changes. save() runs the
 * kind's checks in order, then the negative-stock check, then writes the header and every line set
 * in one transaction watched by a StockGuard. The in-memory list changes only after commit. The
 * kind's callbacks run under m_calculating, so changes a callback makes itself do not call
 * callbacks again. Calls go load, then add or edit, then save or cancel; moveTo does nothing while
 * editing.
 */
#include "core/BillSession.h"

#include "core/DataModule.h"
#include "core/LineTable.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "core/TakeOver.h"
#include "database/Effects.h"
#include "database/Schema.h"

#include <QDate>
#include <QRegularExpression>

namespace {
// Header column names that the session fills itself on add and reads to find, number and date a
// bill.
const QString kBillID = QStringLiteral("FBillID");
const QString kBillCode = QStringLiteral("FBillCode");
const QString kBillDate = QStringLiteral("FBillDate");
const QString kGoods = QStringLiteral("qryGoodsInfo");

// Null and whitespace-only text both count as empty, so a header holding only spaces fails a
// Required check.
bool isEmpty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Binds the named placeholders of `sql` from `values` (only those the statement names).
QVariantMap namedParams(const QString& sql, const QVariantMap& values)
{
    QVariantMap out;
    // Each ":name" in the statement becomes one entry; a name used twice gives the same key twice
    // and so one entry.
    static const QRegularExpression placeholder(QStringLiteral(":(\\w+)"));
    auto it = placeholder.globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        QVariant v;
        // The header key is matched without regard to case, so ":fbillid" finds "FBillID"; there
        // is no break, so among keys differing only in case the last in map order wins.
        for (auto h = values.begin(); h != values.end(); ++h)
            if (h.key().compare(name, Qt::CaseInsensitive) == 0) v = h.value();
        // A placeholder with no value is bound to an empty string, not left null.
        out.insert(name, v.isNull() ? QVariant(QString()) : v);
    }
    return out;
}

// The lines of every stock-moving set as one table for the negative-stock check.
class StockLines : public LineTable {
public:
    // Borrowed from the session; the rows of these sets are laid end to end in this order.
    QList<const BillLineSet*> sets;
    int lineCount() const override
    {
        int n = 0;
        for (const BillLineSet* s : sets) n += s->lineCount();
        return n;
    }
    // Maps a row index across the sets: with sets of 3 and 2 lines, row 4 passes the first set
    // (row becomes 1) and reads row 1 of the second; a row past the end gives an invalid value.
    QVariant lineValue(int row, const QString& field) const override
    {
        for (const BillLineSet* s : sets) {
            if (row < s->lineCount()) return s->value(row, field);
            row -= s->lineCount();
        }
        return {};
    }
};
} // namespace

// The goods dialog's view of one line set of this bill.
class BillSession::SetTarget : public GoodsPickTarget {
public:
    // Holds a reference back to the session, which owns it in m_targets, so it lives no longer
    // than the session.
    SetTarget(BillSession& s, int set) : m_s(s), m_set(set) {}
    BillLineSet& pickLines() override { return m_s.lines(m_set); }
    QVariant pickHeader(const QString& field) const override { return m_s.header(field); }
    QVariant pickDiscountBox() const override { return m_s.pickDiscountBox(); }

private:
    BillSession& m_s;
    int m_set;
};

// Builds one BillLineSet per line-set kind on the shared connection and wires its signals; m_sets
// and m_targets are filled in the same order, so index i means the same set in both.
BillSession::BillSession(const BillKind& kind, QObject* parent) : QObject(parent), m_kind(kind)
{
    for (int i = 0; i < m_kind.lineSets.size(); ++i) {
        const LineSetKind& k = m_kind.lineSets.at(i);
        BillLineSet::Keys keys;
        keys.billKey = k.billKey;
        keys.keys = k.keys;
        keys.listKey = k.listKey;
        auto set = std::make_unique<BillLineSet>(DM->AdoConn(), k.table, k.filledBy, keys);
        if (k.goodsDisplay) set->setDisplayFields(BillLineSet::goodsDisplayFields());
        // The kind's lineChanged hook is skipped while another callback is already running; money
        // is recomputed afterwards for the fields listed as money inputs.
        connect(set.get(), &BillLineSet::lineChanged, this, [this, i](int row, const QString& field) {
            const LineSetKind& k = m_kind.lineSets.at(i);
            if (k.lineChanged && !m_calculating) {
                m_calculating = true;
                k.lineChanged(*this, *m_sets.at(i), row, field);
                m_calculating = false;
            }
            // calcLineMoney checks m_calculating itself, so a money field changed by a hook does
            // not recompute the line twice.
            if (k.moneyInputs.contains(field, Qt::CaseInsensitive)) calcLineMoney(i, row);
        });
        connect(set.get(), &BillLineSet::lineTyped, this, [this, i](int row, const QString& field) {
            const LineSetKind& k = m_kind.lineSets.at(i);
            // Typed (not yet committed) values reach only the kind's lineTyped hook and never
            // trigger money recomputation.
            if (k.lineTyped && !m_calculating) k.lineTyped(*this, *m_sets.at(i), row, field);
        });
        m_sets.push_back(std::move(set));
        m_targets.push_back(std::make_unique<SetTarget>(*this, i));
    }
}

BillSession::~BillSession() = default;

// Gives -1 for a set that is not owned by this session.
int BillSession::setOf(const BillLineSet& lines) const
{
    for (int i = 0; i < setCount(); ++i)
        if (m_sets.at(i).get() == &lines) return i;
    return -1;
}

GoodsPickTarget& BillSession::pickTarget(int set) { return *m_targets.at(set); }

QString BillSession::headerTableName() const { return Schema::instance().table(m_kind.headerTable)->name; }

// The range is half-open and taken from the server date, not the local clock: Day reads today up
// to the next day, any other period reads the month's first day up to the day after its last. The
// two dates are appended to params in placeholder order.
QString BillSession::periodFilter(Params& params) const
{
    const QDate today = QDate::fromString(DM->GetServerDate(), QStringLiteral("yyyy-MM-dd"));
    const QDate from = m_kind.period == BillKind::Period::Day ? today : TDM::MonthFirstDay(today);
    const QDate to = m_kind.period == BillKind::Period::Day ? today.addDays(1) : TDM::MonthLastDay(today).addDays(1);
    params << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    return QStringLiteral("(FBillDate>=? AND FBillDate<?)");
}

void BillSession::load(const QString& billID)
{
    // Small lists are read again only when their table changed; goods come with the lines.
    for (const QString& name : m_kind.lookups) {
        try {
            // Lookup lists are refreshed before the headers so the window's combo lists match the
            // bills about to be shown.
            DM->refreshLookup(name);
        } catch (const DbError&) {
            // A list whose table this account set does not have yet stays empty.
        }
    }
    Params params;
    QString where = periodFilter(params);
    // OR-ing the ID keeps a requested bill older than the period in the list.
    if (!billID.isEmpty()) {
        where += QStringLiteral(" OR FBillID=?");
        params << billID;
    }
    const TableDef* table = Schema::instance().table(m_kind.headerTable);
    // A month of a busy shop holds thousands of bills: read them in one pass, columns resolved once.
    QSqlQuery q = DM->AdoConn().exec(
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY FBillDate,FMakeTime,FBillID").arg(table->name, where), params);
    // Only columns that are both in the schema and in the result are kept, each resolved to its
    // index once, not per row.
    QList<QPair<QString, int>> columns;
    for (const ColumnDef& c : table->columns)
        if (const int i = q.record().indexOf(c.name); i >= 0) columns.append({c.name, i});
    QList<QVariantMap> headers;
    while (q.next()) {
        QVariantMap row;
        for (const auto& [name, i] : columns) row.insert(name, q.value(i));
        headers << row;
    }
    m_headers = std::move(headers);
    // The first bill is current unless the requested one is found; a missing ID leaves the first
    // bill current.
    m_current = m_headers.isEmpty() ? -1 : 0;
    if (!billID.isEmpty()) locate(billID);
    openLines();
    emit currentChanged();
}

// Reloads the period and returns to the current bill by ID; with no current bill the ID is empty
// and the first bill is shown.
void BillSession::refresh() { load(billID()); }

// Changes only the index on the first match; it neither reopens the lines nor emits
// currentChanged, which load() does afterwards.
bool BillSession::locate(const QString& billID)
{
    for (int i = 0; i < m_headers.size(); ++i)
        if (m_headers.at(i).value(kBillID).toString() == billID) {
            m_current = i;
            return true;
        }
    return false;
}

void BillSession::openLinesFor(const QString& billID)
{
    for (auto& s : m_sets) s->open(billID);
}

void BillSession::openLines()
{
    // With no current bill the sets are opened with an empty ID.
    openLinesFor(m_current >= 0 ? m_headers.at(m_current).value(kBillID).toString() : QString());
}

void BillSession::ensureBlankLines()
{
    // Only kinds with blankLine keep a trailing empty entry row.
    for (int i = 0; i < setCount(); ++i)
        if (lineKind(i).blankLine) m_sets.at(i)->ensureBlankLine();
}

void BillSession::removeBlankLines()
{
    for (int i = 0; i < setCount(); ++i)
        if (lineKind(i).blankLine) m_sets.at(i)->removeBlankLine();
}

void BillSession::moveTo(int index)
{
    // Moving is refused while editing so the edit buffer never belongs to another bill than the
    // shown lines.
    if (m_editing || index < 0 || index >= m_headers.size() || index == m_current) return;
    m_current = index;
    openLines();
    emit currentChanged();
}

QVariantMap BillSession::headerRow() const
{
    // Outside editing with no current bill this is the buffer, which cancel and save leave empty.
    return m_editing ? m_buffer : (m_current >= 0 ? m_headers.at(m_current) : m_buffer);
}

QVariant BillSession::header(const QString& field) const
{
    const QVariantMap& row = m_editing ? m_buffer : (m_current >= 0 ? m_headers.at(m_current) : m_buffer);
    // The field is resolved through the schema and the stored column name is used as key, so an
    // unknown field gives an invalid value.
    const ColumnDef* c = Schema::instance().table(m_kind.headerTable)->column(field);
    return c ? row.value(c->name) : QVariant();
}

// True when any set holds a non-blank row.
bool BillSession::hasFilledLines() const
{
    for (int i = 0; i < setCount(); ++i) {
        const BillLineSet& lines = *m_sets.at(i);
        for (int r = 0; r < lines.lineCount(); ++r)
            if (!lines.isBlank(r)) return true;
    }
    return false;
}

bool BillSession::headerFixed(const QString& field) const
{
    return m_kind.fixedWhileLines.contains(field, Qt::CaseInsensitive) && hasFilledLines();
}

bool BillSession::setHeader(const QString& field, const QVariant& value)
{
    if (!m_editing) return false;
    const ColumnDef* c = Schema::instance().table(m_kind.headerTable)->column(field);
    if (!c) return false;
    // An unchanged value is accepted before the fixed-field test, so writing the same value into a
    // fixed field does not refuse.
    if (m_buffer.contains(c->name) && m_buffer.value(c->name) == value) return true;
    if (headerFixed(field)) return false;
    m_buffer.insert(c->name, value);
    // Changes the hook makes through setHeader do not run the hook again, because m_calculating is
    // set.
    if (m_kind.headerChanged && !m_calculating) {
        m_calculating = true;
        m_kind.headerChanged(*this, c->name);
        m_calculating = false;
    }
    return true;
}

// Always returns false so checks can end with "return refuse(...)"; an empty message only sets the
// focus field.
bool BillSession::refuse(const QString& message, const QString& focus)
{
    m_focus = focus;
    if (!message.isEmpty()) Prompt::info(message);
    return false;
}

bool BillSession::referencesRefuse()
{
    for (const BillKind::Check& c : m_kind.referenceChecks)
        if (DM->QueryValue(c.sql, {billID()}) != QLatin1String("0")) {
            m_focus.clear();
            Prompt::info(c.message, c.warning ? Prompt::Warning : Prompt::Information);
            return true;
        }
    return false;
}

QString BillSession::stockSign(const LineSetKind& k, const QString& mode) const
{
    // An unknown mode counts as a save.
    QString sign = mode == QLatin1String("modif") ? k.stock.editSign
        : mode == QLatin1String("delete")         ? k.stock.deleteSign
                                                  : k.stock.saveSign;
    // A negative header sign flips the kind's sign: "-1" becomes "1" and "1" becomes "-1".
    if (k.stock.headerSign && k.stock.headerSign(*this) < 0)
        sign = sign.startsWith('-') ? sign.mid(1) : QStringLiteral("-") + sign;
    return sign;
}

// One call of the negative-stock check over every set that moves stock; all of them share
// the first one's warehouse fields and signs.
bool BillSession::stockRefuses(const QString& mode)
{
    // Every stock-moving set is checked in one call, so the check sees their lines together.
    StockLines lines;
    const LineSetKind* first = nullptr;
    for (int i = 0; i < setCount(); ++i)
        if (lineKind(i).stock.moves()) {
            lines.sets << m_sets.at(i).get();
            if (!first) first = &lineKind(i);
        }
    // With no stock-moving set there is nothing to check and nothing is refused.
    if (!first) return false;
    return DM->CheckUnStockAmount(lines, first->stock.fields, m_kind.windowKey, mode, stockSign(*first, mode), billID());
}

QList<StockGuard::Key> BillSession::stockKeys()
{
    QList<StockGuard::Key> keys;
    // No keys means StockGuard watches nothing when negative stock is allowed.
    if (DM->AllowNegativeStock) return keys;
    for (int i = 0; i < setCount(); ++i) {
        const LineSetKind& k = lineKind(i);
        if (!k.stock.moves()) continue;
        // Each ';'-separated warehouse field gives its own key per line, so a line moving two
        // warehouses adds two keys.
        const QStringList fields = k.stock.fields.split(';');
        const BillLineSet& lines = *m_sets.at(i);
        for (int r = 0; r < lines.lineCount(); ++r)
            for (const QString& f : fields)
                keys << StockGuard::Key{lines.value(r, "FGoodsID").toString(), lines.value(r, "FColourID").toString(),
                                        lines.value(r, f).toString()};
        // A new bill has nothing stored; otherwise the stored rows are added too, so stock freed
        // by a changed or removed line is watched as well as stock taken by the edited lines.
        if (m_adding) continue;
        for (const QString& f : fields)
            for (const QSqlRecord& r : DM->AdoConn().rows(
                     QStringLiteral("SELECT FGoodsID,coalesce(FColourID,''),coalesce(%1,'') FROM %2 WHERE %3=?")
                         .arg(f, k.table, k.billKey),
                     {billID()}))
                keys << StockGuard::Key{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
    }
    return keys;
}

bool BillSession::add()
{
    if (m_editing) return false;
    // The kind's mayAdd hook can veto before a number is taken.
    if (m_kind.mayAdd && !m_kind.mayAdd(*this)) return false;
    // The new number is both the ID and the default bill code.
    const QString id = DM->GetBillCode(m_kind.numberingTable(), kBillID, 1);
    m_buffer = m_kind.addDefaults;
    m_buffer.insert(kBillID, id);
    m_buffer.insert(kBillCode, id);
    m_buffer.insert(kBillDate, DM->GetServerDate());
    m_buffer.insert(QStringLiteral("FMakeTime"), DM->GetServerDateTime());
    // Opens the line sets for the new ID, which has no stored lines yet.
    openLinesFor(id);
    defaultDiscount = QVariant();
    // Flags are set before afterAdd so its setHeader calls are accepted.
    m_adding = m_editing = true;
    if (m_kind.afterAdd) m_kind.afterAdd(*this);
    ensureBlankLines();
    emit stateChanged(true);
    emit currentChanged();
    return true;
}

bool BillSession::edit()
{
    if (m_editing || m_current < 0) return false;
    if (referencesRefuse()) return false;
    // Lines are read again from the database before editing so the edit starts from the stored
    // state.
    openLinesFor(billID());
    stockRefuses(QStringLiteral("modif"));
    // The buffer starts as a copy of the stored header; writeHeader later compares against that
    // stored row.
    m_buffer = m_headers.at(m_current);
    m_editing = true;
    ensureBlankLines();
    emit stateChanged(true);
    return true;
}

bool BillSession::remove()
{
    if (m_editing || m_current < 0) return false;
    if (referencesRefuse()) return false;
    // Checks run in this order: references, negative stock, then the user's confirmation.
    if (stockRefuses(QStringLiteral("delete"))) return false;
    if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("是否删除当前单据?"))) return false;
    const QString id = billID();
    Database& db = DM->AdoConn();
    bool shortInside = false;
    try {
        Database::Transaction tx(db);
        // The guard gets its keys before any line is removed.
        const StockGuard stock(db, stockKeys());
        for (auto& s : m_sets) {
            s->removeAll();
            // Removing all lines and saving each set deletes the stored lines before the header
            // row.
            s->save();
        }
        db.exec(QStringLiteral("DELETE FROM %1 WHERE FBillID=?").arg(headerTableName()), {id});
        // A stock shortfall is raised as a DbError so the transaction is not committed;
        // shortInside tells it apart from a database failure.
        if (stock.wentNegative()) {
            shortInside = true;
            throw DbError(QStringLiteral("refused"));
        }
        tx.commit();
    } catch (const DbError&) {
        if (shortInside) {
            // removeAll emptied the in-memory sets, so they are read again after the rollback.
            openLines();
            // The stock check run again shows its own message; the general shortfall message
            // appears only if the check now passes.
            if (!stockRefuses(QStringLiteral("delete"))) Prompt::info(QStringLiteral("操作中断，导致负库存！"));
            return false;
        }
        Prompt::info(QStringLiteral("删除单据失败!"), Prompt::Warning);
        openLines();
        return false;
    }
    m_headers.removeAt(m_current);
    // Keeps the index in range: removing the last of three bills (index 2) makes index 1 current,
    // removing the only bill gives -1.
    m_current = std::min(m_current, int(m_headers.size()) - 1);
    openLines();
    emit currentChanged();
    return true;
}

void BillSession::cancel()
{
    if (!m_editing) return;
    // The current index was not changed by add, so cancel returns to the bill shown before.
    m_editing = m_adding = false;
    m_buffer.clear();
    defaultDiscount = QVariant();
    // Reading the lines again discards any line edits.
    openLines();
    emit stateChanged(false);
    emit currentChanged();
}

bool BillSession::runCheck(const SaveCheck& c)
{
    using S = SaveCheck::Step;
    switch (c.step) {
    case S::Required: return isEmpty(header(c.field)) ? refuse(c.message, c.field) : true;
    // The bill code always uses a fixed message, not the check's own.
    case S::Number: return isEmpty(header(kBillCode)) ? refuse(QStringLiteral("单号不能为空!"), kBillCode) : true;
    case S::Date: return isEmpty(header(kBillDate)) ? refuse(c.message, kBillDate) : true;
    case S::Unique:
        // The trimmed code is compared against every other bill's ID, so the bill's own stored row
        // never counts.
        if (DM->QueryValue(QStringLiteral("select count(*) from %1 where FBillCode=? and FBillID<>?").arg(headerTableName()),
                           {header(kBillCode).toString().trimmed(), billID()})
            != QLatin1String("0"))
            return refuse(QStringLiteral("单号不能重复，请重新输入!"), kBillCode);
        return true;
    case S::LinesNotEmpty: {
        // A set that keeps a blank line has no real line while it holds one row or none.
        // One set: that set must have a line; all sets: at least one of them must.
        bool any = false;
        for (int i = 0; i < setCount(); ++i) {
            if (c.set >= 0 && c.set != i) continue;
            // A blank-line set with one row has 0 real lines; c.set of -1 (or any negative) checks
            // all sets, and any set with a real line is enough.
            if (m_sets.at(i)->lineCount() - (lineKind(i).blankLine ? 1 : 0) > 0) any = true;
        }
        return any ? true : refuse(c.message);
    }
    case S::LineChecks: return lineChecks();
    case S::Custom:
        // A Custom step without a test passes.
        if (c.test && !c.test(*this)) return refuse(c.message, c.field);
        return true;
    }
    return true;
}

bool BillSession::lineChecks()
{
    for (int i = 0; i < setCount(); ++i) {
        BillLineSet& lines = *m_sets.at(i);
        for (int r = 0; r < lines.lineCount(); ++r) {
            // Only a set that keeps a blank entry line has lines to skip.
            if (lineKind(i).blankLine && lines.isBlank(r)) continue;
            for (const LineCheck& c : lineKind(i).checks) {
                bool ok = true;
                switch (c.rule) {
                case LineCheck::Rule::NotEmpty: ok = !isEmpty(lines.value(r, c.field)); break;
                // Empty or non-numeric text reads as 0, so it fails NotZero.
                case LineCheck::Rule::NotZero: ok = lines.value(r, c.field).toDouble() != 0; break;
                case LineCheck::Rule::Custom: ok = !c.test || c.test(*this, lines, r); break;
                }
                // The first failing check of the first failing line refuses, with no field to
                // focus.
                if (!ok) return refuse(c.message);
            }
        }
    }
    return true;
}

void BillSession::writeHeader(Database& db)
{
    const QString table = headerTableName();
    const QStringList kept = Effects::keptColumns(table);
    QStringList cols, marks, sets;
    Params values;
    // When editing, the stored row is the one loaded before editing began.
    const QVariantMap stored = m_adding ? QVariantMap() : m_headers.at(m_current);
    for (auto it = m_buffer.begin(); it != m_buffer.end(); ++it) {
        // Values the database keeps from other bills (paid amounts) are never written.
        if (kept.contains(it.key(), Qt::CaseInsensitive)) continue;
        // Only what changed: a value another workstation wrote meanwhile stays.
        if (!m_adding && stored.contains(it.key()) && stored.value(it.key()) == it.value()) continue;
        cols << it.key();
        marks << QStringLiteral("?");
        sets << it.key() + QStringLiteral("=?");
        values << it.value();
    }
    if (m_adding) {
        db.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, cols.join(','), marks.join(',')), values);
    } else if (!sets.isEmpty()) {
        values << stored.value(kBillID);
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE FBillID=?").arg(table, sets.join(',')), values);
    }
}

bool BillSession::save()
{
    if (!m_editing) return false;
    m_focus.clear();
    // normalise runs first so the checks see the normalised header.
    if (m_kind.normalise) m_kind.normalise(*this);
    for (const SaveCheck& c : m_kind.saveChecks)
        if (!runCheck(c)) return false;
    // Order: kind checks (stop at the first refusal), negative stock, confirmation; nothing is
    // written before all pass.
    if (stockRefuses(QStringLiteral("save"))) return false;
    if (m_kind.confirmSave && !m_kind.confirmSave(*this)) return false;

    // Blank rows are dropped and totals written into the buffer before the transaction, so the
    // header carries the totals.
    removeBlankLines();
    sumBillMoney();
    Database& db = DM->AdoConn();
    bool refusedInside = false, shortInside = false;
    try {
        Database::Transaction tx(db);
        // The guard gets the stored and edited keys before anything is written.
        const StockGuard stock(db, stockKeys());
        writeHeader(db);
        for (auto& s : m_sets) s->save();
        bool ok = true;
        // Take-over is checked per set and stops at the first set that refuses.
        for (int i = 0; i < setCount() && ok; ++i) ok = TakeOver::withinOpen(*this, i);
        if (ok && m_kind.inTransaction) ok = m_kind.inTransaction(*this);
        if (ok && stock.wentNegative()) {
            shortInside = true;
            ok = false;
        }
        if (!ok) {
            refusedInside = true;
            throw DbError(QStringLiteral("refused"));
        }
        tx.commit();
    } catch (const DbError&) {
        // Nothing was stored and nothing is marked stored: the bill stays in edit state with
        // its blank lines back, and a second save sends the same header and lines again.
        ensureBlankLines();
        // Another workstation took the stock after the check: the check, run again, shows it.
        if (shortInside && !stockRefuses(QStringLiteral("save"))) Prompt::info(QStringLiteral("操作中断，导致负库存！"));
        // A refusal from inside the transaction has already shown its own message, so only
        // database failures go on below.
        if (refusedInside) return false;
        // Another workstation may have stored the same number meanwhile.
        if (DM->QueryValue(QStringLiteral("select count(*) from %1 where FBillCode=? and FBillID<>?").arg(headerTableName()),
                           {header(kBillCode).toString().trimmed(), billID()})
            != QLatin1String("0"))
            return refuse(QStringLiteral("单号不能重复，请重新输入!"), kBillCode);
        Prompt::info(QStringLiteral("单据保存失败!"));
        return false;
    }
    // Lines are marked stored only after commit, so a failed save leaves them to be written again.
    for (auto& s : m_sets) s->markSaved();
    // The saved bill stays the current one; the list is not read again.
    if (m_adding) {
        // A new bill is appended at the end whatever its date, until the next load sorts the list.
        m_headers.append(m_buffer);
        m_current = int(m_headers.size()) - 1;
    } else {
        m_headers[m_current] = m_buffer;
    }
    m_editing = m_adding = false;
    m_buffer.clear();
    emit stateChanged(false);
    emit currentChanged();
    Prompt::info(QStringLiteral("信息保存成功!"));
    return true;
}

void BillSession::calcLineMoney(int set, int row)
{
    const LineSetKind& k = lineKind(set);
    // Skipped while another callback runs, so a hook changing a money input does not recurse into
    // the money rule.
    if (m_calculating || !k.lineMoney) return;
    m_calculating = true;
    k.lineMoney(*this, *m_sets.at(set), row);
    m_calculating = false;
}

void BillSession::sumBillMoney()
{
    if (!m_kind.totals.isEmpty()) {
        QHash<QString, long double> sums;
        // Totals naming the same header field add up with their signs: a sale set at +1 holding
        // 100 and a return set at -1 holding 30 give 70.
        for (const BillKind::Total& t : m_kind.totals) {
            long double& s = sums[t.headerField];
            const BillLineSet& lines = *m_sets.at(t.set);
            // Sums run in long double and are stored as double.
            for (int r = 0; r < lines.lineCount(); ++r) s += t.sign * static_cast<long double>(lines.value(r, t.lineField).toDouble());
        }
        for (auto it = sums.begin(); it != sums.end(); ++it) m_buffer.insert(it.key(), static_cast<double>(it.value()));
        return;
    }
    long double total = 0;
    bool any = false;
    for (int i = 0; i < setCount(); ++i) {
        // Without a totals list, FAllMoney of every set with a non-zero totalSign is summed; when
        // all signs are 0 the buffer is left as it is.
        if (lineKind(i).totalSign == 0) continue;
        any = true;
        total += lineKind(i).totalSign * static_cast<long double>(m_sets.at(i)->sum(QStringLiteral("FAllMoney")));
    }
    if (any) m_buffer.insert(QStringLiteral("FAllMoney"), static_cast<double>(total));
}

bool BillSession::deleteLine(int set, int row)
{
    BillLineSet& lines = *m_sets.at(set);
    // The blank entry row and rows out of range cannot be deleted.
    if (!m_editing || row < 0 || row >= lines.lineCount() || lines.isBlank(row)) return false;
    if (!Prompt::ask(QStringLiteral("系统信息"), lineKind(set).deleteQuestion)) return false;
    lines.removeLine(row);
    // Deleting the only filled row of a blank-line set still leaves an entry row.
    if (lineKind(set).blankLine) lines.ensureBlankLine();
    const LineSetKind& k = lineKind(set);
    if (k.lineChanged && !m_calculating) {
        m_calculating = true;
        // Row -1 and an empty field tell the hook that a line was removed.
        k.lineChanged(*this, lines, -1, QString());
        m_calculating = false;
    }
    return true;
}

bool BillSession::enterCode(int set, int row, const QString& column, const QString& text)
{
    if (!m_editing || text.trimmed().isEmpty()) return false;
    const LineSetKind& k = lineKind(set);
    if (!k.hasCodeEntry()) return false;
    // Runs the same editing and take-over test as the goods dialog.
    if (!mayPickGoods(set, row, true)) return false; // a line taken over keeps its goods
    // The column is given by field or by its caption.
    QString field, caption;
    for (auto it = k.codeEntry.captions.begin(); it != k.codeEntry.captions.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0 || it.value() == column) {
            field = it.key();
            caption = it.value();
        }
    if (field.isEmpty()) return false;
    // The table, field and condition are put into the SQL text; only the typed code is bound.
    QString sql = QStringLiteral("Select * from %1 where %2=?").arg(k.codeEntry.table, field);
    if (!k.codeEntry.condition.isEmpty()) sql += QStringLiteral(" and ") + k.codeEntry.condition;
    const QList<QSqlRecord> found = DM->OpenSQL(sql, {text.trimmed()});
    // No match and several matches both count as a miss.
    if (found.size() != 1) {
        if (k.codeEntry.quietMiss) return false;
        Prompt::info(!k.codeEntry.missMessage.isEmpty()
                         ? k.codeEntry.missMessage
                         : QStringLiteral("查找不到相应的") + caption + QStringLiteral(",请到商品资料添加！"));
        return false;
    }
    // A kind's own fill does money and the blank line itself; otherwise the goods-fill rule used
    // by the goods dialog writes the line.
    if (k.codeEntry.fill) {
        k.codeEntry.fill(*this, set, row, found.first());
        calcLineMoney(set, row);
        if (k.blankLine) m_sets.at(set)->ensureBlankLine();
    } else {
        fillFromGoods(set, row, found.first());
    }
    return true;
}

void BillSession::fillFromGoods(int set, int row, const QSqlRecord& goods, const QVariant& dialogDiscount)
{
    // The fill rule is chosen by the set's callerKey and writes through this set's pick target,
    // with the blank-line flag of the set.
    GoodsPick::writeAt(GoodsPick::ruleFor(lineKind(set).callerKey), pickTarget(set), row, goods, dialogDiscount,
                       lineKind(set).blankLine);
    calcLineMoney(set, row);
}

bool BillSession::mayPickGoods(int set, int row, bool byCode) const
{
    if (!m_editing) return false;
    // Order of tests: editing, the kind's mayPick hook, then whether the line came from a source
    // bill.
    if (m_kind.mayPick && !m_kind.mayPick(*this, byCode)) return false;
    const QString source = lineKind(set).sourceBillField;
    if (!source.isEmpty() && !isEmpty(m_sets.at(set)->value(row, source))) {
        Prompt::info(lineKind(set).sourceMessage);
        return false;
    }
    return true;
}

QList<QSqlRecord> BillSession::printTitle()
{
    if (m_kind.printTitle) return m_kind.printTitle(*this);
    if (m_kind.printTitleSql.isEmpty()) return {};
    // The SQL's named placeholders are bound from the header row, the buffer while editing; a hook
    // printTitle replaces the SQL entirely.
    QSqlQuery q = DM->AdoConn().exec(m_kind.printTitleSql, namedParams(m_kind.printTitleSql, headerRow()));
    QList<QSqlRecord> out;
    while (q.next()) out << q.record();
    return out;
}
