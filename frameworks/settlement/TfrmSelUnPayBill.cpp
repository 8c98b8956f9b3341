/*
 * The picker of a partner's open bills. open() reads the records, keeps them in m_rows and copies
 * their values into a SelectRows model. In that model, FSelect is backed by a list of flags rather
 * than the data. The first show loads the saved columns and then opens. "确定" hands the checked
 * records to Settlement::takeBills on the target session, and closing clears PartnerID.
 */
#include "frameworks/settlement/TfrmSelUnPayBill.h"

#include "core/DataModule.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The picker's rows: read-only but for the check boxes, which live only in the dialog.
class SelectRows : public RowSet {
public:
    using RowSet::RowSet;
    // One flag per row, at the same index as m_rows. open() resets it to all false.
    QList<bool> selected;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only FSelect's display and edit roles are overridden, answering 1 or 0. A row past the
        // list reads 0 because value() returns false.
        if (index.isValid() && index.column() == fieldIndex(QStringLiteral("FSelect"))
            && (role == Qt::EditRole || role == Qt::DisplayRole))
            return selected.value(index.row()) ? 1 : 0;
        return RowSet::data(index, role);
    }
    bool setData(const QModelIndex& index, const QVariant& v, int role) override
    {
        // The base setData is never called, so every other column rejects edits, as does a row
        // without a flag.
        if (!index.isValid() || index.column() != fieldIndex(QStringLiteral("FSelect")) || index.row() >= selected.size())
            return false;
        selected[index.row()] = v.toInt() != 0;
        // dataChanged makes the grid repaint the check box.
        emit dataChanged(index, index);
        return true;
    }
};

TfrmSelUnPayBill::TfrmSelUnPayBill(const SettlementTexts& texts, QWidget* owner) : QDialog(owner), m_texts(texts)
{
    setObjectName(m_texts.pickerKey);
    setWindowTitle(m_texts.pickerCaption);
    resize(660, 360);
    setFont(QFont(QStringLiteral("宋体"), 9));

    qryMain = new SelectRows(this);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The same key is used by LoadGridColumns on first show.
    DBGridEh1->setWindowKey(m_texts.pickerKey);
    DBGridEh1->setSourceModel(qryMain);
    // The payment's and the receipt's pickers share their captions ("已付金额", "未付金额").
    DBGridEh1->setColumns({GridColumn("FSelect", "选择", 45).check().editable(),
                           GridColumn("FBillType", "单据类型", 80).footer("合计"),
                           GridColumn("FBillDate", "开单日期", 90).countFooter(),
                           GridColumn("FBillCode", "单据编号", 125),
                           GridColumn("FAllMoney", "总金额", 85).right().fmt(fmt::money).sumFooter(),
                           GridColumn("FPayMoney", "已付金额", 85).right().fmt(fmt::money).sumFooter(),
                           GridColumn("FUnPayMoney", "未付金额", 85).right().fmt(fmt::money).sumFooter()});

    btnSelect = new QPushButton(QStringLiteral("反选"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    connect(btnSelect, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { btnSelectClick(); }); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOk, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { btnOkClick(); }); });
    // A double click turns the row's box over.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this](int row) { setSelected(row, !isSelected(row)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSelect);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(btnOk);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 6);
    lay->addWidget(DBGridEh1, 1);
    lay->addLayout(buttons);
}

bool TfrmSelUnPayBill::isSelected(int row) const { return qryMain->selected.value(row); }

void TfrmSelUnPayBill::setSelected(int row, bool on)
{
    // Rows outside the list are ignored. Going through setData keeps the dataChanged signal.
    if (row < 0 || row >= qryMain->selected.size()) return;
    qryMain->setData(qryMain->index(row, qryMain->fieldIndex(QStringLiteral("FSelect"))), on ? 1 : 0, Qt::EditRole);
}

void TfrmSelUnPayBill::open()
{
    // Field names come from the first record; with no bills the model gets no fields and no rows.
    m_rows = Settlement::openBills(m_texts, PartnerID);
    QStringList fields;
    if (!m_rows.isEmpty())
        for (int i = 0; i < m_rows.first().count(); ++i) fields << m_rows.first().fieldName(i);
    QList<QVariantList> rows;
    for (const QSqlRecord& r : m_rows) {
        QVariantList row;
        for (int i = 0; i < r.count(); ++i) row << r.value(i);
        rows << row;
    }
    // Every row starts unchecked, sized to the rows before the model is reset.
    qryMain->selected = QList<bool>(m_rows.size(), false);
    qryMain->setRows(fields, rows);
}

void TfrmSelUnPayBill::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Columns and rows load on the first show only, so showing again keeps the checks.
    if (m_shown) return;
    m_shown = true;
    LoadGridColumns(DM->CurUserID, m_texts.pickerKey, DBGridEh1);
    // PartnerID must be set before the dialog is shown, because open() reads it here.
    ActionGuard::run([this] { open(); });
}

void TfrmSelUnPayBill::done(int r)
{
    // The partner is cleared on every close, so a reused picker needs a new one.
    PartnerID.clear();
    QDialog::done(r);
}

void TfrmSelUnPayBill::btnSelectClick()
{
    if (m_rows.isEmpty()) return;
    // Every row is turned over: with rows 0 and 2 of three checked, afterwards only row 1 is.
    for (int r = 0; r < qryMain->selected.size(); ++r) setSelected(r, !isSelected(r));
    DBGridEh1->setCurrentSourceRow(0);
}

void TfrmSelUnPayBill::btnOkClick()
{
    // With no bills, or a caller key other than the texts' window key, nothing happens and the
    // dialog stays open.
    if (m_rows.isEmpty() || CallerKey != m_texts.windowKey) return;
    QList<QSqlRecord> chosen;
    for (int r = 0; r < m_rows.size(); ++r)
        if (isSelected(r)) chosen << m_rows.at(r);
    // Without a target, the dialog still accepts, taking nothing.
    if (m_target) Settlement::takeBills(*m_target, m_texts, chosen);
    accept();
}
