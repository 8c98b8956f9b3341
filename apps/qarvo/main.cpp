/*
 * Starts the main program: prepares the application, connects and logs in, then shows the main
 * window.
 */
#include "frameworks/AppStart.h"
#include "mainwindow/TfrmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString title = QStringLiteral("澄序汽车美容维修管理系统");
    AppStart::prepare(app, title);
    if (!AppStart::connectAndLogin(title)) return 0;
    TfrmMain main;
    main.show();
    return app.exec();
}
