#include "mainwindow/TfrmMain.h"

#include "core/Prompt.h"

#include <QCloseEvent>

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("澄序汽车美容维修管理系统"));
    resize(1024, 700);
}

void TfrmMain::closeEvent(QCloseEvent* e)
{
    if (Prompt::ask(QStringLiteral("系统提示"), QStringLiteral("是否退出本系统?"))) e->accept();
    else e->ignore();
}
