#pragma once
#include "printing/ReportData.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// Rows an aggregate runs over.
struct ReportScope {
    const ReportDataset* ds = nullptr;
    QList<int> rows;
};

// Where an expression is evaluated: the current record, the rows of the band's aggregates,
// the page and the header values.
struct EvalContext {
    const ReportData* data = nullptr;
    const ReportDataset* ds = nullptr; // current record's dataset
    int row = -1;
    const ReportDataset* masterDs = nullptr; // in detail bands: the master record
    int masterRow = -1;
    ReportScope scope; // empty ds = every row of `ds`
    int page = 1;
    int pages = 0;     // 0 while the page count is not known yet
    int line = 0;      // number of the record within its band, from 1
    QDate today = QDate::currentDate();
};

// Expressions inside report texts, written in square brackets:
//   [FAllMoney]  [供应商]  [qryParts.FMoney]  [SUM([FMoney])]  [COUNT()]  [AVG(FPrice)]
//   [PAGE] of [PAGES]  [DATE]  [TIME]  [LINE]  [TITLE]  [TITLEVALUES]
//   [IIF(FAmount>0,'有','无')]  [FORMAT(FMoney,'#,0.00')]  [SmallTOBig([合计金额])]
// Operators: + - * / & = <> < > <= >=, parentheses, 'text' and "text", numbers.
namespace ReportExpression {
// Shown in place of an expression that cannot be evaluated: "#错误:<reason>#".
extern const QString kErrorPrefix;

// The value of one expression (without brackets); on failure an invalid QVariant and the reason.
QVariant evaluate(const QString& expression, const EvalContext& ctx, QString* error = nullptr);
// The text with every [expression] replaced by its value shown through `mask`.
QString expandText(const QString& text, const EvalContext& ctx, const QString& mask = {});
// Whether the text needs the page count.
bool usesPageCount(const QString& text);
// The [expressions] of a text, without brackets.
QStringList expressionsOf(const QString& text);
} // namespace ReportExpression
