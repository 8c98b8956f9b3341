#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;
class RowSet;

// Opening a single-choice selector and writing its choice where the opener wants it. The
// selector is created from the window registry, shown modally and freed; closing it
// without a choice hands back an empty value, which is written like any other.

// Clears SelID and SelName, runs the selector and returns SelID ("" without a choice).
QString RunSelector(const QString& selectorClass, QWidget* owner, const std::function<void(QWidget*)>& prepare = {});

// Runs the selector and stores SelID as text into `field` of `dataset`'s row `row` (the
// row in insert or edit state); a refused store is ignored.
void SelectInto(const QString& selectorClass, QWidget* owner, RowSet& dataset, int row, const QString& field);
// The same for any store (a bill session's header, a line): `store` gets SelID.
void SelectInto(const QString& selectorClass, QWidget* owner, const std::function<void(const QString&)>& store);

// A button edit holding a provider: its value (the property "value") becomes SelID and its
// text SelName.
void SelectProviderTo(const QString& selectorClass, QLineEdit* edit);
// A lookup box keyed by its item data: the item whose key is SelID becomes current (none
// when SelID is empty or unknown).
void SelectClientTo(const QString& selectorClass, QComboBox* box);
