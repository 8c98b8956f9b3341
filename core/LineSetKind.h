#pragma once
#include "core/TakeOverKind.h"

#include <QMap>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class BillLineSet;
class BillSession;

// One check of a line, run for every non-blank line of its set in line order.
struct LineCheck {
    enum class Rule { NotEmpty, NotZero, Custom };
    Rule rule = Rule::Custom;
    QString field;
    QString message;
    std::function<bool(BillSession&, BillLineSet&, int row)> test; // Custom: true passes

    static LineCheck notEmpty(const QString& field, const QString& message);
    static LineCheck notZero(const QString& field, const QString& message);
    static LineCheck custom(std::function<bool(BillSession&, BillLineSet&, int)> test, const QString& message = {});
};

// How a line set moves stock: the warehouse field(s) and the signs handed to the
// negative-stock check for edit, delete and save. `headerSign` may turn them over by a
// header value (loss or overflow).
struct LineStock {
    QString fields;                       // "FStockID"; "FOutStockID;FInStockID"; empty = no stock
    QString editSign, deleteSign, saveSign; // "FAmount" / "-FAmount"
    std::function<int(const BillSession&)> headerSign; // +1 or -1; none = +1
    bool moves() const { return !fields.isEmpty(); }
};

// Where Enter in a code column of the set looks its row up. The column matched is the grid
// column's field; the caption names it in the message.
struct CodeEntry {
    QString table = QStringLiteral("Bs_GoodsInfo");
    QString condition = QStringLiteral("coalesce(FProperty,0)=1"); // stock goods only
    QMap<QString, QString> captions = {{QStringLiteral("FBarCode"), QStringLiteral("条形码")},
                                       {QStringLiteral("FGoodsCode"), QStringLiteral("商品编号")}};
    // The lookup list of the found rows and the line's key into it: Enter on a code that is
    // the line's own only moves on.
    QString lookup = QStringLiteral("qryGoodsInfo");
    QString keyField = QStringLiteral("FGoodsID");
    // Fills a line from the found row; none = the goods-fill rule of the set's caller key.
    std::function<void(BillSession&, int set, int row, const QSqlRecord& found)> fill;
    bool quietMiss = false; // a code not found leaves the line as it is without a message
    QString missMessage;    // said for a code not found; empty: "查找不到相应的" + caption + …
    bool isGoods() const { return table.compare(QStringLiteral("Bs_GoodsInfo"), Qt::CaseInsensitive) == 0; }

    static CodeEntry stockGoods();
    static CodeEntry services();
    static CodeEntry goodsAndServices();
    static CodeEntry chargeItems(); // Bs_ChargeInfo by FChargeCode
};

// One set of lines of a bill kind: its table and keys, its blank line, its grid, the
// money of a line, its checks, its share of the header total, its stock and where its
// lines come from (code entry, a selector, a take-over).
struct LineSetKind {
    QString name = QStringLiteral("lines"); // short id: "items", "goods", "charges"
    QString caption;                        // tab title when a bill has several sets
    QString deleteQuestion = QStringLiteral("是否删除明细记录?"); // asked before a line is deleted
    QString table;                          // "B_BuyList"
    QString billKey = QStringLiteral("FBillID"); // column holding the header's FBillID
    QStringList keys = {QStringLiteral("FBillID"), QStringLiteral("FListID")}; // identify a stored line
    QString listKey = QStringLiteral("FListID");  // numbered 1, 2, … within the other keys
    bool blankLine = true;                  // while editing the lines end with one blank line
    QString filledBy = QStringLiteral("FGoodsID"); // empty here = a blank line ("A;B": all of them empty)
    QString gridKey;                        // window key of its grid (column settings)
    QString callerKey;                      // caller key for selectors and the goods-fill rule
    // Display fields resolved through lookups: FGoodsName, FSpec, FChUnitName, …
    bool goodsDisplay = true;

    // Line money: recomputed when one of `moneyInputs` changes; none = no computed money.
    std::function<void(BillSession&, BillLineSet&, int row)> lineMoney;
    QStringList moneyInputs;
    // Any column of a line changed by the user or a pick; runs guarded, so values it sets
    // do not call it again (prices that follow one another both ways). After a line was
    // deleted it is called with row -1 and no field.
    std::function<void(BillSession&, BillLineSet&, int row, const QString& field)> lineChanged;
    // The user typed into a column of a line (before the value is set): a price or a
    // discount typed by hand is kept from then on.
    std::function<void(BillSession&, BillLineSet&, int row, const QString& field)> lineTyped;
    QList<LineCheck> checks;
    // Adds Σ FAllMoney × sign to the header's FAllMoney; 0 = not part of the total.
    int totalSign = 1;

    LineStock stock;
    CodeEntry codeEntry;
    QString sourceBillField;                // a line taken over from another bill keeps its goods
    QString sourceMessage = QStringLiteral("引用单据记录,不能修改!"); // ... and says so
    TakeOverKind takeOver;                  // empty source = no take-over

    bool hasCodeEntry() const { return !codeEntry.table.isEmpty(); }

    // The usual goods line set: goods money, warehouse and quantity checks.
    static LineSetKind goods(const QString& table, const QString& callerKey);
};

namespace LineRules {
// price × quantity × discount / 100 (no discount: price × quantity), empty inputs made 0.
void goodsMoney(BillSession&, BillLineSet& lines, int row);
QStringList goodsMoneyInputs();
} // namespace LineRules
