#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Lines taken over from earlier bills ("引单"), declared per line set: where the open lines
// come from, how much of each is still open (over the column the database keeps), which
// columns stamp the reference and which are copied, and the messages of a refusal.
//
// By line: the source is a line table under its header; each source line becomes one line
// (a purchase line into a return). By bill: the source is a header table; each open bill
// becomes one line (a purchase into a payment).
struct TakeOverKind {
    enum class Level { Lines, Bills };
    Level level = Level::Lines;
    QString sourceHeader;      // "B_BuyMain" (alias M)
    QString sourceLines;       // "B_BuyList" (alias A); empty at bill level
    QString partnerField;      // header field both bills share: "FProviderID"; empty = any partner
    QString partnerMessage;    // "请先选择供应商!" when the partner is empty
    // What is still open, over the source row (A for lines, M for bills):
    // "A.FAmount-coalesce(A.FReturnAmount,0)".
    QString openExpression;
    // Only source bills meeting this (over M): "M.FBillType='A'"; empty = all.
    QString sourceCondition;
    QString openField = QStringLiteral("FAmount"); // the line column that receives the open amount
    // line column <- column of the source row as the picker reads it (the line's columns, the
    // header's FBillCode, FOpenAmount): {"FBuyBillID", "FBillID"}, {"FBuyListID", "FListID"},
    // {"FBuyBillCode", "FBillCode"}. The first two identify the source.
    QList<QPair<QString, QString>> references;
    QStringList copied;        // columns copied by name from the source row
    QString doneMessage;       // the source has nothing open: "该商品已经退货完毕！"
    QString duplicateMessage;  // the source is already in the bill: "该商品已选择，不允许重复选择！"
    // Checked inside the save transaction against what the database keeps: no source may
    // end with less than nothing open ("退货数量不能大于可退数量!"); empty = not checked.
    QString overMessage;

    // The picker: caption, window key and its grids.
    QString pickerCaption;     // "选择采购进货单"
    QString pickerKey;         // "frmSelBuy" (lines grid: key + "1")
    QString pickerClass;       // registered picker window, "TfrmSelBuy"; empty = the plain picker
    QString dateCaption = QStringLiteral("日期");
    QString partnerJoin;       // "left join Bs_ProviderInfo P on M.FProviderID=P.FProviderID"
    QString partnerNameColumn; // "P.FProviderName"
    QString partnerCaption;    // "供应商"
    // The picker's lines grid: its tab ("维修项目"; several sets taking from one bill show
    // one tab each) and the captions of a goods line's code, name and quantity.
    QString linesCaption = QStringLiteral("明细信息");
    QString goodsCaption = QStringLiteral("商品");  // "商品编号", "商品名称"
    QString amountCaption = QStringLiteral("数量");
    bool openOnly = false;     // the picker lists only bills with something open (check boxes)

    bool isEmpty() const { return sourceHeader.isEmpty(); }
    // The two reference columns that identify the source line or bill in this bill's line.
    QStringList referenceKey() const;
};
