#pragma once
#include "printing/ReportTemplate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class Database;

// The templates an account set starts with. Every printable window gets the standard list
// (title, header values, the grid's columns, totals, page numbers); windows may register
// templates of their own, and the front-counter sale window has its receipt.
namespace DefaultTemplates {
extern const QString kListName;    // "标准列表"
extern const QString kReceiptName; // "销售小票"

ReportTemplate listTemplate();
ReportTemplate receiptTemplate();

// A window's own default, added with the standard ones.
void add(const QString& windowKey, const QString& displayName, std::function<ReportTemplate()> make);
// The defaults of one window: its own, the receipt for the sale window, then the standard list.
QList<QPair<QString, ReportTemplate>> forWindow(const QString& windowKey);

// When the account set is created or upgraded: stores the defaults of each window that has
// no template yet; returns how many were stored. The sale window also gets receipt settings
// that fit the receipt template.
int installAll(Database& db, const QStringList& windowKeys);
// Reset on purpose ("恢复默认" in the template editor): stores each default template whose
// name the window lacks; the window's other templates stay. Returns how many were stored.
int reset(Database& db, const QString& windowKey);
// Stores nothing: a print menu shows the templates the window has, so a deleted last template
// stays deleted and the menu then offers only "打印设计".
inline int install(Database&, const QString&) { return 0; }
} // namespace DefaultTemplates
