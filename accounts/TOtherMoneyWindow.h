#pragma once
#include "frameworks/list/TListWindow.h"

class DateBox;
class QLineEdit;
class QPushButton;

// The texts and table of other income ("其他收入") or other expense ("其他支出").
struct OtherMoneyKind {
    QString className;  // "TfrmOtherIn"
    QString windowKey;  // "frmOtherIn"
    QString caption;    // "其他收入"
    QString module;     // "finance002"
    QString table;      // "Bs_OtherIn"
    QString keyField;   // "FIncludeID"
    QString itemCaption;  // "收入项目"
    QString moneyCaption; // "收入金额"
    QString dialogClass;  // "TfrmOtherInEdit"

    static const OtherMoneyKind& income();
    static const OtherMoneyKind& expense();
    ListWindowDef listDef() const;
};

// Other income or other expense: the items of a period with the amount before it
// ("期初金额："), added and edited through a small dialog.
class TOtherMoneyWindow : public TListWindow {
    Q_OBJECT
public:
    TOtherMoneyWindow(const OtherMoneyKind& kind, QWidget* owner = nullptr);

    const OtherMoneyKind& kind() const { return m_kind; }
    QLineEdit *cxItemName, *cxRemark, *cxInit;
    DateBox *cxBeginDate, *cxEndDate;
    QPushButton* btnQuery;

    void btnQueryClick();
    // Σ of the items dated before `day`.
    static double openingAmount(const OtherMoneyKind& kind, const QString& day);

protected:
    void load() override;

private:
    // Sets the query from the boxes; false (told, the focus on the empty date) without a period.
    bool applyFilter();
    const OtherMoneyKind& m_kind;
};
