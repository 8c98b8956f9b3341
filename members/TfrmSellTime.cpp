/*
 * Records uses taken from a member's counted services in a modal window built around a BillSession
 * of the CountCardKinds::use kind. setClientID fills the session through CountCardKinds::startUse.
 * The cashier then ticks lines in the "选择" column and edits the use count and remark, with the
 * remaining count shown beside them. save copies the remark box into the session header and hands
 * the session to CountCardKinds::saveUse; reject cancels the unsaved session.
 */
#include "members/TfrmSellTime.h"

#include "core/BillSession.h"
#include "frameworks/ActionGuard.h"
#include "frameworks/WindowRegistry.h"
#include "frameworks/bill/LineGrid.h"
#include "members/CountCardKinds.h"
#include "members/MemberInfoBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

QARVO_REGISTER_WINDOW(TfrmSellTime, "frmSellTime")

TfrmSellTime::TfrmSellTime(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSellTime"));
    setWindowTitle(QStringLiteral("计次消费"));
    m_bill = new BillSession(CountCardKinds::use(), this);
    // The use lines keep no goods code of their own: it is looked up like the name.
    QList<BillLineSet::DisplayField> shown = BillLineSet::goodsDisplayFields();
    shown.prepend({QStringLiteral("FGoodsCode"), QStringLiteral("qryGoodsInfo"), QStringLiteral("FGoodsID"), QStringLiteral("FGoodsCode")});
    m_bill->lines().setDisplayFields(shown);
    member = new MemberInfoBox(MemberInfoBox::saleFields(), 3, this);

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    LineGridDef def;
    // The lines come from startUse, not from typed goods codes, so the grid gets no picker field
    // and no hint.
    def.pickerField.clear();
    def.hint.clear();
    def.frozenColumns = 0;
    def.columns = {GridColumn("FSelect", "选择", 40).check(),
                   GridColumn("FGoodsCode", "商品编号", 100).footer("合计："),
                   GridColumn("FGoodsName", "商品名称", 150),
                   GridColumn("FChUnitName", "单位", 50),
                   GridColumn("FSpec", "规格型号", 90),
                   GridColumn("FChColourName", "颜色", 50),
                   GridColumn("FUnAmount", "剩余次数", 70).right().fmt(fmt::quantity),
                   GridColumn("FAmount", "使用次数", 70).right().fmt(fmt::quantity).sumFooter().editable(),
                   GridColumn("FRemark", "备注", 140).editable()};
    DBGridEh1 = new LineGrid(*m_bill, 0, def, page);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    TxtRemark = new QLineEdit(page);
    TxtRemark->setObjectName(QStringLiteral("TxtRemark"));
    TxtRemark->setMaxLength(200);
    BtnAll = new QPushButton(QStringLiteral("反选"), page);
    btnSaveExit = new QPushButton(QStringLiteral("保存"), page);
    btnExit = new QPushButton(QStringLiteral("取消"), page);
    // None of these buttons becomes the default, so Enter in the grid or the remark field does not
    // save.
    for (QPushButton* b : {BtnAll, btnSaveExit, btnExit}) b->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("备注："), page));
    bottom->addWidget(TxtRemark, 1);
    bottom->addWidget(BtnAll);
    bottom->addWidget(btnSaveExit);
    bottom->addWidget(btnExit);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(DBGridEh1);
    pageLayout->addLayout(bottom);
    pages->addTab(page, QStringLiteral("添加计次消费"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(member);
    main->addWidget(pages, 1);
    resize(800, 480);

    // A click on a "选择" cell flips that line, wherever the column was moved.
    connect(DBGridEh1->view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        // Clicks count only while a session is open and only on a real column whose field is
        // "FSelect"; anything else leaves the lines alone.
        if (!m_bill->isEditing() || index.column() < 0 || index.column() >= DBGridEh1->columnCount()) return;
        if (DBGridEh1->columns().at(index.column()).field != QLatin1String("FSelect")) return;
        // The line is the grid's current row mapped to the session's lines, not the view row of
        // the click.
        const int row = DBGridEh1->currentSourceRow();
        if (row < 0) return;
        BillLineSet& l = m_bill->lines();
        // A ticked line becomes 0, and any other value, null included, becomes 1.
        l.setValue(row, QStringLiteral("FSelect"), l.value(row, QStringLiteral("FSelect")).toBool() ? 0 : 1);
    });
    connect(BtnAll, &QPushButton::clicked, this, [this] {
        if (m_bill->isEditing()) CountCardKinds::invertSelection(*m_bill);
    });
    connect(btnSaveExit, &QPushButton::clicked, this, ActionGuard::slot([this] { save(); }));
    // Ctrl+S saves from the grid: the cashier's hands stay on the keyboard.
    btnSaveExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    btnSaveExit->setToolTip(QStringLiteral("Ctrl+S"));
    connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

bool TfrmSellTime::setClientID(const QString& clientID)
{
    member->load(clientID);
    // A session that is already open keeps its lines and counts as success. Otherwise startUse
    // decides, and when it fails the cursor and focus are left as they are.
    if (!m_bill->isEditing() && !CountCardKinds::startUse(*m_bill, clientID)) return false;
    DBGridEh1->setCurrentSourceRow(0);
    DBGridEh1->setFocus();
    return true;
}

void TfrmSellTime::save()
{
    DBGridEh1->commitOpenEditor();
    // The remark box is not bound to the session, so its text goes into the header just before
    // saving.
    m_bill->setHeader(QStringLiteral("FRemark"), TxtRemark->text());
    // The window closes only when saveUse succeeds; otherwise it stays open with its lines.
    if (CountCardKinds::saveUse(*m_bill)) accept();
}

// The cashier types into the lines as soon as the window is up.
void TfrmSellTime::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    DBGridEh1->setFocus();
}

void TfrmSellTime::reject()
{
    // Escape, 取消 and closing the window reach here; an open session is cancelled before the dialog
    // closes.
    if (m_bill->isEditing()) m_bill->cancel();
    QDialog::reject();
}
