#pragma once
#include "masterdata/TMasterListWindow.h"

class CategoryTreeView;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The goods window: the category tree beside the goods list with its search line.
class TfrmGoodsInfo : public TMasterListWindow {
    Q_OBJECT
public:
    explicit TfrmGoodsInfo(QWidget* owner = nullptr);
    static const ListWindowDef& definition();
    static const DeleteRules& deleteRules();

    CategoryTreeView* tv1;
    QLineEdit* cxQuery;
    QPushButton* btnQuery;
    QCheckBox* cxDisplay;

    void tv1Change();
    void cxDisplayClick();
    void btnQueryClick();

protected:
    void load() override;

private:
    void open(const QString& sql, const QVariantList& params);
    bool m_loading = false;
};
