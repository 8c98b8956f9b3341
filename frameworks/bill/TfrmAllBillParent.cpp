/*
 * Builds a bill window from its BillWindowDef and drives it through one BillSession it owns. The
 * window holds a toolbar of named actions shown per the definition, a title bar with the bill
 * number, a BillHeaderPanel, and one LineGrid per line set, in tabs when there are several. The
 * handlers wired here for the toolbar actions and F7 run through guarded. The session's
 * currentChanged, stateChanged and headerChanged signals bring the controls back in step through
 * updateState and showHeader. The first show loads the bill named by ShowBillID. Closing while
 * editing asks before cancelling.
 */
#include "frameworks/bill/TfrmAllBillParent.h"

#include "core/GoodsPick.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "database/Schema.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/bill/BillHeaderPanel.h"
#include "frameworks/bill/LineGrid.h"
#include "frameworks/bill/TfrmTakeOverPicker.h"
#include "frameworks/bill/TfrmUnStockAmount.h"
#include "frameworks/export/ExportGridsToExcel.h"
#include "frameworks/grid/ColumnSettings.h"
#include "frameworks/grid/DataGrid.h"
#include "frameworks/list/ToolbarImages.h"
#include "printing/DefaultTemplates.h"
#include "printing/PrintMenu.h"
#include "printing/ReportData.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Header column of the bill number, edited in cxBillCode rather than in the header panel;
// headerControl matches it case-insensitively.
const QString kBillCode = QStringLiteral("FBillCode");
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
} // namespace

TfrmAllBillParent::TfrmAllBillParent(const BillWindowDef& def, QWidget* owner)
    : QDialog(owner), m_def(def), m_session(std::make_unique<BillSession>(m_def.kind))
{
    setObjectName(m_def.kind.windowKey);
    setWindowTitle(m_def.kind.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(m_def.size);
    setFont(QFont(QStringLiteral("宋体"), 9));
    UnStockDetail::install();

    // Each action is named, captioned and given a ToolbarImage by index; makeAction also files it
    // in m_actions under its name.
    act_query = makeAction(QStringLiteral("act_query"), QStringLiteral("查询"), 18);
    act_Add = makeAction(QStringLiteral("act_Add"), QStringLiteral("增加"), 0);
    act_Edit = makeAction(QStringLiteral("act_Edit"), QStringLiteral("修改"), 19);
    act_Del = makeAction(QStringLiteral("act_Del"), QStringLiteral("删除"), 8);
    act_DelList = makeAction(QStringLiteral("act_DelList"), QStringLiteral("删明细"), 9);
    act_Prior = makeAction(QStringLiteral("act_Prior"), QStringLiteral("上一条"), 11);
    act_Next = makeAction(QStringLiteral("act_Next"), QStringLiteral("下一条"), 13);
    act_Cancel = makeAction(QStringLiteral("act_Cancel"), QStringLiteral("撤消"), 3);
    act_Save = makeAction(QStringLiteral("act_Save"), QStringLiteral("保存"), 1);
    act_Refresh = makeAction(QStringLiteral("act_Refresh"), QStringLiteral("刷新"), 17);
    act_Quote = makeAction(QStringLiteral("act_Quote"), QStringLiteral("引单"), 18);
    act_Audit = makeAction(QStringLiteral("act_Audit"), QStringLiteral("启用"), 21);
    act_Export = makeAction(QStringLiteral("act_Export"), QStringLiteral("输出"), 12);
    act_Expand = makeAction(QStringLiteral("act_Expand"), QStringLiteral("扩展"), 7);
    act_Print = makeAction(QStringLiteral("act_Print"), QStringLiteral("打印"), 4);
    act_Close = makeAction(QStringLiteral("act_Close"), QStringLiteral("关闭"), 5);
    // All actions start hidden; only 关闭 and the names the definition lists become visible, and
    // names action() does not find are skipped.
    for (QAction* a : std::as_const(m_actions)) a->setVisible(false);
    act_Close->setVisible(true);
    for (const QString& name : m_def.actions)
        if (QAction* a = action(name)) a->setVisible(true);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(47);
    // Each pair names a tool button and its action; FillWindowToolbar builds the toolbar from them
    // and returns what is kept as pm_Expand.
    const QList<QPair<const char*, QAction*>> buttons = {
        {"ToolButton2", act_query}, {"tb_Add", act_Add},         {"tb_Edit", act_Edit},     {"tb_Del", act_Del},
        {"tb_DelList", act_DelList}, {"tb_Prior", act_Prior},   {"tb_Next", act_Next},     {"tb_Cancel", act_Cancel},
        {"tb_Save", act_Save},      {"tb_Refresh", act_Refresh}, {"tb_Quote", act_Quote},   {"tb_Audit", act_Audit},
        {"tb_Export", act_Export},  {"tb_Expand", act_Expand},   {"tb_Print", act_Print},   {"tb_Close", act_Close}};
    pm_Expand = FillWindowToolbar(ToolBar1, buttons, QSize(43, 35), act_Expand, this);
    pm_printview = new QMenu(this);
    pm_printview->setObjectName(QStringLiteral("pm_printview"));

    // Panel1: the title and the red bill number.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(8, 2, 8, 2);
    lblTitle = new QLabel(m_def.kind.title, Panel1);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(QFont(QStringLiteral("宋体"), 12, QFont::Bold));
    auto* lblCode = new QLabel(QStringLiteral("单号："), Panel1);
    lblCode->setStyleSheet(QStringLiteral("color: red;"));
    cxBillCode = new QLineEdit(Panel1);
    cxBillCode->setObjectName(QStringLiteral("cxBillCode"));
    cxBillCode->setFixedWidth(160);
    cxBillCode->setMaxLength(20);
    QFont bold = cxBillCode->font();
    bold.setBold(true);
    cxBillCode->setFont(bold);
    cxBillCode->setStyleSheet(QStringLiteral("color: red;"));
    p1->addStretch(1);
    p1->addWidget(lblTitle);
    p1->addStretch(1);
    p1->addWidget(lblCode);
    p1->addWidget(cxBillCode);
    // textEdited fires only for user edits, not for setText, so showHeader's own writes do not
    // loop back into the header.
    connect(cxBillCode, &QLineEdit::textEdited, this, [this](const QString& t) { m_session->setHeader(kBillCode, t); });

    m_header = new BillHeaderPanel(*m_session, *this, m_def.header, m_def.kind.defaultDiscount, this);
    Panel2 = m_header;
    TxtDiscount = m_header->discountBox();
    // A double click on a header field opens its picker under the guard.
    connect(m_header, &BillHeaderPanel::pickRequested, this, [this](const QString& field) { guarded([&] { pickHeader(field); }); });

    // One grid per line set; tabs when there are several.
    for (int i = 0; i < m_def.kind.lineSets.size(); ++i) {
        // value(i) gives a default LineGridDef when the definition declares fewer grids than the
        // kind has line sets.
        auto* grid = new LineGrid(*m_session, i, m_def.grids.value(i), this);
        grid->setObjectName(i == 0 ? QStringLiteral("DBGridEh1") : QStringLiteral("DBGridEh%1").arg(i + 1));
        // The header holds what its boxes show, before and after a selector.
        connect(grid, &LineGrid::aboutToPick, m_header, &BillHeaderPanel::commitTyped);
        connect(grid, &LineGrid::picked, this, &TfrmAllBillParent::showHeader);
        // Header fields fixed by the lines follow every line added, filled or deleted.
        BillLineSet* lines = &m_session->lines(i);
        auto follow = [this] { m_header->setEditing(m_session->isEditing()); };
        connect(lines, &QAbstractItemModel::rowsInserted, this, follow);
        connect(lines, &QAbstractItemModel::rowsRemoved, this, follow);
        connect(lines, &QAbstractItemModel::modelReset, this, follow);
        connect(lines, &BillLineSet::lineChanged, this, follow);
        m_grids << grid;
    }
    DBGridEh1 = m_grids.value(0);
    QWidget* lineArea = DBGridEh1;
    // A single line set puts its grid straight into the layout; several go into pcLines as tabs
    // captioned by each set.
    if (m_grids.size() > 1) {
        pcLines = new QTabWidget(this);
        pcLines->setObjectName(QStringLiteral("pcLines"));
        for (int i = 0; i < m_grids.size(); ++i) pcLines->addTab(m_grids.at(i), m_def.kind.lineSets.at(i).caption);
        lineArea = pcLines;
    }

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ToolBar1);
    lay->addWidget(Panel1);
    lay->addWidget(Panel2);
    // Stretch factor 1: the lines take the space the fixed-height bars and the header leave.
    lay->addWidget(lineArea, 1);

    auto* f7 = new QAction(this);
    f7->setObjectName(QStringLiteral("act_F7"));
    f7->setShortcut(Qt::Key_F7);
    // WindowShortcut lets F7 fire from any control in the window, the header boxes included, and
    // it always picks into the current tab's grid.
    f7->setShortcutContext(Qt::WindowShortcut);
    addAction(f7);
    connect(f7, &QAction::triggered, this, [this] { guarded([this] { pickGoods(); }); });

    // Every action under the guard: a database error leaves the window as it was.
    const QList<QPair<QAction*, void (TfrmAllBillParent::*)()>> handlers = {
        {act_Add, &TfrmAllBillParent::act_AddExecute},         {act_Edit, &TfrmAllBillParent::act_EditExecute},
        {act_Del, &TfrmAllBillParent::act_DelExecute},         {act_DelList, &TfrmAllBillParent::act_DelListExecute},
        {act_Prior, &TfrmAllBillParent::act_PriorExecute},     {act_Next, &TfrmAllBillParent::act_NextExecute},
        {act_Cancel, &TfrmAllBillParent::act_CancelExecute},   {act_Save, &TfrmAllBillParent::act_SaveExecute},
        {act_Refresh, &TfrmAllBillParent::act_RefreshExecute}, {act_Export, &TfrmAllBillParent::act_ExportExecute},
        {act_Print, &TfrmAllBillParent::act_PrintExecute}};
    // fn = fn copies the member pointer because a structured binding cannot be captured by a
    // lambda before C++20.
    for (const auto& [a, fn] : handlers) connect(a, &QAction::triggered, this, [this, fn = fn] { guarded([&] { (this->*fn)(); }); });
    connect(act_Quote, &QAction::triggered, this, [this] {
        if (m_session->isEditing()) guarded([this] { act_QuoteExecute(); });
    });
    // For a QDialog, close() rejects and so reaches done(), where an unsaved bill is asked about;
    // a dialog left visible ignores the close.
    connect(act_Close, &QAction::triggered, this, &QWidget::close);

    connect(m_session.get(), &BillSession::currentChanged, this, &TfrmAllBillParent::updateState);
    connect(m_session.get(), &BillSession::stateChanged, this, &TfrmAllBillParent::updateState);
    connect(m_session.get(), &BillSession::headerChanged, this, &TfrmAllBillParent::showHeader);
    // Sets the controls for the initial state before any bill is loaded.
    updateState();
}

TfrmAllBillParent::~TfrmAllBillParent() = default;

void TfrmAllBillParent::guarded(const std::function<void()>& action) { ActionGuard::run(action); }

LineGrid* TfrmAllBillParent::currentGrid() const
{
    if (pcLines) return m_grids.value(pcLines->currentIndex(), DBGridEh1);
    return DBGridEh1;
}

void TfrmAllBillParent::commitOpenEditors()
{
    for (LineGrid* g : m_grids) g->commitOpenEditor();
}

QAction* TfrmAllBillParent::makeAction(const QString& name, const QString& caption, int image)
{
    auto* a = new QAction(ToolbarImage(image), caption, this);
    a->setObjectName(name);
    m_actions.insert(name, a);
    return a;
}

QList<QAction*> TfrmAllBillParent::toolbarActions() const { return ToolBar1->actions(); }

QToolButton* TfrmAllBillParent::toolButton(QAction* action) const
{
    return qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action));
}

QWidget* TfrmAllBillParent::headerControl(const QString& field) const
{
    // The bill number lives in Panel1, outside the header panel, so it is matched here first.
    if (field.compare(kBillCode, Qt::CaseInsensitive) == 0) return cxBillCode;
    return m_header->control(field);
}

void TfrmAllBillParent::showHeader()
{
    // Signals are blocked while the text is set, so nothing is written back to the header.
    const QSignalBlocker block(cxBillCode);
    cxBillCode->setText(text(m_session->header(kBillCode)));
    m_header->showValues();
}

// SetEditState: the toolbar and the grid for browse or edit state, the arrows at the ends,
// then the role's rights.
void TfrmAllBillParent::updateState()
{
    const bool editing = m_session->isEditing();
    // In edit state 删明细, 撤消, 保存, 扩展 and 引单 are on while 增加, 修改, 删除, the arrows, 刷新, 输出 and 打印 are
    // off; browse state flips each of them.
    for (QAction* a : {act_DelList, act_Cancel, act_Save, act_Expand, act_Quote}) a->setEnabled(editing);
    for (QAction* a : {act_Add, act_Edit, act_Del, act_Prior, act_Next, act_Refresh, act_Export, act_Print})
        a->setEnabled(!editing);
    if (!editing) {
        act_Prior->setEnabled(!m_session->atFirst());
        act_Next->setEnabled(!m_session->atLast());
    }
    for (LineGrid* g : m_grids) {
        g->setEditable(editing);
        g->view()->viewport()->update();
    }
    cxBillCode->setReadOnly(!editing);
    m_header->setEditing(editing);
    // Role rights apply after the state settings, over every toolbar action, and only when the
    // data module exists.
    if (DM) ApplyToolbarRights(toolbarActions(), DM->CurRoleID, m_def.kind.moduleID);
    showHeader();
    stateUpdated();
}

void TfrmAllBillParent::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The bill loads on the first show only; later shows just return here.
    if (m_shown) return;
    m_shown = true;
    // ShowBillID names the bill to load, and each grid gets the current user's saved column layout
    // under its window key.
    guarded([this] {
        m_session->load(ShowBillID);
        for (LineGrid* g : m_grids) LoadGridColumns(DM->CurUserID, g->windowKey(), g);
    });
    updateState();
}

// Enter in a header box moves on to the next one.
void TfrmAllBillParent::keyPressEvent(QKeyEvent* e)
{
    QWidget* focus = focusWidget();
    // Enter in Panel1 or Panel2 moves focus to the next child; elsewhere, such as in a grid, the
    // dialog's own key handling runs.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focus
        && (Panel1->isAncestorOf(focus) || Panel2->isAncestorOf(focus))) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmAllBillParent::done(int r)
{
    if (m_session->isEditing()) {
        // Open cell edits are committed first so the lines hold what was typed when cancel runs.
        commitOpenEditors();
        // Answering no keeps the dialog open and in edit state; yes cancels the edit and clears
        // the discount box before closing.
        if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("单据未保存,是否退出?"), Prompt::NoIcon)) return;
        m_session->cancel();
        if (TxtDiscount) TxtDiscount->clear();
    }
    QDialog::done(r);
}

void TfrmAllBillParent::act_AddExecute()
{
    // A failed add() leaves the window untouched; on success the discount box is emptied and focus
    // goes to the first header control.
    if (!m_session->add()) return;
    if (TxtDiscount) TxtDiscount->clear();
    if (QWidget* w = m_header->firstControl()) w->setFocus();
}

void TfrmAllBillParent::act_EditExecute() { m_session->edit(); }

void TfrmAllBillParent::act_DelExecute() { m_session->remove(); }

void TfrmAllBillParent::act_DelListExecute()
{
    LineGrid* g = currentGrid();
    g->commitOpenEditor();
    // The open editor is committed before the current row is read, then that row of the grid's own
    // set is deleted.
    m_session->deleteLine(g->set(), g->currentSourceRow());
}

void TfrmAllBillParent::act_PriorExecute() { m_session->prior(); }

void TfrmAllBillParent::act_NextExecute() { m_session->next(); }

void TfrmAllBillParent::act_CancelExecute()
{
    commitOpenEditors();
    m_session->cancel();
    if (TxtDiscount) TxtDiscount->clear();
}

void TfrmAllBillParent::act_SaveExecute()
{
    if (!m_session->isEditing()) return;
    // Ends an open cell edit before the checks see the lines.
    commitOpenEditors();
    // Focus moves to the first header control before saving; a failed save puts it on the field
    // focusField() names, when that field has a control.
    if (QWidget* w = m_header->firstControl()) w->setFocus();
    if (m_session->save()) return;
    if (QWidget* w = headerControl(m_session->focusField())) w->setFocus();
}

void TfrmAllBillParent::act_RefreshExecute() { m_session->refresh(); }

void TfrmAllBillParent::act_ExportExecute()
{
    // Nothing is exported while the session holds no bills.
    if (m_session->billCount() == 0) return;
    QList<DataGrid*> grids;
    // The definition decides what is exported: the shown tab's grid, the first grid, or every grid
    // in tab order.
    switch (m_def.exportGrids) {
    case BillWindowDef::Export::CurrentGrid: grids << currentGrid(); break;
    case BillWindowDef::Export::FirstGrid: grids << DBGridEh1; break;
    case BillWindowDef::Export::AllGrids:
        for (LineGrid* g : m_grids) grids << g;
        break;
    }
    ExportGridsToExcel(grids);
}

void TfrmAllBillParent::act_PrintExecute()
{
    if (m_session->billCount() == 0) return;
    // qryPrintTitel: header values the lines lack; qryMain: the bill's own header row.
    const QList<QSqlRecord> title = m_session->printTitle();
    ReportDataset header;
    header.name = QStringLiteral("qryMain");
    QVariantList row;
    // qryMain gets one row: every column of the kind's header table, valued from the session's
    // header; an unknown table leaves it with no fields.
    if (const TableDef* t = Schema::instance().table(m_def.kind.headerTable))
        for (const ColumnDef& c : t->columns) {
            header.fields << ReportField{c.name};
            row << m_session->header(c.name);
        }
    header.rows << row;
    header.detectTypes();
    // The builder captures title and header by value and reads qryList from the first grid's view
    // each time it runs.
    BuildPrintMenu(m_def.kind.windowKey, pm_printview, [this, title, header] {
        ReportData d(ReportDataset::fromView(QStringLiteral("qryList"), *DBGridEh1->view()), windowTitle());
        // Only the first printTitle record becomes title values, field by field.
        if (!title.isEmpty())
            for (int i = 0; i < title.first().count(); ++i) d.setTitleValue(title.first().fieldName(i), title.first().value(i));
        d.addDataset(header);
        return d;
    });
    // The menu pops up at the cursor only when it has entries.
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}

void TfrmAllBillParent::pickGoods() { currentGrid()->pickGoods(); }

void TfrmAllBillParent::act_QuoteExecute()
{
    int set = m_def.quoteSet;
    // With quoteSet -1, the first line set that has a take-over kind is chosen; when none has one,
    // 引单 does nothing.
    for (int i = 0; set < 0 && i < m_session->setCount(); ++i)
        if (!m_session->lineKind(i).takeOver.isEmpty()) set = i;
    if (set < 0) return;
    const TakeOverKind& k = m_session->lineKind(set).takeOver;
    const QString partner = k.partnerField.isEmpty() ? QString() : text(m_session->header(k.partnerField)).trimmed();
    // When the take-over needs a partner field, an empty one gets focus on its control and
    // partnerMessage instead of a picker.
    if (!k.partnerField.isEmpty() && partner.isEmpty()) {
        if (QWidget* w = headerControl(k.partnerField)) w->setFocus();
        Prompt::info(k.partnerMessage);
        return;
    }
    cxBillCode->setFocus();
    // prepare hands the partner and target set only to a TfrmTakeOverPicker; other window classes
    // get nothing.
    auto prepare = [this, set, partner](QWidget* w) {
        if (auto* picker = qobject_cast<TfrmTakeOverPicker*>(w)) {
            picker->setPartner(partner);
            picker->setTarget(m_session.get(), set);
        }
    };
    // A named pickerClass opens as a modal window; when none is named or ModalWindow::open returns
    // false, a TfrmTakeOverPicker built from the kind runs instead.
    if (k.pickerClass.isEmpty() || !ModalWindow::open(k.pickerClass, this, prepare)) {
        TfrmTakeOverPicker picker(k, this);
        prepare(&picker);
        ModalWindow::run(&picker);
    }
    // Afterwards the cursor goes to the set's last line.
    m_grids.at(set)->setCurrentSourceRow(m_session->lines(set).lineCount() - 1);
}

void TfrmAllBillParent::pickHeader(const QString& field)
{
    if (!m_session->isEditing()) return;
    for (const BillHeaderField& f : m_def.header) {
        // Only the first header field bound to this column with a registered picker is used.
        if (f.field != field || f.picker.isEmpty() || !WindowRegistry::find(f.picker)) continue;
        // SelID is cleared first, so an empty SelID after the picker means no choice was made.
        DM->SelID.clear();
        ModalWindow::open(f.picker, this);
        // Without a choice the value stays when pickerCancelKeeps is set; otherwise the empty
        // SelID is written, emptying the field.
        if (DM->SelID.isEmpty() && f.pickerCancelKeeps) return;
        m_session->setHeader(f.field, DM->SelID);
        if (f.kind == BillHeaderField::Lookup) DM->reopenLookup(f.list);
        showHeader();
        // onLeave runs as if the user had left the field, then updateState re-asks every control's
        // enabling.
        if (f.onLeave) f.onLeave(*this);
        updateState();
        return;
    }
}
