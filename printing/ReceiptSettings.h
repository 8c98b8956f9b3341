#pragma once
#include "printing/ReportTemplate.h"

#include <QString>
#include <optional>

class Database;

// Receipts of the front-counter sale window are as long as their lines: header, footer and
// line heights per window in Sys_ReportSet, in report pixels of 0.34 mm.
namespace ReceiptSettings {
extern const QString kSaleWindow; // "frmPosSellMain"

struct Values {
    int header = 0; // FYT
    int footer = 0; // FYJ
    int line = 0;   // FHG
};

std::optional<Values> load(const QString& formName, Database* db = nullptr);
void save(const QString& formName, const Values& v, Database* db = nullptr);
// 0 when the values can be stored; else the box in error (1 header, 2 footer, 3 line) and its message.
int check(const Values& v, QString* message);

// Page height in tenths of a millimetre: (header + footer + line × lines) × 3.4, rounded.
int pageHeight(const Values& v, int lines);
// A template of the sale window whose name contains "小票".
bool isReceipt(const QString& formName, const QString& displayName);
// Sizes the page of a receipt template to `lines` when the window has settings: custom paper,
// width kept, portrait, bin 0. Other templates keep their page.
void apply(ReportTemplate& tpl, const QString& formName, const QString& displayName, int lines, Database* db = nullptr);
} // namespace ReceiptSettings
