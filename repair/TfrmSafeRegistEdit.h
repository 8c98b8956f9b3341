#pragma once
#include "frameworks/list/TListEditDialog.h"

// "保险登记单" dialog: the member by name or card number fills the car values; accepting
// writes the filled expiry dates into the member record with the registration.
class TfrmSafeRegistEdit : public TListEditDialog {
    Q_OBJECT
public:
    explicit TfrmSafeRegistEdit(QWidget* owner = nullptr);
    static EditDialogDef dialogDef();

    // The member changed: its car values replace the row's (cleared without a member).
    void memberChosen();
    // Enter in "会员卡号".
    bool enterCardNumber(const QString& code);

    // OK or Yes only with the checks passed and the row written.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMember();
    QString m_member; // the member the row's car values came from
};
