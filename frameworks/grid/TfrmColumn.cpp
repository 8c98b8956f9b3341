/*
 * A single dialog, made on first request and deleted when the application shuts down, lets a user
 * choose which columns of another window's grid show and how wide each is. prepare() names the
 * user, the window and the grid; every time the dialog is shown, showEvent seeds and updates the
 * user's Sys_Column rows from that grid and then opens the auto-posting RowSet over them, leaving
 * out the window's unseen columns. The check column is edited in the grid. The width box follows
 * the grid's current row and posts a changed width when its editing ends and again when the dialog
 * closes.
 */
#include "frameworks/grid/TfrmColumn.h"

#include "core/DataModule.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "frameworks/grid/UnseenColumns.h"

#include <QCoreApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QARVO_REGISTER_WINDOW(TfrmColumn, "frmColumn")

namespace {
TfrmColumn* g_instance = nullptr;
}

TfrmColumn* TfrmColumn::instance()
{
    if (!g_instance) {
        g_instance = new TfrmColumn;
        // The post routine runs as the application object is destroyed; clearing the pointer there
        // means a later instance() call builds a new dialog rather than returning a deleted one.
        qAddPostRoutine([] {
            delete g_instance;
            g_instance = nullptr;
        });
    }
    return g_instance;
}

TfrmColumn::TfrmColumn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColumn"));
    setWindowTitle(QStringLiteral("设置列"));
    setFixedSize(457, 276);

    m_qryMain = new RowSet(this);
    // With FID as key the rows are writable, and auto-post writes each check or width at once,
    // since the dialog has no save step of its own.
    m_qryMain->setUpdateTable(QStringLiteral("Sys_Column"), QStringLiteral("FID"));
    m_qryMain->setAutoPost(true);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setColumns({GridColumn(QStringLiteral("FCaption"), QStringLiteral("列名"), 225),
                        GridColumn(QStringLiteral("FVisible"), QStringLiteral("是否显示"), 55).check().editable()});
    m_grid->setFooterVisible(false);
    m_grid->setSourceModel(m_qryMain);
    m_grid->setGeometry(8, 8, 320, 260);
    // Every trigger, a single click included, opens the check cell for editing.
    m_grid->view()->setEditTriggers(QAbstractItemView::AllEditTriggers);

    auto* lbl = new QLabel(QStringLiteral("列宽"), this);
    lbl->setGeometry(340, 12, 40, 22);
    cxDBTextEdit1 = new QLineEdit(this);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    // QLineEdit emits editingFinished only for text the validator accepts, so postWidth sees whole
    // numbers from 1 to 2000 or an empty box.
    cxDBTextEdit1->setValidator(new QIntValidator(1, 2000, cxDBTextEdit1));
    cxDBTextEdit1->setGeometry(380, 12, 68, 22);
    btnAll = new QPushButton(QStringLiteral("全选"), this);
    btnAllCancel = new QPushButton(QStringLiteral("全清"), this);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    btnAllCancel->setObjectName(QStringLiteral("btnAllCancel"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnAll->setGeometry(360, 160, 80, 26);
    btnAllCancel->setGeometry(360, 196, 80, 26);
    btnOk->setGeometry(360, 236, 80, 26);
    // No button becomes the dialog's default through focus, so Return in the width box only ends
    // its editing.
    for (QPushButton* b : {btnAll, btnAllCancel, btnOk}) b->setAutoDefault(false);

    connect(btnAll, &QPushButton::clicked, this, [this] { setAllVisible(true); });
    connect(btnAllCancel, &QPushButton::clicked, this, [this] { setAllVisible(false); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &DataGrid::currentSourceRowChanged, this, [this] { showWidth(); });
    connect(cxDBTextEdit1, &QLineEdit::editingFinished, this, [this] { postWidth(); });
}

void TfrmColumn::prepare(const QString& userID, const QString& windowName, DataGrid* grid)
{
    m_userID = userID;
    m_window = windowName;
    m_target = grid;
}

void TfrmColumn::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // m_target is null when no grid was given or the grid has since been destroyed; the stored
    // rows are then shown as they are.
    if (m_target) {
        // Start from the grid as the user sees it: a width dragged a moment ago counts.
        m_target->saveDraggedWidths();
        QList<TDM::ColumnSetting> seed;
        for (const GridColumn& c : m_target->columns())
            if (!UnseenColumns::contains(m_window, c.caption)) seed.append({c.caption.trimmed(), c.width, c.visible});
        DM->SeedColumnSettings(m_userID, m_window, seed);
        // Each stored setting whose column the grid still has takes the grid's present width and
        // keeps its visible flag; for example, stored 80 with the grid at 120 is saved as 120.
        // Captions the grid lacks are left alone.
        for (const TDM::ColumnSetting& saved : DM->LoadColumnSettings(m_userID, m_window)) {
            const int c = m_target->columnOf(saved.caption);
            if (c >= 0 && m_target->columnWidth(c) != saved.width)
                DM->SaveColumnSetting(m_userID, m_window, {saved.caption, m_target->columnWidth(c), saved.visible});
        }
    }
    // Columns the window keeps for its own use are not the user's to show.
    QString sql = QStringLiteral("Select * From Sys_Column Where FUserID=? And FWindows=?");
    QVariantList params{m_userID, m_window};
    if (m_target)
        for (const GridColumn& c : m_target->columns())
            if (UnseenColumns::contains(m_window, c.caption)) {
                // One placeholder per unseen caption, appended to params in the same order as the
                // question marks.
                sql += QStringLiteral(" And FCaption<>?");
                params << c.caption.trimmed();
            }
    m_qryMain->setSql(sql + QStringLiteral(" Order By FID"), params);
    m_qryMain->open();
    // The current row may now point into the newly read rows, so the box is refreshed.
    showWidth();
}

void TfrmColumn::showWidth()
{
    const int row = m_grid->currentSourceRow();
    cxDBTextEdit1->setText(row < 0 ? QString() : m_qryMain->value(row, QStringLiteral("FWidth")).toString());
}

void TfrmColumn::postWidth()
{
    const int row = m_grid->currentSourceRow();
    // An empty box never writes, so clearing it leaves the stored width.
    if (row < 0 || cxDBTextEdit1->text().isEmpty()) return;
    // The values are compared as text, so a box still showing the stored "80" causes no write.
    if (m_qryMain->value(row, QStringLiteral("FWidth")).toString() != cxDBTextEdit1->text())
        m_qryMain->setValue(row, QStringLiteral("FWidth"), cxDBTextEdit1->text().toInt());
}

void TfrmColumn::setAllVisible(bool on)
{
    // Each row is posted on its own by auto-post, so one write per row.
    for (int row = 0; row < m_qryMain->rowCount(); ++row) m_qryMain->setValue(row, QStringLiteral("FVisible"), on ? 1 : 0);
}

void TfrmColumn::done(int r)
{
    // accept, reject and closing all pass through done(), so a width typed but not yet finished is
    // still posted; the check at 249 keeps an already posted width from being written twice.
    postWidth();
    QDialog::done(r);
}
