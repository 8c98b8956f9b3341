#include "frontcounter/TfrmPosMain.h"

TfrmPosMain::TfrmPosMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPosMain"));
    setWindowTitle(QStringLiteral("前台销售"));
    resize(1024, 700);
}
