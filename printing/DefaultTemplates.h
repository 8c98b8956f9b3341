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

// Stores the defaults of the window when it has no template yet; returns how many were stored.
// The sale window also gets receipt settings that fit the receipt template.
int install(Database& db, const QString& windowKey);
int installAll(Database& db, const QStringList& windowKeys);
} // namespace DefaultTemplates
