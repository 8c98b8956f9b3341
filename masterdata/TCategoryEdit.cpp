/*
 * Builds a four-field category dialog on the edit frame and replaces the frame's three save
 * buttons with OK and Cancel. Values travel through CategoryRules::slotValues(kind): showEvent
 * copies them into the edits, and done(mrOk) checks code and name with CategoryRules::checkDialog,
 * then writes the trimmed texts back before closing. A refusal keeps the dialog open with the
 * slots untouched. Enter moves through the edits in order and ends on OK without pressing it.
 */
#include "masterdata/TCategoryEdit.h"

#include "core/Prompt.h"
#include "frameworks/ActionGuard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCategoryEdit::TCategoryEdit(CategoryRules::Kind kind, QWidget* owner) : TfrmAllForm_Edit(owner), m_kind(kind)
{
    setWindowTitle(CategoryRules::tables(kind).dialogCaption);
    // The frame's save buttons are hidden because this dialog closes only through OK and Cancel.
    for (QPushButton* b : {btnSaveAdd, btnSaveExit, btnExit}) b->hide();

    auto* form = new QFormLayout(Body);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setVerticalSpacing(8);
    auto edit = [&](const char* name, const char* label) {
        auto* e = new QLineEdit(Body);
        e->setObjectName(QString::fromLatin1(name));
        // Each edit is filtered so that Enter moves the focus instead of closing the dialog.
        e->installEventFilter(this);
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    cxTypeCode = edit("cxTypeCode", "类别代码");
    cxTypeName = edit("cxTypeName", "类别名称");
    cxEnglishName = edit("cxEnglishName", "英文名称");
    cxRemark = edit("cxRemark", "备    注");

    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With autoDefault off, the focused button does not become the default, so Enter in an edit
    // presses no button and the event filter alone decides where it goes.
    for (QPushButton* b : {btnOK, btnCancel}) b->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, ActionGuard::slot([this] { done(mrOk); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    m_layout->addLayout(buttons);
    // The dialog keeps one fixed size for both modes.
    setFixedSize(340, 200);
}

void TCategoryEdit::showEvent(QShowEvent* e)
{
    TfrmAllForm_Edit::showEvent(e);
    const QString* s = CategoryRules::slotValues(m_kind);
    const bool add = Mode == QLatin1String("Add");
    // The code slot is shown in both modes (when adding, it holds the proposed code); the other
    // three are shown only when editing.
    cxTypeCode->setText(s[CategoryRules::Code]);
    cxTypeName->setText(add ? QString() : s[CategoryRules::Name]);
    cxEnglishName->setText(add ? QString() : s[CategoryRules::EnglishName]);
    cxRemark->setText(add ? QString() : s[CategoryRules::Remark]);
    cxTypeCode->setFocus();
    // The code text is selected so typing replaces it.
    cxTypeCode->selectAll();
}

bool TCategoryEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QList<QLineEdit*> order = {cxTypeCode, cxTypeName, cxEnglishName, cxRemark};
        // A watched object that is not one of the four edits gives -1 and goes to the base filter.
        const int i = order.indexOf(qobject_cast<QLineEdit*>(watched));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && i >= 0) {
            if (i + 1 < order.size()) {
                order.at(i + 1)->setFocus();
                order.at(i + 1)->selectAll();
            } else {
                // Enter in the last edit only focuses OK; a second Enter is then needed to press
                // it.
                btnOK->setFocus();
            }
            return true;
        }
    }
    return TfrmAllForm_Edit::eventFilter(watched, event);
}

void TCategoryEdit::done(int r)
{
    if (r == mrOk) {
        const QString refusal = CategoryRules::checkDialog(m_kind, cxTypeCode->text(), cxTypeName->text());
        if (!refusal.isEmpty()) {
            // Returning without calling the base done keeps the dialog open and leaves the slots
            // unchanged.
            Prompt::hint(refusal);
            return;
        }
        // The trimmed texts are written into the shared slot array in place, for the caller to
        // read after the dialog closes.
        QString* s = CategoryRules::slotValues(m_kind);
        s[CategoryRules::Code] = cxTypeCode->text().trimmed();
        s[CategoryRules::Name] = cxTypeName->text().trimmed();
        s[CategoryRules::EnglishName] = cxEnglishName->text().trimmed();
        s[CategoryRules::Remark] = cxRemark->text().trimmed();
    }
    TfrmAllForm_Edit::done(r);
}
