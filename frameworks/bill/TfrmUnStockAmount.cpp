/*
 * Shows the rows handed to setRows as a grid with count and sum footers, under a large heading and
 * an exit button. UnStockDetail::install sets the data module's showUnStockDetail callback, only
 * when none is set yet. The callback builds this dialog over the active window, fills it and runs
 * it modally. On first show, the user's saved column setup for the window key is loaded.
 */
#include "frameworks/bill/TfrmUnStockAmount.h"

#include "core/DataModule.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmUnStockAmount, "frmUnStockAmount")

namespace {
const QString kWindowKey = QStringLiteral("frmUnStockAmount");
}

TfrmUnStockAmount::TfrmUnStockAmount(QWidget* owner) : QDialog(owner)
{
    setObjectName(kWindowKey);
    setWindowTitle(QStringLiteral("导致负库存"));
    // The width fits every column, including 库存数量 and 不足数量, without scrolling.
    resize(680, 360); // every column, 库存数量 and 不足数量 too, without scrolling

    auto* top = new QWidget(this);
    auto* topLay = new QHBoxLayout(top);
    topLay->setContentsMargins(10, 6, 10, 6);
    auto* label = new QLabel(QStringLiteral("以下商品导致负库存："), top);
    QFont large = label->font();
    large.setPointSize(14);
    large.setBold(true);
    label->setFont(large);
    btnExit = new QPushButton(QStringLiteral("退出"), top);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    topLay->addWidget(label, 1);
    topLay->addWidget(btnExit);

    m_rows = new RowSet(this);
    DBGridEh2 = new DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setWindowKey(kWindowKey);
    DBGridEh2->setColumns({GridColumn("FGoodsCode", "商品编号", 64).footer("合计"),
                           GridColumn("FGoodsName", "商品名称", 140).countFooter(),
                           GridColumn("FSpec", "规格型号", 90),
                           GridColumn("FChColourName", "颜色", 44),
                           GridColumn("FStockName", "仓库名称", 70),
                           GridColumn("FChUnitName", "单位", 36),
                           GridColumn("FAmount", "所需数量", 64).right().sumFooter(),
                           GridColumn("FStockAmount", "库存数量", 64).right().sumFooter(),
                           GridColumn("FUnAmount", "不足数量", 64).right().sumFooter()});
    DBGridEh2->setSourceModel(m_rows);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(top);
    lay->addWidget(DBGridEh2, 1);
}

// Field names come from the first record and values are copied by position, so every row is taken
// to share its layout; an empty list clears the grid.
void TfrmUnStockAmount::setRows(const QList<QSqlRecord>& rows)
{
    QStringList fields;
    if (!rows.isEmpty())
        for (int i = 0; i < rows.first().count(); ++i) fields << rows.first().fieldName(i);
    QList<QVariantList> values;
    for (const QSqlRecord& r : rows) {
        QVariantList row;
        for (int i = 0; i < r.count(); ++i) row << r.value(i);
        values << row;
    }
    m_rows->setRows(fields, values);
}

void TfrmUnStockAmount::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    // Column settings are loaded only on the first show and only when the data module exists,
    // since they are stored per current user.
    if (DM) LoadGridColumns(DM->CurUserID, kWindowKey, DBGridEh2);
}

void UnStockDetail::install()
{
    // With no data module, or with a handler already installed, nothing changes.
    if (!DM || DM->showUnStockDetail) return;
    DM->showUnStockDetail = [](const QList<QSqlRecord>& rows) {
        // The dialog lives on the stack inside the callback, so ModalWindow::run must finish with
        // it before the callback returns.
        TfrmUnStockAmount w(QApplication::activeWindow());
        w.setRows(rows);
        ModalWindow::run(&w);
    };
}
