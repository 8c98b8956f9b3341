#include "frameworks/bill/TfrmAllBillParent.h"

#include "core/GoodsPick.h"

#include "core/DataModule.h"
#include "core/LookupList.h"
#include "core/Prompt.h"
#include "database/Schema.h"
#include "frameworks/ModalWindow.h"
#include "frameworks/ToolbarRights.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/BillCellDelegate.h"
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
const QString kBillCode = QStringLiteral("FBillCode");

// A lookup list as a drop-down shows it: the shown column titled with its caption.
class CaptionedList : public QIdentityProxyModel {
public:
    CaptionedList(QString caption, QObject* parent) : QIdentityProxyModel(parent), m_caption(std::move(caption)) {}
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && !m_caption.isEmpty()) return m_caption;
        return QIdentityProxyModel::headerData(section, o, role);
    }

private:
    QString m_caption;
};

// Double clicks on a header control (or its text part) call `fn`.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> fn) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            m_fn();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_fn;
};

// Enter in the line grid outside a cell editor.
class GridEnterFilter : public QObject {
public:
    GridEnterFilter(QAbstractItemView* view, std::function<void()> fn) : QObject(view), m_view(view), m_fn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        m_fn();
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void()> m_fn;
};

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

int rowOfValue(const LookupList& list, const QString& field, const QVariant& value)
{
    if (text(value).isEmpty()) return -1;
    if (field.compare(list.keyField(), Qt::CaseInsensitive) == 0) return list.rowOf(value);
    for (int r = 0; r < list.rowCount(); ++r)
        if (text(list.value(r, field)) == text(value)) return r;
    return -1;
}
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
    for (QAction* a : std::as_const(m_actions)) a->setVisible(false);
    act_Close->setVisible(true);
    for (const QString& name : m_def.actions)
        if (QAction* a = action(name)) a->setVisible(true);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(47);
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
    m_controls.insert(kBillCode, cxBillCode);
    connect(cxBillCode, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!m_syncing) m_session->setHeader(kBillCode, t);
    });

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    static_cast<QFrame*>(Panel2)->setFrameShape(QFrame::StyledPanel);
    static_cast<QFrame*>(Panel2)->setFrameShadow(QFrame::Sunken);
    buildHeader();

    // The line grid.
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(m_def.columns);
    DBGridEh1->setWindowKey(m_def.kind.windowKey);
    DBGridEh1->setTitleSort(false);
    DBGridEh1->setSourceModel(&m_session->lines());
    DBGridEh1->setFrozenColumns(m_def.frozenColumns);
    DBGridEh1->view()->setToolTip(m_def.gridHint);
    m_delegate = new BillCellDelegate(this, DBGridEh1->view()->itemDelegate());
    DBGridEh1->view()->setItemDelegate(m_delegate);
    DBGridEh1->view()->installEventFilter(new GridEnterFilter(DBGridEh1->view(), [this] { enterPressed(); }));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ToolBar1);
    lay->addWidget(Panel1);
    lay->addWidget(Panel2);
    lay->addWidget(DBGridEh1, 1);

    auto* f7 = new QAction(this);
    f7->setObjectName(QStringLiteral("act_F7"));
    f7->setShortcut(Qt::Key_F7);
    f7->setShortcutContext(Qt::WindowShortcut);
    addAction(f7);
    connect(f7, &QAction::triggered, this, &TfrmAllBillParent::pickGoods);

    connect(act_Add, &QAction::triggered, this, &TfrmAllBillParent::act_AddExecute);
    connect(act_Edit, &QAction::triggered, this, &TfrmAllBillParent::act_EditExecute);
    connect(act_Del, &QAction::triggered, this, &TfrmAllBillParent::act_DelExecute);
    connect(act_DelList, &QAction::triggered, this, &TfrmAllBillParent::act_DelListExecute);
    connect(act_Prior, &QAction::triggered, this, &TfrmAllBillParent::act_PriorExecute);
    connect(act_Next, &QAction::triggered, this, &TfrmAllBillParent::act_NextExecute);
    connect(act_Cancel, &QAction::triggered, this, &TfrmAllBillParent::act_CancelExecute);
    connect(act_Save, &QAction::triggered, this, &TfrmAllBillParent::act_SaveExecute);
    connect(act_Refresh, &QAction::triggered, this, &TfrmAllBillParent::act_RefreshExecute);
    connect(act_Export, &QAction::triggered, this, &TfrmAllBillParent::act_ExportExecute);
    connect(act_Print, &QAction::triggered, this, &TfrmAllBillParent::act_PrintExecute);
    connect(act_Quote, &QAction::triggered, this, [this] {
        if (m_session->isEditing()) act_QuoteExecute();
    });
    connect(act_Close, &QAction::triggered, this, &QWidget::close);

    connect(m_session.get(), &BillSession::currentChanged, this, &TfrmAllBillParent::updateState);
    connect(m_session.get(), &BillSession::stateChanged, this, &TfrmAllBillParent::updateState);
    BillLineTargets::add(this);
    updateState();
}

TfrmAllBillParent::~TfrmAllBillParent() { BillLineTargets::remove(this); }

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
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0) return it.value();
    return nullptr;
}

void TfrmAllBillParent::writeHeader(const BillHeaderField& f, const QVariant& value)
{
    if (!m_syncing) m_session->setHeader(f.field, value);
}

// Panel2: label and control pairs, three to a row; a field may span several cells.
void TfrmAllBillParent::buildHeader()
{
    auto* grid = new QGridLayout(Panel2);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    int cell = 0;
    auto place = [&](const QString& label, QWidget* control, int span) {
        if (cell % 3 + span > 3) cell += 3 - cell % 3;
        const int row = cell / 3, col = (cell % 3) * 2;
        grid->addWidget(new QLabel(label, Panel2), row, col);
        grid->addWidget(control, row, col + 1, 1, span * 2 - 1);
        cell += span;
    };
    for (const BillHeaderField& f : m_def.header) {
        QWidget* control = nullptr;
        switch (f.kind) {
        case BillHeaderField::Lookup: {
            auto* combo = new QComboBox(Panel2);
            LookupList& list = DM->lookup(f.list);
            auto* view = new QTreeView(combo);
            view->setRootIsDecorated(false);
            view->setUniformRowHeights(true);
            view->header()->setStretchLastSection(true);
            combo->setView(view);
            combo->setModel(new CaptionedList(f.listCaption, combo));
            static_cast<QIdentityProxyModel*>(combo->model())->setSourceModel(&list);
            const int shown = std::max(0, list.fieldIndex(f.listShown));
            combo->setModelColumn(shown);
            auto hideOthers = [view, combo, shown] {
                for (int c = 0; c < combo->model()->columnCount(); ++c) view->setColumnHidden(c, c != shown);
            };
            hideOthers();
            connect(combo->model(), &QAbstractItemModel::modelReset, combo, hideOthers);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->lineEdit()->setPlaceholderText(f.listCaption);
            connect(combo, &QComboBox::activated, this, [this, f, combo](int row) {
                writeHeader(f, DM->lookup(f.list).value(row, f.listValue));
                combo->lineEdit()->setText(combo->itemText(row));
            });
            // Typed text must name a row; empty text clears the field.
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, f, combo] {
                if (m_syncing || !m_session->isEditing()) return;
                const QString typed = combo->lineEdit()->text().trimmed();
                if (typed.isEmpty()) {
                    writeHeader(f, QString());
                    return;
                }
                const int row = combo->findText(typed, Qt::MatchFixedString);
                if (row >= 0) writeHeader(f, DM->lookup(f.list).value(row, f.listValue));
                showHeader();
            });
            if (!f.picker.isEmpty())
                combo->lineEdit()->installEventFilter(new DoubleClickFilter(combo, [this, field = f.field] { pickHeader(field); }));
            control = combo;
            break;
        }
        case BillHeaderField::Date: {
            auto* date = new QDateEdit(Panel2);
            date->setCalendarPopup(true);
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            // The lowest date stands for none and shows blank.
            date->setMinimumDate(QDate(1900, 1, 1));
            date->setSpecialValueText(QStringLiteral(" "));
            connect(date, &QDateEdit::dateChanged, this, [this, f, date](const QDate& d) {
                writeHeader(f, d == date->minimumDate() ? QString() : d.toString(Qt::ISODate));
            });
            control = date;
            break;
        }
        case BillHeaderField::Text:
        case BillHeaderField::Number: {
            auto* edit = new QLineEdit(Panel2);
            if (f.kind == BillHeaderField::Number) edit->setValidator(new QDoubleValidator(edit));
            connect(edit, &QLineEdit::textEdited, this, [this, f](const QString& t) {
                if (f.kind == BillHeaderField::Text) writeHeader(f, t);
                else writeHeader(f, t.trimmed().isEmpty() ? QVariant() : QVariant(QLocale::c().toDouble(t.trimmed())));
            });
            if (!f.picker.isEmpty())
                edit->installEventFilter(new DoubleClickFilter(edit, [this, field = f.field] { pickHeader(field); }));
            control = edit;
            break;
        }
        }
        control->setObjectName(f.name);
        m_controls.insert(f.field, control);
        place(f.label, control, f.span);
    }
    if (m_def.kind.defaultDiscount) {
        TxtDiscount = new QLineEdit(Panel2);
        TxtDiscount->setObjectName(QStringLiteral("TxtDiscount"));
        auto* v = new QDoubleValidator(0, 1000, 2, TxtDiscount);
        v->setNotation(QDoubleValidator::StandardNotation);
        TxtDiscount->setValidator(v);
        connect(TxtDiscount, &QLineEdit::textChanged, this, [this](const QString& t) {
            bool ok = false;
            const double d = QLocale::c().toDouble(t.trimmed(), &ok);
            m_session->defaultDiscount = ok ? QVariant(d) : QVariant();
        });
        place(QStringLiteral("默认折扣："), TxtDiscount, 1);
    }
    for (int c = 1; c < 6; c += 2) grid->setColumnStretch(c, 1);
}

void TfrmAllBillParent::showHeader()
{
    m_syncing = true;
    cxBillCode->setText(text(m_session->header(kBillCode)));
    for (const BillHeaderField& f : m_def.header) {
        QWidget* w = m_controls.value(f.field);
        const QVariant v = m_session->header(f.field);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const int row = rowOfValue(DM->lookup(f.list), f.listValue, v);
            combo->setCurrentIndex(row);
            combo->lineEdit()->setText(row >= 0 ? combo->itemText(row) : QString());
        } else if (auto* date = qobject_cast<QDateEdit*>(w)) {
            const QDate d = QDate::fromString(text(v).left(10), Qt::ISODate);
            date->setDate(d.isValid() ? d : date->minimumDate());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : text(v));
        }
    }
    m_syncing = false;
}

// SetEditState: the toolbar and the grid for browse or edit state, the arrows at the ends,
// then the role's rights.
void TfrmAllBillParent::updateState()
{
    const bool editing = m_session->isEditing();
    for (QAction* a : {act_DelList, act_Cancel, act_Save, act_Expand, act_Quote}) a->setEnabled(editing);
    for (QAction* a : {act_Add, act_Edit, act_Del, act_Prior, act_Next, act_Refresh, act_Export, act_Print})
        a->setEnabled(!editing);
    if (!editing) {
        act_Prior->setEnabled(!m_session->atFirst());
        act_Next->setEnabled(!m_session->atLast());
    }
    DBGridEh1->setEditable(editing);
    cxBillCode->setReadOnly(!editing);
    for (QWidget* w : std::as_const(m_controls)) {
        if (w == cxBillCode) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setReadOnly(!editing);
        else if (auto* date = qobject_cast<QDateEdit*>(w)) date->setReadOnly(!editing);
        else w->setEnabled(editing);
    }
    if (DM) ApplyToolbarRights(toolbarActions(), DM->CurRoleID, m_def.kind.moduleID);
    showHeader();
    DBGridEh1->view()->viewport()->update();
    stateUpdated();
}

void TfrmAllBillParent::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    m_session->load(ShowBillID);
    LoadGridColumns(DM->CurUserID, m_def.kind.windowKey, DBGridEh1);
    updateState();
}

// Enter in a header box moves on to the next one.
void TfrmAllBillParent::keyPressEvent(QKeyEvent* e)
{
    QWidget* focus = focusWidget();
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
        m_delegate->commitOpenEditor();
        if (!Prompt::ask(QStringLiteral("系统信息"), QStringLiteral("单据未保存,是否退出?"), Prompt::NoIcon)) return;
        m_session->cancel();
        if (TxtDiscount) TxtDiscount->clear();
    }
    QDialog::done(r);
}

void TfrmAllBillParent::act_AddExecute()
{
    if (!m_session->add()) return;
    if (TxtDiscount) TxtDiscount->clear();
    if (!m_def.header.isEmpty()) m_controls.value(m_def.header.first().field)->setFocus();
}

void TfrmAllBillParent::act_EditExecute() { m_session->edit(); }

void TfrmAllBillParent::act_DelExecute() { m_session->remove(); }

void TfrmAllBillParent::act_DelListExecute()
{
    m_delegate->commitOpenEditor();
    m_session->deleteLine(DBGridEh1->currentSourceRow());
}

void TfrmAllBillParent::act_PriorExecute() { m_session->prior(); }

void TfrmAllBillParent::act_NextExecute() { m_session->next(); }

void TfrmAllBillParent::act_CancelExecute()
{
    m_delegate->commitOpenEditor();
    m_session->cancel();
    if (TxtDiscount) TxtDiscount->clear();
}

void TfrmAllBillParent::act_SaveExecute()
{
    if (!m_session->isEditing()) return;
    // Ends an open cell edit before the checks see the lines.
    m_delegate->commitOpenEditor();
    if (!m_def.header.isEmpty()) m_controls.value(m_def.header.first().field)->setFocus();
    if (m_session->save()) return;
    if (QWidget* w = headerControl(m_session->focusField())) w->setFocus();
}

void TfrmAllBillParent::act_RefreshExecute() { m_session->refresh(); }

void TfrmAllBillParent::act_ExportExecute()
{
    if (m_session->billCount() > 0) ExportGridsToExcel({DBGridEh1});
}

void TfrmAllBillParent::act_PrintExecute()
{
    if (m_session->billCount() == 0) return;
    // qryPrintTitel: header values the lines lack; qryMain: the bill's own header row.
    const QList<QSqlRecord> title = m_session->printTitle();
    ReportDataset header;
    header.name = QStringLiteral("qryMain");
    QVariantList row;
    if (const TableDef* t = Schema::instance().table(m_def.kind.headerTable))
        for (const ColumnDef& c : t->columns) {
            header.fields << ReportField{c.name};
            row << m_session->header(c.name);
        }
    header.rows << row;
    header.detectTypes();
    DefaultTemplates::install(DM->AdoConn(), m_def.kind.windowKey);
    BuildPrintMenu(m_def.kind.windowKey, pm_printview, [this, title, header] {
        ReportData d(ReportDataset::fromView(QStringLiteral("qryList"), *DBGridEh1->view()), windowTitle());
        if (!title.isEmpty())
            for (int i = 0; i < title.first().count(); ++i) d.setTitleValue(title.first().fieldName(i), title.first().value(i));
        d.addDataset(header);
        return d;
    });
    if (!pm_printview->isEmpty()) pm_printview->popup(QCursor::pos());
}

void TfrmAllBillParent::pickGoods()
{
    if (!m_session->isEditing() || m_def.goodsPickerField.isEmpty()) return;
    m_delegate->commitOpenEditor();
    BillLineSet& lines = m_session->lines();
    int row = DBGridEh1->currentSourceRow();
    if (row < 0) row = lines.ensureBlankLine();
    if (!m_session->mayPickGoods(row)) return;
    if (!WindowRegistry::find(m_def.goodsSelector)) return;
    ModalWindow::open(m_def.goodsSelector, this, [this](QWidget* w) {
        if (auto* s = dynamic_cast<ServesCaller*>(w)) s->setCallerKey(callerKey());
    });
}

bool TfrmAllBillParent::takeGoods(const QSqlRecord& goods, const QVariant& dialogDiscount)
{
    if (!m_session->isEditing()) return false;
    // The chosen goods fill the blank last line; a line taken over from another bill keeps its goods.
    GoodsPick::write(GoodsPick::ruleFor(m_def.kind.windowKey), *m_session, goods, dialogDiscount);
    DBGridEh1->setCurrentSourceRow(m_session->lines().lineCount() - 1);
    return true;
}

void TfrmAllBillParent::pickHeader(const QString& field)
{
    if (!m_session->isEditing()) return;
    for (const BillHeaderField& f : m_def.header) {
        if (f.field != field || f.picker.isEmpty() || !WindowRegistry::find(f.picker)) continue;
        DM->SelID.clear();
        ModalWindow::open(f.picker, this);
        m_session->setHeader(f.field, DM->SelID);
        if (f.kind == BillHeaderField::Lookup) DM->reopenLookup(f.list);
        showHeader();
        return;
    }
}

void TfrmAllBillParent::enterPressed()
{
    const QModelIndex cur = DBGridEh1->view()->currentIndex();
    if (!cur.isValid()) return;
    const GridColumn& column = DBGridEh1->columns().at(cur.column());
    const QString caption = column.caption.trimmed();
    const int row = DBGridEh1->currentSourceRow();
    if (m_session->isEditing() && row >= 0 && (caption == QStringLiteral("条形码") || caption == QStringLiteral("商品编号"))) {
        BillLineSet& lines = m_session->lines();
        const QString typed = text(lines.value(row, column.field)).trimmed();
        const QString source = m_def.kind.sourceBillField;
        const bool takenOver = !source.isEmpty() && !text(lines.value(row, source)).isEmpty();
        // The code the line's goods already has: Enter only moves on, the line keeps its values.
        const QString own = text(DM->lookup(QStringLiteral("qryGoodsInfo")).lookup(lines.value(row, QStringLiteral("FGoodsID")), column.field));
        if (!typed.isEmpty() && !takenOver && typed != own) {
            if (m_session->enterCode(row, caption, typed)) DBGridEh1->setCurrentSourceRow(lines.lineCount() - 1);
            return;
        }
    }
    moveToNextColumn();
}

void TfrmAllBillParent::moveToNextColumn()
{
    QTableView* v = DBGridEh1->view();
    const QModelIndex cur = v->currentIndex();
    if (!cur.isValid()) return;
    int row = cur.row(), col = cur.column();
    do {
        if (++col >= DBGridEh1->columnCount()) {
            if (row + 1 >= DBGridEh1->rowCount()) return;
            ++row;
            col = 0;
        }
    } while (v->isColumnHidden(col));
    const QModelIndex next = DBGridEh1->gridModel()->index(row, col);
    v->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->scrollTo(next);
}
