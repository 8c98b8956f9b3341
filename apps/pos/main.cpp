/*
 * Starts the front-counter program: after preparing, connecting and logging in, it opens the
 * counter window only when PosEntry::mayEnter allows.
 */
#include "frontcounter/PosEntry.h"
#include "core/DataModule.h"
#include "frameworks/AppStart.h"
#include "frontcounter/TfrmPosMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString title = QStringLiteral("澄序汽车维修服务管理系统");
    AppStart::prepare(app, title);
    if (!AppStart::connectAndLogin(title)) return 0;
    if (!PosEntry::mayEnter()) {
        TDM::destroy();
        return 0;
    }
    TfrmPosMain main;
    main.show();
    return app.exec();
}
