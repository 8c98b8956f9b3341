/*
 * Runs a selector window, which reports its choice through DM->SelID and DM->SelName, and writes
 * that choice into a row set field, a store function, a line edit or a combo box.
 */
#include "frameworks/SelectHelpers.h"

#include "core/DataModule.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/grid/RowSet.h"

#include <QComboBox>
#include <QLineEdit>

QString RunSelector(const QString& selectorClass, QWidget* owner, const std::function<void(QWidget*)>& prepare)
{
    // Both are cleared first, so a selector closed without a choice, or one that is not registered
    // at all, yields "".
    DM->SelID.clear();
    DM->SelName.clear();
    ModalWindow::open(selectorClass, owner, prepare);
    return DM->SelID;
}

void SelectInto(const QString& selectorClass, QWidget* owner, RowSet& dataset, int row, const QString& field)
{
    const QString id = RunSelector(selectorClass, owner);
    dataset.setValue(row, field, id);
}

void SelectInto(const QString& selectorClass, QWidget* owner, const std::function<void(const QString&)>& store)
{
    const QString id = RunSelector(selectorClass, owner);
    if (store) store(id);
}

void SelectProviderTo(const QString& selectorClass, QLineEdit* edit)
{
    const QString id = RunSelector(selectorClass, edit);
    edit->setProperty("value", id);
    edit->setText(DM->SelName);
}

void SelectClientTo(const QString& selectorClass, QComboBox* box)
{
    const QString id = RunSelector(selectorClass, box);
    // findData gives -1 for an unknown key, so the box then shows no item.
    box->setCurrentIndex(id.isEmpty() ? -1 : box->findData(id));
}
