#pragma once
#include "core/LineSetKind.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class BillSession;

// One step of a bill's save checks, in the order the kind lists them. The first that fails
// shows its message, puts the focus on its field and stops the save.
struct SaveCheck {
    enum class Step {
        Required,      // a header field that must not be empty
        Number,        // "单号不能为空!"
        Date,          // the kind's date message
        Unique,        // the bill number is new in the header table
        LinesNotEmpty, // a line set (or all of them) holds a real line
        LineChecks,    // every line set's own checks, line by line
        Custom,        // the kind's own check
    };
    Step step = Step::Custom;
    QString field;   // Required: the field; focus for Custom
    QString message; // shown on failure; empty for a Custom test that shows its own
    int set = -1;    // LinesNotEmpty: the line set, -1 = every set that keeps a blank line
    std::function<bool(BillSession&)> test; // Custom: true passes

    static SaveCheck required(const QString& field, const QString& message);
    static SaveCheck number();
    static SaveCheck date(const QString& message);
    static SaveCheck unique();
    static SaveCheck linesNotEmpty(int set = -1, const QString& message = QStringLiteral("明细不能为空!"));
    static SaveCheck lineChecks();
    static SaveCheck custom(std::function<bool(BillSession&)> test, const QString& message = {},
                            const QString& focus = {});
};

// One kind of bill, described as data: its header table, its line sets, window, rights
// module, period, the steps of its save and the hooks where a kind differs. The bill
// window and the save routine are written once and driven by this.
struct BillKind {
    struct Check {            // a count query bound with the bill's FBillID; not 0 refuses
        QString sql;
        QString message;
        bool warning = false; // shown with the warning icon
    };
    enum class Period { Month, Day };

    QString caption;          // "采购单"
    QString title;            // "采 购 单"
    QString windowKey;        // "frmBuyMain"
    QString moduleID;         // "Buy001"
    QString openBillKind;     // "采购进货"; empty when OpenBill does not open it
    QString className;        // window class OpenBill creates: "TfrmBuyMain"
    QString openModuleID;     // right OpenBill checks when it differs from moduleID
    QString headerTable;      // "B_BuyMain"
    QString codeTable;        // table named to the numbering when it differs ("Wx_ServiceMain")
    QList<LineSetKind> lineSets;
    Period period = Period::Month;
    // Small shared lists the header shows; reopened only when their table changed.
    QStringList lookups;

    QList<Check> referenceChecks;      // edit and delete refuse when later bills refer
    QList<SaveCheck> saveChecks;       // in order; standardChecks() builds the usual ones
    QVariantMap addDefaults;           // header values of a new bill (FPayMoney = 0)
    // Header fields the lines were filled from (the counted warehouse): fixed while the bill
    // holds a filled line.
    QStringList fixedWhileLines;
    bool defaultDiscount = false;      // the header has "默认折扣：" for new lines
    QString printTitleSql;             // one-row statement for qryPrintTitel, bound with the header
    std::function<QList<QSqlRecord>(BillSession&)> printTitle; // instead of printTitleSql: values built from the bill
    // Header sums set on save: header field <- Σ sign × line field over the sets.
    struct Total {
        QString headerField;
        int set;
        QString lineField;
        int sign = 1;
    };
    QList<Total> totals;               // empty: FAllMoney = Σ FAllMoney of every set that adds to it

    // --- hooks, each optional
    std::function<bool(BillSession&)> mayAdd;        // false refuses Add (with its message)
    std::function<void(BillSession&)> afterAdd;      // a new bill's values that need the database (default warehouse)
    // F7 and the picker button (byCode false), Enter in a code column (byCode true): false
    // refuses filling a line (with its message), e.g. while a header value the lines copy is missing.
    std::function<bool(const BillSession&, bool byCode)> mayPick;
    std::function<void(BillSession&)> normalise;     // before the checks: copy header values into lines
    // A header value changed while editing (the member, the date): lines that follow it.
    std::function<void(BillSession&, const QString& field)> headerChanged;
    std::function<bool(BillSession&)> confirmSave;   // after the stock check; false abandons the save
    // Inside the save transaction, after header and lines are written: re-checks against
    // what the database holds now. False rolls everything back (it has shown its message).
    std::function<bool(BillSession&)> inTransaction;

    // The usual order: the kind's required fields, number, date, uniqueness, lines, line checks.
    static QList<SaveCheck> standardChecks(const QList<QPair<QString, QString>>& required, const QString& dateMessage);
    // The first line set; most bills have just one.
    const LineSetKind& lines() const { return lineSets.first(); }
    QString numberingTable() const { return codeTable.isEmpty() ? headerTable : codeTable; }
    int setIndex(const QString& name) const;
};
