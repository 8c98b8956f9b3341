#pragma once
#include "database/statistics/StatisticsQuery.h"
#include "frameworks/list/TQueryWindow.h"

#include <functional>
#include <optional>

// A statistics window as data: its procedure and variant, the filter boxes with the
// alias.column each searches, the grid, and the detail a double click opens.
struct StatFilterDef {
    QString label;  // "供货商名称"
    QString box;    // "TxtName"
    QString alias;  // "B"
    QString column; // "FProviderName"
};

// What a summary row hands to its detail: the detail's box shows the row's `shownField`,
// and while it does, the detail matches alias.column exactly against the row's `keyField`.
struct StatHandOver {
    QString box;
    QString shownField;
    QString alias, column, keyField;
};

struct StatDrillDef {
    QString detailClass; // "TfrmServiceItemList"
    QString module;      // its entry right
    QList<StatHandOver> handOver;
    bool copyStock = false; // the warehouse box goes along
};

using StatProcedure = std::function<ProcedureRows(Database&, const StatQuery&)>;

struct StatWindowDef {
    QString className;      // "TfrmBuyProviderCollect"
    QueryWindowDef window;  // key, caption, module, size, columns, toolbar
    StatProcedure procedure;
    QString sign;
    QList<StatFilterDef> filters;
    int frozen = 2;
    bool sortable = true;
    bool stockBox = false;    // "仓库名称": the warehouse handed to the procedure
    bool queryOnShow = true;
    bool headingRows = false; // rows with an empty FBillType are headings, painted as the footer
    // Bar chart of the rows: label and value fields (empty: no chart).
    QString chartLabel, chartValue;
    std::optional<StatDrillDef> drill;
};

// The statistics windows, each registered with WindowRegistry under its class name.
namespace StatWindows {
void add(const StatWindowDef& def);
QList<StatWindowDef> all();
const StatWindowDef* find(const QString& className);
} // namespace StatWindows

// In a .cpp: QARVO_REGISTER_STAT_WINDOWS(purchase, definitionsFunction)
#define QARVO_REGISTER_STAT_WINDOWS(id, fn)                                          \
    namespace {                                                                      \
    const bool stat_windows_##id = ([] { for (const StatWindowDef& d : fn()) StatWindows::add(d); }(), true); \
    }
