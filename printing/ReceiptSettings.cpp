/*
 * Reads, writes and checks the receipt sizes of each window in Sys_ReportSet, and uses them to
 * resize receipt templates before printing. apply() is the printing entry point: it tests
 * isReceipt, loads the window's row and sets a portrait roll page whose height comes from
 * pageHeight.
 */
#include "printing/ReceiptSettings.h"

#include "core/DataModule.h"

#include <cmath>

const QString ReceiptSettings::kSaleWindow = QStringLiteral("frmPosSellMain");

namespace {
// A null database pointer means the data module's shared connection.
Database& conn(Database* db) { return db ? *db : DM->AdoConn(); }
}

std::optional<ReceiptSettings::Values> ReceiptSettings::load(const QString& formName, Database* db)
{
    const auto rows = conn(db).rows(QStringLiteral("select FYT,FYJ,FHG from Sys_ReportSet where FFormName=?"), {formName});
    if (rows.isEmpty()) return std::nullopt;
    // Only the first matching row is read, with its columns taken by position as FYT, FYJ, FHG.
    return Values{rows.first().value(0).toInt(), rows.first().value(1).toInt(), rows.first().value(2).toInt()};
}

void ReceiptSettings::save(const QString& formName, const Values& v, Database* db)
{
    Database& d = conn(db);
    // The existence test and the write share one transaction, so the window ends with one row,
    // either updated or inserted.
    Database::Transaction tx(d);
    if (d.exists(QStringLiteral("select 1 from Sys_ReportSet where FFormName=?"), {formName}))
        d.exec(QStringLiteral("update Sys_ReportSet set FYT=?,FYJ=?,FHG=? where FFormName=?"),
               {v.header, v.footer, v.line, formName});
    else
        d.exec(QStringLiteral("insert into Sys_ReportSet(FFormName,FYT,FYJ,FHG) values(?,?,?,?)"),
               {formName, v.header, v.footer, v.line});
    tx.commit();
}

int ReceiptSettings::check(const Values& v, QString* message)
{
    // Checking stops at the first bad value, in box order header, footer, line; `message` is
    // written without a test, so it must point to a string.
    if (v.header <= 0) {
        *message = QStringLiteral("页头，不能小于零！");
        return 1;
    }
    if (v.footer <= 0) {
        *message = QStringLiteral("页脚，不能小于零！");
        return 2;
    }
    if (v.line <= 0) {
        *message = QStringLiteral("行高，不能小于零！");
        return 3;
    }
    return 0;
}

int ReceiptSettings::pageHeight(const Values& v, int lines)
{
    return int(std::lround((v.header + v.footer + double(v.line) * lines) * 3.4));
}

bool ReceiptSettings::isReceipt(const QString& formName, const QString& displayName)
{
    return formName == kSaleWindow && displayName.contains(QStringLiteral("小票"));
}

void ReceiptSettings::apply(ReportTemplate& tpl, const QString& formName, const QString& displayName, int lines, Database* db)
{
    if (!isReceipt(formName, displayName)) return;
    const auto v = load(formName, db);
    if (!v) return;
    // In a landscape template the printed width is the paper height, so taking it from there keeps
    // the receipt's width when the page turns portrait.
    const int width = tpl.page.landscape ? tpl.page.paperHeight : tpl.page.paperWidth;
    tpl.page.landscape = false;
    tpl.page.paperWidth = width;
    tpl.page.paperHeight = pageHeight(*v, lines);
    tpl.page.rollPaper = true; // long names wrap onto more lines: the receipt grows with them
    tpl.page.bin = 0;
}
