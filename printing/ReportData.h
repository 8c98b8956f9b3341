#pragma once
#include "database/Database.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QTableView;

// One column of a dataset as a report sees it.
struct ReportField {
    enum Footer { NoFooter, Sum, Count };
    // Header roles a grid model may answer for printing: the column's footer ("sum", "count"
    // or empty: only columns that add up are summed) and its display mask.
    static constexpr int FooterRole = Qt::UserRole + 1;
    static constexpr int FormatRole = Qt::UserRole + 2;
    QString name;      // field name: [FAllMoney]
    QString caption;   // column title; empty = the name
    double width = 0;  // mm; 0 = share the free width
    QString format;    // display mask
    Footer footer = NoFooter;
    QMetaType::Type type = QMetaType::UnknownType; // of the values, found from the rows when not given

    QString title() const { return caption.isEmpty() ? name : caption; }
    bool isNumeric() const;
};

// A named table of values: what a band prints one row at a time.
class ReportDataset {
public:
    QString name;
    QList<ReportField> fields;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    // By field name (case ignored), then by caption; -1 when absent.
    int fieldIndex(const QString& field) const;
    QVariant value(int row, int field) const;

    // `columns` chooses and describes the model columns by field name or caption; empty = all
    // columns. Field names come from a QSqlQueryModel's record, else from the header text.
    static ReportDataset fromModel(const QString& name, const QAbstractItemModel& model,
                                   const QList<ReportField>& columns = {});
    // The visible columns of a grid in their shown order and widths.
    static ReportDataset fromView(const QString& name, const QTableView& view);
    static ReportDataset fromRecords(const QString& name, const QList<QSqlRecord>& records);
    // Runs the statement through the data module's connection.
    static ReportDataset fromSql(const QString& name, const QString& sql, const Params& params = {});

    // Fills in the types of fields that have none from the first non-null values.
    void detectTypes();
};

// Everything one print run needs: the window's dataset, further named datasets (the repair
// order's items, parts and fees) and the header values (qryPrintTitel: Chinese column names).
class ReportData {
public:
    static const QString kTitleDataset; // "qryPrintTitel"

    QString caption;        // window caption, [TITLE] in templates
    ReportDataset master;
    QList<ReportDataset> details;
    QList<QPair<QString, QVariant>> titleValues;
    // Values printed under the lines ([FOOTVALUES]): a receipt's savings.
    QList<QPair<QString, QVariant>> footValues;

    ReportData() = default;
    explicit ReportData(ReportDataset masterSet, const QString& windowCaption = {})
        : caption(windowCaption), master(std::move(masterSet)) {}

    // Empty name or the master's name = the master dataset; also finds "qryPrintTitel".
    const ReportDataset* dataset(const QString& name) const;
    void addDataset(const ReportDataset& ds) { details << ds; }

    void setTitleValue(const QString& column, const QVariant& value);
    // The one-row header statement ("Select ? 供应商") run through the data module; its
    // columns become the header values.
    void setTitleFromSql(const QString& sql, const Params& params = {});
    bool hasTitleValue(const QString& column) const;
    QVariant titleValue(const QString& column) const;

private:
    mutable ReportDataset m_titleSet; // qryPrintTitel as a one-row dataset, built on request
};
