#include "core/BillSession.h"

#include "core/DataModule.h"
#include "core/LineMoney.h"
#include "core/Prompt.h"
#include "database/Effects.h"
#include "database/Schema.h"

#include <QDate>
#include <QRegularExpression>

namespace {
const QString kBillID = QStringLiteral("FBillID");
const QString kBillCode = QStringLiteral("FBillCode");
const QString kBillDate = QStringLiteral("FBillDate");

bool isEmpty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

QVariantMap readRow(const QSqlRecord& rec, const TableDef& table)
{
    QVariantMap row;
    for (const ColumnDef& c : table.columns) {
        const int i = rec.indexOf(c.name);
        if (i >= 0) row.insert(c.name, rec.value(i));
    }
    return row;
}

// Binds the named placeholders of `sql` from `values` (only those the statement names).
QVariantMap namedParams(const QString& sql, const QVariantMap& values)
{
    QVariantMap out;
    static const QRegularExpression placeholder(QStringLiteral(":(\\w+)"));
    auto it = placeholder.globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        QVariant v;
        for (auto h = values.begin(); h != values.end(); ++h)
            if (h.key().compare(name, Qt::CaseInsensitive) == 0) v = h.value();
        out.insert(name, v.isNull() ? QVariant(QString()) : v);
    }
    return out;
}
} // namespace

BillSession::BillSession(const BillKind& kind, QObject* parent)
    : QObject(parent), m_kind(kind), m_lines(std::make_unique<BillLineSet>(DM->AdoConn(), kind.lineTable))
{
    m_lines->setDisplayFields(BillLineSet::goodsDisplayFields());
    connect(m_lines.get(), &BillLineSet::lineChanged, this, [this](int row, const QString& field) {
        static const QStringList money = {"FAmount", "FPrice", "FDiscount"};
        if (money.contains(field)) calcLineMoney(row);
    });
}

BillSession::~BillSession() = default;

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
    for (const QString& name : m_kind.lookups) {
        try {
            DM->reopenLookup(name);
        } catch (const DbError&) {
            // A list whose table this account set does not have yet stays empty.
        }
    }
    Params params;
    QString where = periodFilter(params);
    if (!billID.isEmpty()) {
        where += QStringLiteral(" OR FBillID=?");
        params << billID;
    }
    const TableDef* table = Schema::instance().table(m_kind.headerTable);
    m_headers.clear();
    for (const QSqlRecord& r : DM->AdoConn().rows(
             QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY FBillDate,FMakeTime,FBillID").arg(table->name, where), params))
        m_headers << readRow(r, *table);
    m_current = m_headers.isEmpty() ? -1 : 0;
    if (!billID.isEmpty()) locate(billID);
    openLines();
    emit currentChanged();
}

void BillSession::refresh() { load(billID()); }

bool BillSession::locate(const QString& billID)
{
    for (int i = 0; i < m_headers.size(); ++i)
        if (m_headers.at(i).value(kBillID).toString() == billID) {
            m_current = i;
            return true;
        }
    return false;
}

void BillSession::openLines()
{
    const QString id = m_current >= 0 ? m_headers.at(m_current).value(kBillID).toString() : QString();
    m_lines->open(id);
}

void BillSession::moveTo(int index)
{
    if (m_editing || index < 0 || index >= m_headers.size() || index == m_current) return;
    m_current = index;
    openLines();
    emit currentChanged();
}

QVariant BillSession::header(const QString& field) const
{
    const QVariantMap& row = m_editing ? m_buffer : (m_current >= 0 ? m_headers.at(m_current) : m_buffer);
    const TableDef* table = Schema::instance().table(m_kind.headerTable);
    const ColumnDef* c = table->column(field);
    return c ? row.value(c->name) : QVariant();
}

void BillSession::setHeader(const QString& field, const QVariant& value)
{
    if (!m_editing) return;
    const ColumnDef* c = Schema::instance().table(m_kind.headerTable)->column(field);
    if (c) m_buffer.insert(c->name, value);
}

bool BillSession::refuse(const QString& message, const QString& focus)
{
    m_focus = focus;
    Prompt::info(message);
    return false;
}

bool BillSession::referencesRefuse()
{
    for (const BillKind::Check& c : m_kind.referenceChecks)
        if (DM->QueryValue(c.sql, {billID()}) != QLatin1String("0")) return !refuse(c.message);
    return false;
}

bool BillSession::add()
{
    if (m_editing) return false;
    const QString id = DM->GetBillCode(m_kind.headerTable, kBillID, 1);
    m_buffer = m_kind.addDefaults;
    m_buffer.insert(kBillID, id);
    m_buffer.insert(kBillCode, id);
    m_buffer.insert(kBillDate, DM->GetServerDate());
    m_buffer.insert(QStringLiteral("FMakeTime"), DM->GetServerDateTime());
    m_lines->open(id);
    m_lines->ensureBlankLine();
    defaultDiscount = QVariant();
    m_adding = m_editing = true;
    emit stateChanged(true);
    emit currentChanged();
    return true;
}

bool BillSession::edit()
{
    if (m_editing || m_current < 0) return false;
    if (referencesRefuse()) return false;
    m_lines->open(billID());
    if (!m_kind.stockFields.isEmpty())
        DM->CheckUnStockAmount(*m_lines, m_kind.stockFields, m_kind.windowKey, QStringLiteral("modif"), m_kind.editSign);
    m_buffer = m_headers.at(m_current);
    m_lines->ensureBlankLine();
    m_editing = true;
    emit stateChanged(true);
    return true;
}

bool BillSession::remove()
{
    if (m_editing || m_current < 0) return false;
    if (referencesRefuse()) return false;
    if (!m_kind.stockFields.isEmpty()
        && DM->CheckUnStockAmount(*m_lines, m_kind.stockFields, m_kind.windowKey, QStringLiteral("delete"), m_kind.deleteSign))
        return false;
    if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("是否删除当前单据?"))) return false;
    const QString id = billID();
    Database& db = DM->AdoConn();
    try {
        Database::Transaction tx(db);
        m_lines->removeAll();
        m_lines->save();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE FBillID=?").arg(Schema::instance().table(m_kind.headerTable)->name), {id});
        tx.commit();
    } catch (const DbError&) {
        Prompt::info(QStringLiteral("删除单据失败!"), Prompt::Warning);
        openLines();
        return false;
    }
    m_headers.removeAt(m_current);
    m_current = std::min(m_current, int(m_headers.size()) - 1);
    openLines();
    emit currentChanged();
    return true;
}

void BillSession::cancel()
{
    if (!m_editing) return;
    m_editing = m_adding = false;
    m_buffer.clear();
    defaultDiscount = QVariant();
    openLines();
    emit stateChanged(false);
    emit currentChanged();
}

bool BillSession::save()
{
    if (!m_editing) return false;
    m_focus.clear();
    for (const BillKind::Required& r : m_kind.requiredHeader)
        if (isEmpty(header(r.field))) return refuse(r.message, r.field);
    if (isEmpty(header(kBillCode))) return refuse(QStringLiteral("单号不能为空!"), kBillCode);
    if (isEmpty(header(kBillDate))) return refuse(m_kind.dateMessage, kBillDate);
    const QString table = Schema::instance().table(m_kind.headerTable)->name;
    if (DM->QueryValue(QStringLiteral("select count(*) from %1 where FBillCode=? and FBillID<>?").arg(table),
                       {header(kBillCode).toString().trimmed(), billID()})
        != QLatin1String("0"))
        return refuse(QStringLiteral("单号不能重复，请重新输入!"), kBillCode);
    if (m_lines->lineCount() <= 1) return refuse(QStringLiteral("明细不能为空!"));
    const bool hasStock = Schema::instance().hasColumn(m_kind.lineTable, QStringLiteral("FStockID"));
    for (int r = 0; r < m_lines->lineCount(); ++r) {
        if (m_lines->isBlank(r)) continue;
        if (hasStock && isEmpty(m_lines->value(r, QStringLiteral("FStockName"))))
            return refuse(QStringLiteral("存放仓库不能为空!"));
        if (m_lines->value(r, QStringLiteral("FAmount")).toDouble() == 0)
            return refuse(QStringLiteral("数量不能为空或零!"));
    }
    if (!m_kind.stockFields.isEmpty()
        && DM->CheckUnStockAmount(*m_lines, m_kind.stockFields, m_kind.windowKey, QStringLiteral("save"), m_kind.saveSign))
        return false;
    if (m_kind.confirmSave && !m_kind.confirmSave(*this)) return false;

    m_lines->removeBlankLine();
    sumBillMoney();
    Database& db = DM->AdoConn();
    try {
        Database::Transaction tx(db);
        QStringList cols, marks, sets;
        Params values;
        // Values the database keeps from other bills (paid amounts) are never written back.
        QStringList kept;
        for (const Effect& e : Effects::all())
            if (e.target.compare(table, Qt::CaseInsensitive) == 0) kept << e.targetColumn;
        for (auto it = m_buffer.begin(); it != m_buffer.end(); ++it) {
            if (!m_adding && kept.contains(it.key(), Qt::CaseInsensitive)) continue;
            cols << it.key();
            marks << QStringLiteral("?");
            sets << it.key() + QStringLiteral("=?");
            values << it.value();
        }
        if (m_adding) {
            db.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, cols.join(','), marks.join(',')), values);
        } else {
            values << m_headers.at(m_current).value(kBillID);
            db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE FBillID=?").arg(table, sets.join(',')), values);
        }
        m_lines->save();
        tx.commit();
    } catch (const DbError&) {
        // Nothing was stored; the bill stays in edit state with its blank line back.
        m_lines->ensureBlankLine();
        // Another workstation may have stored the same number meanwhile.
        if (DM->QueryValue(QStringLiteral("select count(*) from %1 where FBillCode=? and FBillID<>?").arg(table),
                           {header(kBillCode).toString().trimmed(), billID()})
            != QLatin1String("0"))
            return refuse(QStringLiteral("单号不能重复，请重新输入!"), kBillCode);
        Prompt::info(QStringLiteral("单据保存失败!"));
        return false;
    }
    // The saved bill stays the current one; the list is not read again.
    if (m_adding) {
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

void BillSession::calcLineMoney(int row)
{
    if (m_calculating) return;
    m_calculating = true;
    const QVariant amount = m_lines->value(row, QStringLiteral("FAmount"));
    const QVariant price = m_lines->value(row, QStringLiteral("FPrice"));
    if (isEmpty(amount)) m_lines->setValue(row, QStringLiteral("FAmount"), 0.0);
    if (isEmpty(price)) m_lines->setValue(row, QStringLiteral("FPrice"), 0.0);
    const QVariant discount = m_lines->value(row, QStringLiteral("FDiscount"));
    m_lines->setValue(row, QStringLiteral("FAllMoney"),
                      LineMoney(m_lines->value(row, QStringLiteral("FPrice")), m_lines->value(row, QStringLiteral("FAmount")),
                                isEmpty(discount) ? QVariant() : discount));
    m_calculating = false;
}

void BillSession::sumBillMoney() { m_buffer.insert(QStringLiteral("FAllMoney"), m_lines->sum(QStringLiteral("FAllMoney"))); }

bool BillSession::deleteLine(int row)
{
    if (!m_editing || row < 0 || row >= m_lines->lineCount() || m_lines->isBlank(row)) return false;
    if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("是否删除明细记录?"))) return false;
    m_lines->removeLine(row);
    return true;
}

bool BillSession::enterCode(int row, const QString& caption, const QString& text)
{
    if (!m_editing || text.trimmed().isEmpty()) return false;
    if (!mayPickGoods(row)) return false; // a line taken over keeps its goods
    const QString column = caption == QStringLiteral("条形码") ? QStringLiteral("FBarCode") : QStringLiteral("FGoodsCode");
    const QList<QSqlRecord> found = DM->OpenSQL(
        QStringLiteral("Select * from Bs_GoodsInfo where coalesce(FProperty,0)=1 and %1=?").arg(column), {text.trimmed()});
    if (found.size() != 1) {
        Prompt::info(QStringLiteral("查找不到相应的") + caption + QStringLiteral(",请到商品资料添加！"));
        return false;
    }
    fillFromGoods(row, found.first());
    return true;
}

void BillSession::fillFromGoods(int row, const QSqlRecord& goods)
{
    for (const char* f : {"FBarCode", "FGoodsID", "FGoodsCode", "FUnitID", "FColourID", "FStockID"}) {
        const QString name = QString::fromLatin1(f);
        m_lines->setValue(row, name, goods.value(name).isNull() ? QVariant(QString()) : goods.value(name));
    }
    m_lines->setValue(row, QStringLiteral("FAmount"), 1.0);
    if (!m_kind.priceField.isEmpty()) m_lines->setValue(row, QStringLiteral("FPrice"), goods.value(m_kind.priceField).toDouble());
    if (m_kind.defaultDiscount && !isEmpty(defaultDiscount))
        m_lines->setValue(row, QStringLiteral("FDiscount"), defaultDiscount.toDouble());
    if (m_kind.fillExtra) m_kind.fillExtra(*this, row, goods);
    calcLineMoney(row);
    m_lines->ensureBlankLine();
}

bool BillSession::mayPickGoods(int row) const
{
    if (!m_editing) return false;
    if (!m_kind.sourceBillField.isEmpty() && !isEmpty(m_lines->value(row, m_kind.sourceBillField))) {
        Prompt::info(QStringLiteral("引用单据记录,不能修改!"));
        return false;
    }
    return true;
}

QList<QSqlRecord> BillSession::printTitle()
{
    if (m_kind.printTitleSql.isEmpty()) return {};
    QVariantMap values = m_editing ? m_buffer : (m_current >= 0 ? m_headers.at(m_current) : QVariantMap());
    QSqlQuery q = DM->AdoConn().exec(m_kind.printTitleSql, namedParams(m_kind.printTitleSql, values));
    QList<QSqlRecord> out;
    while (q.next()) out << q.record();
    return out;
}
