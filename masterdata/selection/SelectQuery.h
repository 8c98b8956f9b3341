#pragma once
#include "core/SearchFilter.h"
#include "masterdata/selection/SelectDialogDef.h"

// The statements of a selection dialog: its base text plus bound conditions.
namespace SelectQuery {
// Base + the search on the dialog's code and name columns + the disabled filter. An empty
// text drops the search part; the text is bound, so a quote is searched for.
SearchFilter search(const SelectDialogDef& def, const SearchFilter& base, const QString& text, bool showDisabled);
// Base + the disabled filter, + the category of `nodeName` unless it is the tree's root.
SearchFilter category(const SelectDialogDef& def, const SearchFilter& base, const QString& nodeName, bool showDisabled);
// The key of a goods category or member kind by its name; empty when none has it.
QString categoryKey(SelectDialogDef::Tree tree, const QString& name);
} // namespace SelectQuery
