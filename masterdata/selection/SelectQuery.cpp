/*
 * Builds the filtered statements of a selection dialog. It appends search, category and
 * disabled-row conditions to a caller's base SearchFilter, and adds the dialog's orderBy text
 * last.
 */
#include "masterdata/selection/SelectQuery.h"

#include "core/DataModule.h"
#include "frameworks/CategoryTree.h"

namespace {
SearchFilter enabledOnly(const SelectDialogDef& def, bool showDisabled)
{
    if (def.enableColumn.isEmpty() || showDisabled) return {};
    // Keeps rows whose flag is 0 or null. No condition is added when the dialog has no flag column
    // or disabled rows are asked for.
    return SearchFilter::raw(QStringLiteral(" And coalesce(%1,0)=0").arg(def.enableColumn));
}
} // namespace

SearchFilter SelectQuery::search(const SelectDialogDef& def, const SearchFilter& base, const QString& text, bool showDisabled)
{
    SearchFilter f = base;
    f += SearchFilter::like(DM->AdoConn().dialect(), def.searchColumns, text);
    f += enabledOnly(def, showDisabled);
    f.sql += def.orderBy;
    return f;
}

SearchFilter SelectQuery::category(const SelectDialogDef& def, const SearchFilter& base, const QString& nodeName, bool showDisabled)
{
    SearchFilter f = base;
    f += enabledOnly(def, showDisabled);
    const QString name = nodeName.trimmed();
    // The root node, or a dialog without a tree or tree column, lists every row. An unknown name
    // gives an empty key, which the equality condition then compares against.
    if (def.tree != SelectDialogDef::Tree::None && !def.treeColumn.isEmpty() && name != CategoryTree::kRoot)
        f += SearchFilter::equals(def.treeColumn, categoryKey(def.tree, name));
    f.sql += def.orderBy;
    return f;
}

QString SelectQuery::categoryKey(SelectDialogDef::Tree tree, const QString& name)
{
    switch (tree) {
    case SelectDialogDef::Tree::GoodsType:
        return DM->QueryValue(QStringLiteral("Select FTypeID From Bs_Type Where FTypeName=?"), {name.trimmed()});
    case SelectDialogDef::Tree::ClientKind:
        return DM->QueryValue(QStringLiteral("Select FTypeID From Bs_ClientTypeInfo Where FTypeName=?"), {name.trimmed()});
    case SelectDialogDef::Tree::None: break;
    }
    return {};
}
