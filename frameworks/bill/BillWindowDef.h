#pragma once
#include "core/BillKind.h"
#include "frameworks/bill/LineGridDef.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class BillSession;
class TfrmAllBillParent;

// One field of a bill header (Panel2), declared as data.
struct BillHeaderField {
    enum Kind {
        Lookup, // drop-down over a data module list; over a keyed list (members) a search box
        Date,   // 'yyyy-mm-dd'
        Text,
        Number,
        Memo,   // several lines
        Choice, // a fixed list of texts (type "A"/"B", 报损/报溢)
        Values, // typed text with the values already stored offered as a list
        Check,  // a 0/1 flag
        Entry,  // an unbound box: Enter hands its text to onEnter (a card number)
    };
    QString name;        // control: "cxProviderName"
    QString label;       // "供 货 商："
    QString field;       // header column: "FProviderID"; empty for an Entry
    Kind kind = Text;
    QString list;        // Lookup: "qryProvider"
    QString listValue;   // the list's field stored in the header: "FProviderID" (handlers: "FName")
    QString listShown;   // the list's field shown: "FProviderName"
    QString listCaption; // title of the drop-down's column: "供货商资料"
    QString listCode;    // Lookup on a keyed list: the code searched beside the shown field
    QString picker;      // selector opened by a double click while editing: "TfrmSelProvider"
    bool pickerCancelKeeps = false; // closing the selector without a choice keeps the value (else empties it)
    QStringList choices; // Choice
    QString displayFormat; // Number: how the value shows while the box is not being typed in ("0.##%")
    QString valuesSql;   // Values: one column of distinct texts
    int span = 1;        // cells of the header grid it takes (three to a row)
    QString labelStyle;  // e.g. "color: red;"
    // Enabled (while editing) only when this says so; re-asked after every change.
    std::function<bool(const BillSession&)> enabledWhen;
    // After the user changed the field and left it (its new value written).
    std::function<void(TfrmAllBillParent&)> onLeave;
    // Entry: Enter with the box's text.
    std::function<void(TfrmAllBillParent&, const QString&)> onEnter;

    static BillHeaderField lookup(const QString& name, const QString& label, const QString& field, const QString& list,
                                  const QString& value, const QString& shown, const QString& caption,
                                  const QString& picker = {});
    static BillHeaderField handler(); // "经 手 人：" over the employees, by name
    static BillHeaderField date(const QString& label);
    static BillHeaderField remark(int span = 2);
};

// A bill window: its kind (tables, checks, stock signs) and its layout: the header fields
// and one grid per line set (tabs when there are several).
struct BillWindowDef {
    BillKind kind;
    QSize size{762, 500};
    QList<BillHeaderField> header;
    // One per line set of the kind, in the same order. Editable columns on a display field
    // of the lines (FStockName) edit its key through a drop-down of the lookup list.
    QList<LineGridDef> grids;
    // Visible toolbar actions besides "关闭": "act_Add", "act_Quote", ...
    QStringList actions;
    // "引单" opens the take-over picker of this line set (-1 = none or the window's own).
    int quoteSet = -1;
    // What "输出" writes: every line grid, the grid of the tab shown, or the first grid alone.
    enum class Export { AllGrids, CurrentGrid, FirstGrid };
    Export exportGrids = Export::AllGrids;
};
