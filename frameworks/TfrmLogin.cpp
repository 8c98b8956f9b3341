/*
 * A frameless, fixed-size login dialog drawn over banner artwork. On show, the user name comes
 * from DM->CurUserName and focus goes to the password. Enter in the user box moves to the
 * password, and Enter in the password box presses 登录. rzOKClick asks DM->CheckLogin. Ok accepts
 * through the hidden btn1, TooMany rejects through the hidden btn2, and Failed selects the
 * password again. Login returns DM->FailedLogins when the dialog is accepted.
 */
#include "frameworks/TfrmLogin.h"

#include "core/DataModule.h"
#include "frameworks/Artwork.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

TfrmLogin::TfrmLogin(const QString& title, QWidget* parent) : QDialog(parent), m_title(title)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登 录"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The widgets below are placed with fixed coordinates inside this 401x271 area, without a
    // layout.
    setFixedSize(401, 271);

    auto* lblUser = new QLabel(QStringLiteral("用户名："), this);
    auto* lblPass = new QLabel(QStringLiteral("密    码："), this);
    for (QLabel* l : {lblUser, lblPass}) l->setStyleSheet(QStringLiteral("color:white;"));
    cxUser = new QLineEdit(this);
    cxUser->setObjectName(QStringLiteral("cxUser"));
    cxPassword = new QLineEdit(this);
    cxPassword->setObjectName(QStringLiteral("cxPassword"));
    cxPassword->setEchoMode(QLineEdit::Password);
    lblUser->setGeometry(92, 160, 70, 22);
    cxUser->setGeometry(165, 160, 150, 22);
    lblPass->setGeometry(92, 192, 70, 22);
    cxPassword->setGeometry(165, 192, 150, 22);

    rzOK = new QPushButton(QStringLiteral("登录"), this);
    rzOK->setObjectName(QStringLiteral("rzOK"));
    rzCancel = new QPushButton(QStringLiteral("取消"), this);
    rzCancel->setObjectName(QStringLiteral("rzCancel"));
    rzOK->setGeometry(130, 228, 70, 26);
    rzCancel->setGeometry(215, 228, 70, 26);
    for (QPushButton* b : {rzOK, rzCancel}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("QPushButton{color:white;border:1px solid rgba(255,255,255,150);border-radius:4px;}"
                                        "QPushButton:hover{background:rgba(255,255,255,40);}"));
    }
    // Two hidden buttons carry accept and reject, so every way out of the dialog passes through
    // them.
    btn1 = new QPushButton(this);
    btn1->hide();
    btn2 = new QPushButton(QStringLiteral("&Close"), this);
    btn2->hide();
    connect(btn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(rzOK, &QPushButton::clicked, this, &TfrmLogin::rzOKClick);
    // 取消 clicks the hidden close button rather than calling reject directly.
    connect(rzCancel, &QPushButton::clicked, btn2, &QPushButton::click);
    cxUser->installEventFilter(this);
    cxPassword->installEventFilter(this);
}

void TfrmLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The user name is filled in again each time the dialog is shown.
    cxUser->setText(DM->CurUserName);
    cxPassword->setFocus();
}

bool TfrmLogin::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == cxUser) {
                cxPassword->setFocus();
                cxPassword->selectAll();
            } else if (o == cxPassword) {
                rzOK->click();
            }
            // Enter is consumed in both edits, so it never reaches the dialog's own key handling.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmLogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The banner paints the whole dialog. No base painting runs.
    Artwork::paintBanner(p, rect(), m_title, QStringLiteral("用户登录"));
}

void TfrmLogin::rzOKClick()
{
    switch (DM->CheckLogin(cxUser->text(), cxPassword->text())) {
    case TDM::LoginResult::Ok: btn1->click(); break;
    case TDM::LoginResult::TooMany: btn2->click(); break;
    case TDM::LoginResult::Failed: cxPassword->setFocus(); cxPassword->selectAll(); break;
    }
}

int Login(const QString& title)
{
    TfrmLogin dlg(title);
    // A rejected dialog, whether by 取消 or by TooMany, returns 4 instead of the failed-login count.
    return dlg.exec() == QDialog::Accepted ? DM->FailedLogins : 4;
}
