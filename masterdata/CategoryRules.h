#pragma once
#include "frameworks/CategoryTree.h"

#include <QString>

// The rules of the two category trees (goods categories in Bs_Type, member kinds in
// Bs_ClientTypeInfo), without windows. A category is found by its name, which is unique;
// the edit dialog and the tree commands exchange values through the data module's five
// slots of the tree (GoodsTypeSlots / ClientKindSlots).
namespace CategoryRules {
using Kind = CategoryTree::Kind;
enum Slot { ID, Code, Name, EnglishName, Remark };

struct Tables {
    QString table;        // "Bs_Type"
    QString usedTable;    // rows that file under a category: "Bs_GoodsInfo"
    QString usedColumn;   // "FTypeID"
    QString usedMessage;  // "该类别存在商品信息不能删除!"
    QString dialogCaption; // "商品类别"
};
const Tables& tables(Kind kind);
// The data module's five slots of the tree.
QString* slotValues(Kind kind);

// The key of the category named `name` (trimmed); empty when there is none.
QString keyOf(Kind kind, const QString& name);
// A new category: ID and code from the numbering, the other slots empty. False when no
// number could be had.
bool prepareAdd(Kind kind);
// The slots filled from the category named `name`. False when there is none.
bool prepareEdit(Kind kind, const QString& name);
// The dialog's closing check of the typed code and name against the category in the ID
// slot: the first message, empty when they pass.
QString checkDialog(Kind kind, const QString& code, const QString& name);
// Writes the slots as a new category under `parentName` (the root: no parent).
bool insert(Kind kind, const QString& parentName);
// Writes the slots over the category of the ID slot.
bool update(Kind kind);
// Why the category named `name` cannot go (children, rows filed under it); empty: it can.
QString deleteRefusal(Kind kind, const QString& name);
bool remove(Kind kind, const QString& name);
} // namespace CategoryRules
