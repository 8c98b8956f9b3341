#pragma once
#include "frameworks/list/TListEditDialog.h"

#include <QVariantMap>

class QLineEdit;

// "客户回访" dialog: the repair order chosen through the repair bill query, or the member
// chosen directly; the member fields stay fixed while a repair order is set.
class TfrmReturnCallEdit : public TListEditDialog {
    Q_OBJECT
public:
    explicit TfrmReturnCallEdit(QWidget* owner = nullptr);
    static EditDialogDef dialogDef();

    // A row picked in the repair bill query (FBillCode, FBillDate, FClientCode, …).
    void takeRepairOrder(const QVariantMap& order);
    void chooseRepairOrder();
    void chooseMember();
    // Double click on "回访人": the employee selector.
    void chooseCaller();
    // Backspace in the number: the call no longer names a repair order.
    void clearRepairOrder();
    bool memberLocked() const;

    // OK or Yes only with the checks passed and the row written.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateLock();
    QLineEdit* edit(const char* name) const;
};
