#pragma once
#include "frameworks/list/TListEditDialog.h"

#include <QHash>

class DateBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

// The member dialog: "会员信息" and "汽车信息". It edits the member list's row in insert or
// edit state; the card password is set through the two masked fields (both empty keep it)
// or removed through "清除会员密码", and is never shown.
class TfrmClientEdit : public TListEditDialog {
    Q_OBJECT
public:
    // `table` is the member list's; without it the dialog only shows and closes.
    explicit TfrmClientEdit(ListTable* table, QWidget* owner = nullptr);
    explicit TfrmClientEdit(QWidget* owner = nullptr) : TfrmClientEdit(nullptr, owner) {}

    QTabWidget* PageControl1;
    QComboBox *cxType, *TxtType, *cxDBLookupComboBox1, *TxtCarBrand, *TxtCarModel;
    QLineEdit *TxtClientName, *TxtClientCode, *TxtPass, *TxtPass1, *TxtMark, *TxtCardID, *TxtWork, *TxtPhone, *TxtMobile,
        *TxtAddress, *TxtOther, *TxtCardMoney, *TxtFirstMoney;
    QCheckBox *cxClearPass, *TxtIsType, *cxEnable, *TxtIsPass;
    DateBox *TxtSRDate, *cxDBDateEdit1, *TxtPassDate;
    QLineEdit *TxtCarNum, *TxtCarYear, *TxtColourName, *TxtEngineNum, *TxtUnderpanNum, *TxtRunNum, *TxtSeatNum,
        *TxtMotorMan, *TxtInsurer, *TxtSafeKind;
    DateBox *TxtBuyDate, *TxtCarOutDate, *TxtCCDate, *TxtBXDate, *cxDBDateEdit2, *TxtNSDate;

    // A control by its name ("TxtClientCode").
    QWidget* field(const QString& name) const;
    // The double clicks on the kind and on the level.
    void pickKind();
    void pickLevel();
    // Leaving the opening balance shows the balance the card will have.
    void firstMoneyExit();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    enum class Kind { Text, Int, Real, Day, Flag, Key, FreeText };
    struct Binding {
        QWidget* control;
        QString field;
        Kind kind;
    };

    void build();
    void fillLists();
    void load();
    void lock();
    void store();
    void focusField(QWidget* w);
    void moveNext(QWidget* from);
    QVariant valueOf(const Binding& b) const;
    void setValueOf(const Binding& b, const QVariant& v);

    ListTable* m_table = nullptr;
    int m_row = -1;
    QList<Binding> m_bindings;
    QList<QWidget*> m_order;               // Enter order across both pages
    QHash<QObject*, QWidget*> m_controlOf; // inner edits -> their control
    // The kept values as saved, to show what the opening values change.
    double m_cardMoney = 0, m_firstMoney = 0, m_payMoney = 0;
    int m_allMark = 0, m_firstMark = 0;
    bool m_hasPassword = false;
    bool m_shown = false;
};
