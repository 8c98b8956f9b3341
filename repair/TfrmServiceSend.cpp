/*
 * Shows one repair order's dispatch: header labels and items are read-only, and each item's
 * workers are edited on the right. openBill loads the header, the items and all of the order's
 * worker lines into m_lines. Moving to an item calls showItem, which tops up that item's entry
 * line through ServiceSend::topUp and filters the proxy m_shown to the item's FListID. The
 * employee selector is opened by F7, by the "…" button or by a double click on the first column.
 * It reaches the window through the TakesWorkers methods (workerLines, currentItem, linesTaken),
 * which all depend on m_item. Saving writes m_lines through ServiceSend::save and then returns to
 * the first item.
 */
#include "repair/TfrmServiceSend.h"

#include "core/BillLineSet.h"
#include "core/DataModule.h"
#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/BillLineTargets.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/grid/RowSet.h"
#include "repair/ServiceSend.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmServiceSend, "frmServiceSend")

namespace {
// The read-only header: caption and field, four to a row.
const QList<QPair<QString, QString>> kHeader = {
    {"单号：", "FBillCode"},         {"开单日期：", "FBillDate"},  {"车主姓名：", "FClientName"}, {"车牌号：", "FCarNum"},
    {"车型：", "FCarModel"},         {"汽车品牌：", "FCarBrand"},  {"发动机：", "FEngineNum"},    {"底盘：", "FUnderpanNum"},
    {"进厂日期：", "FInDate"},       {"出厂日期：", "FOutDate"},   {"维修方式：", "FServiceType"}, {"业务类别：", "FYWType"}};

// F7 in the worker grid opens the employee selector.
class F7Filter : public QObject {
public:
    // The filter is parented to the window, so it is deleted along with it.
    F7Filter(TfrmServiceSend* w) : QObject(w), m_w(w) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only F7 is consumed; every other event reaches the grid view.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F7) {
            ActionGuard::run([this] { m_w->pickWorkers(); });
            return true;
        }
        return false;
    }

private:
    TfrmServiceSend* m_w;
};

// "员工" shows its "…" button on the current line; a click on it opens the employee selector.
class WorkerButton : public QStyledItemDelegate {
public:
    // m_painter is the view's previous delegate. Painting, size and editing are all forwarded to
    // it, and this delegate only adds the button.
    WorkerButton(TfrmServiceSend* w, QAbstractItemDelegate* painter) : QStyledItemDelegate(w), m_w(w), m_painter(painter) {}
    bool isWorker(const QModelIndex& index) const
    {
        const QList<GridColumn>& columns = m_w->DBGridEh2->columns();
        // A column counts as the worker column by its field name, and the index check guards
        // columns beyond the grid's list.
        return index.column() < columns.size() && columns.at(index.column()).field == QLatin1String("FEmployeeName");
    }
    static QRect button(const QRect& cell)
    {
        // The button is at most 18 px wide, on the cell's right edge and inset by one pixel. For
        // example, a cell from x = 100 to 199 gives a button at x = 182 that is 17 px wide.
        const int w = std::min(18, cell.width());
        return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_painter->paint(p, option, index);
        if (!isWorker(index)) return;
        const QAbstractItemView* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // The button is drawn only on the view's current row.
        if (!view || view->currentIndex().row() != index.row()) return;
        QStyleOptionButton b;
        b.rect = button(option.rect);
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        option.widget->style()->drawControl(QStyle::CE_PushButton, &b, p, option.widget);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return m_painter->sizeHint(option, index);
    }
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        // Only a press inside the button of the worker column opens the selector. The press first
        // makes that cell current so the selector works on this line.
        if (e->type() == QEvent::MouseButtonPress && isWorker(index) && button(option.rect).contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget))) view->setCurrentIndex(index);
            // After the press has been handled: the selector is modal.
            QTimer::singleShot(0, m_w, [w = m_w] { ActionGuard::run([w] { w->pickWorkers(); }); });
            return true;
        }
        // Every other event, including presses elsewhere in the cell, goes to the wrapped
        // delegate.
        return m_painter->editorEvent(e, model, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return m_painter->createEditor(parent, option, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override { m_painter->setEditorData(editor, index); }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        m_painter->setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_painter->updateEditorGeometry(editor, option, index);
    }

private:
    TfrmServiceSend* m_w;
    QAbstractItemDelegate* m_painter;
};
} // namespace

TfrmServiceSend::TfrmServiceSend(QWidget* owner) : TfrmAllFormParent(owner)
{
    setObjectName(QStringLiteral("frmServiceSend"));
    setWindowTitle(QStringLiteral("维修派工单"));
    resize(860, 520);
    act_Save->setVisible(true);
    // The list toolbar has no save button: "保存" goes before "关闭".
    ToolBar1->insertAction(act_Close, act_Save);

    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(6, 6, 6, 6);
    auto* head = new QWidget(body);
    head->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kHeader.size(); ++i) {
        // Each entry takes two grid columns. Entry i sits in row i / 4, with its caption in column
        // (i % 4) * 2 and its value next to it; for example, i = 5 (FCarBrand) goes to row 1,
        // columns 2 and 3.
        grid->addWidget(new QLabel(kHeader[i].first, head), i / 4, (i % 4) * 2, Qt::AlignRight);
        auto* value = new QLabel(head);
        // The value label is named "lbl" plus the field without its leading "F", so FCarNum
        // becomes lblCarNum.
        value->setObjectName(QStringLiteral("lbl") + kHeader[i].second.mid(1));
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(110);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, i / 4, (i % 4) * 2 + 1);
        // m_header maps each field name to its label; openBill and headerText read it by the same
        // key.
        m_header.insert(kHeader[i].second, value);
    }
    lay->addWidget(head);

    auto* split = new QSplitter(Qt::Horizontal, body);
    auto* left = new QTabWidget(split);
    qryItems = new RowSet(this);
    DBGridEh1 = new DataGrid(left);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({GridColumn("FGoodsCode", "项目编号", 80), GridColumn("FGoodsName", "项目名称", 150),
                           GridColumn("FAllMoney", "工时费", 70).right().sumFooter()});
    DBGridEh1->setWindowKey(QStringLiteral("frmServiceSend"));
    DBGridEh1->setTitleSort(false);
    DBGridEh1->setSourceModel(qryItems);
    left->addTab(DBGridEh1, QStringLiteral("项目明细"));

    auto* right = new QTabWidget(split);
    // All worker lines of the order are in one set on WX_SendList, with FEmployeeID as its field
    // and ServiceSend::keys() as the keys.
    m_lines = new BillLineSet(DM->AdoConn(), QStringLiteral("WX_SendList"), QStringLiteral("FEmployeeID"), ServiceSend::keys(), this);
    // FEmployeeName is displayed from qryEmployee's FName, matched by FEmployeeID.
    m_lines->setDisplayFields({{"FEmployeeName", "qryEmployee", "FEmployeeID", "FName"}});
    // The grid sees only this proxy, so its rows are proxy rows; currentLine maps them back to
    // m_lines.
    m_shown = new QSortFilterProxyModel(this);
    m_shown->setSourceModel(m_lines);
    DBGridEh2 = new DataGrid(right);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({GridColumn("FEmployeeName", "员工", 90),
                           GridColumn("FAmount", "分配工时", 70).right().sumFooter().editable(),
                           GridColumn("FAllMoney", "分配提成", 70).right().sumFooter().editable(),
                           GridColumn("FRemark", "备注", 150).editable()});
    DBGridEh2->setWindowKey(QStringLiteral("frmServiceSend1"));
    DBGridEh2->setTitleSort(false);
    DBGridEh2->setEditable(true);
    DBGridEh2->setSourceModel(m_shown);
    DBGridEh2->view()->installEventFilter(new F7Filter(this));
    // The view's existing delegate is wrapped rather than replaced, so the grid's own painting and
    // editors stay.
    DBGridEh2->view()->setItemDelegate(new WorkerButton(this, DBGridEh2->view()->itemDelegate()));
    right->addTab(DBGridEh2, QStringLiteral("派工明细"));
    split->addWidget(left);
    split->addWidget(right);
    split->setSizes({340, 500});
    lay->addWidget(split, 1);
    auto* hint = new QLabel(QStringLiteral("双击“员工”或按F7选择员工；分配工时、分配提成在表格中输入"), body);
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    lay->addWidget(hint);
    setBody(body);

    // "删除明细", a separator, then the grid's own "设置列...".
    QMenu* menu = DBGridEh2->columnMenu();
    auto* del = new QAction(QStringLiteral("删除明细"), menu);
    del->setObjectName(QStringLiteral("N1"));
    // The first existing action is the grid's "设置列...", and the delete action and a separator are
    // inserted in front of it.
    QAction* first = menu->actions().value(0);
    menu->insertAction(first, del);
    menu->insertSeparator(first);
    connect(del, &QAction::triggered, this, ActionGuard::slot([this] { deleteLine(); }));

    connect(DBGridEh1, &DataGrid::currentSourceRowChanged, this, [this](int row) { ActionGuard::run([this, row] { showItem(row); }); });
    // Only a double click in the first column, "员工", opens the selector.
    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (DBGridEh2->view()->currentIndex().column() == 0) ActionGuard::run([this] { pickWorkers(); });
    });
    connect(act_Save, &QAction::triggered, this, ActionGuard::slot([this] { act_SaveExecute(); }));
    // The window is registered as a selection caller here and removed again in the destructor.
    SelectionCallers::add(this);
}

TfrmServiceSend::~TfrmServiceSend() { SelectionCallers::remove(this); }

void TfrmServiceSend::openBill(const QString& billID)
{
    m_billID = billID;
    const QList<QSqlRecord> head = DM->OpenSQL(QStringLiteral("select A.*,B.FClientCode,B.FClientName from WX_ServiceMain A"
                                                              " left join Bs_ClientInfo B on A.FClientID=B.FClientID"
                                                              " where A.FBillID=?"),
                                               {billID});
    for (auto it = m_header.begin(); it != m_header.end(); ++it)
        it.value()->setText(head.isEmpty() ? QString() : head.first().value(it.key()).toString());
    qryItems->setSql(QStringLiteral("select A.FBillID,A.FListID,A.FGoodsID,A.FAmount,A.FAllMoney,B.FGoodsCode,B.FGoodsName from WX_ServiceItem A"
                                    " left join Bs_GoodsInfo B on A.FGoodsID=B.FGoodsID where A.FBillID=? order by A.FListID"),
                     {billID});
    qryItems->open();
    m_lines->open(billID);
    // Saved column layouts are loaded per user under the same keys the grids were given.
    LoadGridColumns(DM->CurUserID, QStringLiteral("frmServiceSend"), DBGridEh1);
    LoadGridColumns(DM->CurUserID, QStringLiteral("frmServiceSend1"), DBGridEh2);
    // Resetting m_item stops showItem from skipping item 0 when the previous order also stood on
    // row 0.
    m_item = -1;
    showItem(qryItems->isEmpty() ? -1 : 0);
    if (!qryItems->isEmpty()) DBGridEh1->setCurrentSourceRow(0);
}

QString TfrmServiceSend::headerText(const QString& field) const
{
    const QLabel* l = m_header.value(field);
    return l ? l->text() : QString();
}

void TfrmServiceSend::showItem(int row)
{
    // Showing the same item again is skipped, but -1 always re-applies the empty filter.
    if (row == m_item && row >= 0) return;
    m_item = row;
    if (row < 0) {
        m_shown->setFilterRegularExpression(QRegularExpression(QStringLiteral("^$^")));
        return;
    }
    const int item = qryItems->value(row, QStringLiteral("FListID")).toInt();
    // topUp runs before the filter is set, so the item's entry line is already in the model when
    // it becomes visible.
    ServiceSend::topUp(*m_lines, m_billID, item);
    m_shown->setFilterKeyColumn(m_lines->fieldIndex(QStringLiteral("FWXListID")));
    // The match is anchored to the whole value: item 12 gives "^12$", so lines of items 112 or 120
    // stay hidden.
    m_shown->setFilterRegularExpression(QRegularExpression(QStringLiteral("^%1$").arg(item)));
    DBGridEh2->setCurrentRow(0);
}

// With no current item the selector gets no lines to fill.
BillLineSet* TfrmServiceSend::workerLines() { return m_item >= 0 ? m_lines : nullptr; }

QVariant TfrmServiceSend::currentItem(const QString& field) const
{
    // FBillID comes from the window; every other field comes from the current item's row, or is
    // null when there is none.
    if (field == QLatin1String("FBillID")) return m_billID;
    return m_item < 0 ? QVariant() : qryItems->value(m_item, field);
}

void TfrmServiceSend::linesTaken() { toLastLine(); }

// On an empty view this passes -1.
void TfrmServiceSend::toLastLine() { DBGridEh2->setCurrentRow(m_shown->rowCount() - 1); }

int TfrmServiceSend::currentLine() const
{
    const int shown = DBGridEh2->currentSourceRow();
    if (shown < 0) return -1;
    // The current row is a proxy row, so it is mapped back to its row in m_lines.
    return m_shown->mapToSource(m_shown->index(shown, 0)).row();
}

void TfrmServiceSend::pickWorkers()
{
    if (qryItems->isEmpty() || m_item < 0) return;
    // The selector fills the entry row of this item, which is the model's last line.
    ServiceSend::topUp(*m_lines, m_billID, qryItems->value(m_item, QStringLiteral("FListID")).toInt());
    ModalWindow::open(QStringLiteral("TfrmSelEmployee"), this, [this](QWidget* w) {
        // The caller key is handed over only if the opened window implements ServesCaller.
        if (auto* s = dynamic_cast<ServesCaller*>(w)) s->setCallerKey(callerKey());
    });
    toLastLine();
}

void TfrmServiceSend::deleteLine()
{
    const int line = currentLine();
    // The blank entry line cannot be deleted, and with no line under the cursor nothing is asked.
    if (line < 0 || m_lines->isBlank(line)) return;
    if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("是否删除明细记录?"), Prompt::Question)) return;
    m_lines->removeLine(line);
}

void TfrmServiceSend::act_SaveExecute()
{
    if (qryItems->isEmpty()) return;
    DBGridEh1->view()->setFocus(); // ends a cell edit in the worker grid, keeping what was typed
    // The current item is kept so a failed save can return to it.
    const int at = m_item;
    const bool saved = ServiceSend::save(*m_lines);
    // The entry row comes back; after a save the cursor returns to the first item.
    m_item = -1;
    showItem(saved ? 0 : at);
    if (saved) DBGridEh1->setCurrentSourceRow(0);
}
