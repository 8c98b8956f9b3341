/*
 * Builds the datasets a report prints from grids, item models, SQL records or statements, and lets
 * the engine find them by name. Every builder fills the field list first, then rows as value lists
 * in field order, then calls detectTypes so that formatting and sums can rely on a type.
 * ReportData holds the master set, named detail sets and an ordered list of header values;
 * dataset() resolves a name against the master, then the details, then the header values as a
 * one-row set built on request.
 */
#include "printing/ReportData.h"

#include "core/DataModule.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QTableView>

const QString ReportData::kTitleDataset = QStringLiteral("qryPrintTitel");

bool ReportField::isNumeric() const
{
    // Only integer and floating types count; numbers held as strings do not.
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

int ReportDataset::fieldIndex(const QString& field) const
{
    // Names win over captions: if one field's caption equals another field's name, the lookup
    // returns the field with that name.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0) return i;
    for (int i = 0; i < fields.size(); ++i)
        if (!fields[i].caption.isEmpty() && fields[i].caption.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ReportDataset::value(int row, int field) const
{
    // A row out of range or a negative field gives an invalid QVariant instead of failing, and so
    // does a field past the end of a short row.
    if (row < 0 || row >= rows.size() || field < 0) return {};
    const QVariantList& r = rows[row];
    return field < r.size() ? r[field] : QVariant();
}

void ReportDataset::detectTypes()
{
    for (int f = 0; f < fields.size(); ++f) {
        // Declared types are kept; only unknown ones are looked up.
        if (fields[f].type != QMetaType::UnknownType) continue;
        for (const QVariantList& r : rows) {
            // The first row with a non-null value decides; a column that is null in every row
            // stays unknown.
            if (f < r.size() && !r[f].isNull()) {
                fields[f].type = QMetaType::Type(r[f].metaType().id());
                break;
            }
        }
    }
}

ReportDataset ReportDataset::fromModel(const QString& name, const QAbstractItemModel& model,
                                       const QList<ReportField>& columns)
{
    const auto* sqlModel = qobject_cast<const QSqlQueryModel*>(&model);
    // Names come from the SQL record for a query model, otherwise from the header's UserRole,
    // otherwise from the shown header text.
    auto fieldName = [&](int c) {
        if (sqlModel) return sqlModel->record().fieldName(c);
        const QVariant named = model.headerData(c, Qt::Horizontal, Qt::UserRole);
        return named.isValid() ? named.toString() : model.headerData(c, Qt::Horizontal).toString();
    };
    ReportDataset ds;
    ds.name = name;
    QList<int> source;
    if (columns.isEmpty()) {
        for (int c = 0; c < model.columnCount(); ++c) {
            ReportField f;
            f.name = fieldName(c);
            f.caption = model.headerData(c, Qt::Horizontal).toString();
            // A caption equal to the name is cleared, so title() falls back to the name.
            if (f.caption == f.name) f.caption.clear();
            ds.fields << f;
            source << c;
        }
    } else {
        for (const ReportField& want : columns) {
            int found = -1;
            // A wanted column matches by field name with case ignored, or by exact header text;
            // the first matching model column is used.
            for (int c = 0; c < model.columnCount() && found < 0; ++c)
                if (fieldName(c).compare(want.name, Qt::CaseInsensitive) == 0
                    || model.headerData(c, Qt::Horizontal).toString() == want.name)
                    found = c;
            // Wanted columns missing from the model are skipped, so `fields` and `source` keep the
            // same length and order.
            if (found < 0) continue;
            ReportField f = want;
            // A caption given by the caller wins over the model's header.
            if (f.caption.isEmpty()) f.caption = model.headerData(found, Qt::Horizontal).toString();
            ds.fields << f;
            source << found;
        }
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        // EditRole gives the stored value rather than the shown text, so display masks work on
        // real numbers and dates.
        for (int c : source) row << model.data(model.index(r, c), Qt::EditRole);
        ds.rows << row;
    }
    ds.detectTypes();
    return ds;
}

ReportDataset ReportDataset::fromView(const QString& name, const QTableView& view)
{
    const QAbstractItemModel* model = view.model();
    // A view with no model gives a named dataset with no fields and no rows.
    if (!model) return ReportDataset{name, {}, {}};
    const QHeaderView* header = view.horizontalHeader();
    // Section sizes in pixels become millimetres at 96 dpi: a 120-pixel column is 120 × 25.4 / 96
    // = 31.75 mm.
    const double mmPerPixel = 25.4 / 96.0;
    QList<ReportField> columns;
    // Walks visual positions, so the dataset follows the column order the user sees after moving
    // columns; hidden columns are left out.
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c) || view.isColumnHidden(c)) continue;
        ReportField f;
        const auto* sqlModel = qobject_cast<const QSqlQueryModel*>(model);
        const QVariant named = model->headerData(c, Qt::Horizontal, Qt::UserRole);
        f.name = sqlModel ? sqlModel->record().fieldName(c)
                          : named.isValid() ? named.toString() : model->headerData(c, Qt::Horizontal).toString();
        f.caption = model->headerData(c, Qt::Horizontal).toString();
        f.width = header->sectionSize(c) * mmPerPixel;
        const QString footer = model->headerData(c, Qt::Horizontal, ReportField::FooterRole).toString();
        // Any footer text other than exactly "sum" or "count" means no footer.
        f.footer = footer == QLatin1String("sum") ? ReportField::Sum
                 : footer == QLatin1String("count") ? ReportField::Count : ReportField::NoFooter;
        f.format = model->headerData(c, Qt::Horizontal, ReportField::FormatRole).toString();
        columns << f;
    }
    // The chosen columns go through fromModel, which keeps these descriptions and reads the rows.
    return fromModel(name, *model, columns);
}

ReportDataset ReportDataset::fromRecords(const QString& name, const QList<QSqlRecord>& records)
{
    ReportDataset ds;
    ds.name = name;
    if (!records.isEmpty()) {
        const QSqlRecord& first = records.first();
        // Fields come from the first record only; each row keeps its own record's length, and
        // value() covers any shortfall.
        for (int i = 0; i < first.count(); ++i) {
            ReportField f;
            f.name = first.fieldName(i);
            ds.fields << f;
        }
    }
    for (const QSqlRecord& rec : records) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i) row << rec.value(i);
        ds.rows << row;
    }
    ds.detectTypes();
    return ds;
}

ReportDataset ReportDataset::fromSql(const QString& name, const QString& sql, const Params& params)
{
    // Its record gives the columns even when no row comes back.
    QSqlQuery q = DM->AdoConn().exec(sql, params);
    ReportDataset ds;
    ds.name = name;
    const QSqlRecord shape = q.record();
    for (int i = 0; i < shape.count(); ++i) {
        ReportField f;
        f.name = shape.fieldName(i);
        ds.fields << f;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < shape.count(); ++i) row << q.value(i);
        ds.rows << row;
    }
    ds.detectTypes();
    return ds;
}

const ReportDataset* ReportData::dataset(const QString& name) const
{
    // An empty name or the master's own name, with case ignored, gives the master before the
    // details are searched.
    if (name.isEmpty() || name.compare(master.name, Qt::CaseInsensitive) == 0) return &master;
    for (const ReportDataset& d : details)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    if (name.compare(kTitleDataset, Qt::CaseInsensitive) == 0) {
        // The header set is rebuilt on every such call into a mutable member, so the returned
        // pointer shows the header values as they were at that call.
        m_titleSet = ReportDataset{kTitleDataset, {}, {QVariantList{}}};
        for (const auto& [column, value] : titleValues) {
            m_titleSet.fields << ReportField{column};
            m_titleSet.rows[0] << value;
        }
        m_titleSet.detectTypes();
        return &m_titleSet;
    }
    return nullptr;
}

void ReportData::setTitleValue(const QString& column, const QVariant& value)
{
    // An exactly equal name has its value replaced in place, keeping its position; a new name is
    // appended at the end.
    for (auto& entry : titleValues)
        if (entry.first == column) {
            entry.second = value;
            return;
        }
    titleValues.append({column, value});
}

void ReportData::setTitleFromSql(const QString& sql, const Params& params)
{
    // Old header values are cleared first, so an empty result leaves none.
    titleValues.clear();
    const QList<QSqlRecord> rows = DM->OpenSQL(sql, params);
    if (rows.isEmpty()) return;
    const QSqlRecord& r = rows.first();
    // Each column of the first row becomes one header value, in column order.
    for (int i = 0; i < r.count(); ++i) titleValues.append({r.fieldName(i), r.value(i)});
}

bool ReportData::hasTitleValue(const QString& column) const
{
    for (const auto& entry : titleValues)
        if (entry.first.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QVariant ReportData::titleValue(const QString& column) const
{
    for (const auto& entry : titleValues)
        if (entry.first.compare(column, Qt::CaseInsensitive) == 0) return entry.second;
    return {};
}
