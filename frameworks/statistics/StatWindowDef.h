#pragma once
#include "database/statistics/StatisticsQuery.h"
#include "frameworks/list/TQueryWindow.h"

#include <functional>
#include <optional>

// A statistics window as data: its procedure and variant, the filter boxes with the
// alias.column each searches, the grid, and the detail a double click opens.
struct StatFilterDef {
    // Text: contains-match on alias.column. Partner: one provider or member (StatQuery::
    // partnerID). Status: a drop-down whose entry `openEntry` passes zero = false and every
    // other true. ZeroCheck: a check box passed as zero.
    enum class Kind { Text, Provider, Member, Status, ZeroCheck };
    QString label;  // "供货商名称"
    QString box;    // "TxtName"
    QString alias;  // "B"
    QString column; // "FProviderName"
    Kind kind = Kind::Text;
    QString required;  // Provider/Member: the message when empty ("供应商不能为空!"); empty: optional
    QString printName; // Provider/Member: the title value naming it on the printout ("供应商")
    QStringList entries; // Status: the drop-down's entries, the first chosen at start
    QString openEntry;   // Status: the entry asking for bills still open
    bool checked = false; // ZeroCheck: ticked when the window opens

    static StatFilterDef partner(Kind kind, const QString& label, const QString& box, const QString& printName,
                                 const QString& required = {})
    {
        StatFilterDef f{label, box, {}, {}, kind};
        f.printName = printName;
        f.required = required;
        return f;
    }
    static StatFilterDef status(const QString& label, const QString& box, const QStringList& entries, const QString& openEntry)
    {
        StatFilterDef f{label, box, {}, {}, Kind::Status};
        f.entries = entries;
        f.openEntry = openEntry;
        return f;
    }
    static StatFilterDef zeroCheck(const QString& label, const QString& box, bool checked = false)
    {
        StatFilterDef f{label, box, {}, {}, Kind::ZeroCheck};
        f.checked = checked;
        return f;
    }
};

// What a summary row hands to its detail: the detail's box shows the row's `shownField`,
// and while it does, the detail matches alias.column exactly against the row's `keyField`.
// A partner box takes the row's `keyField` as its partner.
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
    // Bar chart of the rows: label and value fields (empty: no chart); the detail fields are
    // shown after the label where drawn rows share a name (goods by size, 规格型号, and colour).
    QString chartLabel, chartValue;
    QStringList chartDetails;
    std::optional<StatDrillDef> drill;
};

// Columns and windows as the statistics and accounts windows declare them.
namespace StatDecl {
inline GridColumn money(const QString& f, const QString& c, int w = 110) { return GridColumn(f, c, w).right().fmt(fmt::money); }
inline GridColumn qty(const QString& f, const QString& c, int w = 80) { return GridColumn(f, c, w).right().fmt(fmt::quantity); }
// A window of 723 × 474 with "输出" and "打印".
inline StatWindowDef window(const QString& cls, const QString& key, const QString& caption, const QString& module,
                            const StatProcedure& proc, const QString& sign = {})
{
    StatWindowDef d;
    d.className = cls;
    d.window.windowKey = key;
    d.window.caption = caption;
    d.window.moduleCode = module;
    d.window.size = {723, 474};
    d.window.actions = {"act_Export", "act_Print"};
    d.procedure = proc;
    d.sign = sign;
    return d;
}
inline StatDrillDef drill(const QString& cls, const QString& module, const QList<StatHandOver>& handOver)
{
    return {cls, module, handOver, false};
}
} // namespace StatDecl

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
