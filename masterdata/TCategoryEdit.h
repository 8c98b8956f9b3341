#pragma once
#include "frameworks/list/TfrmAllForm_Edit.h"
#include "masterdata/CategoryRules.h"

class QLineEdit;

// The dialog of one category (goods category or member kind): code, name, English name
// and remark, exchanged with the caller through the tree's slots. Mode "Add" shows the
// proposed code and empty fields, "Edit" all four slots. "确定" checks and writes the
// trimmed values back into the slots; "取消" leaves them.
class TCategoryEdit : public TfrmAllForm_Edit {
    Q_OBJECT
public:
    TCategoryEdit(CategoryRules::Kind kind, QWidget* owner = nullptr);

    CategoryRules::Kind kind() const { return m_kind; }
    QString Mode; // "Add" or "Edit", set by the caller before showing

    QLineEdit *cxTypeCode, *cxTypeName, *cxEnglishName, *cxRemark;
    QPushButton *btnOK, *btnCancel;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    CategoryRules::Kind m_kind;
};
