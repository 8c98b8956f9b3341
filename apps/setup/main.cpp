/*
 * Runs the setup tool in one of two modes. With any command-line arguments it works without
 * windows, parsing them into options and running that command. With none it opens the setup dialog
 * on the default system ini path.
 */
#include "admin/SetupCommands.h"
#include "admin/TfrmSetup.h"
#include "core/SystemIni.h"
#include "frameworks/AppStart.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (!args.isEmpty()) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr);
        SetupCommands::Options o;
        QString error;
        // A parse failure prints the error and the usage text and exits with 2.
        if (!SetupCommands::parse(args, o, &error)) {
            err << error << "\n\n" << SetupCommands::usage();
            return 2;
        }
        return SetupCommands::run(o, out, err);
    }
    QApplication app(argc, argv);
    AppStart::prepare(app, QStringLiteral("帐套设置"));
    TfrmSetup dlg(SystemIni::defaultPath());
    // Exit code 0 when the dialog is accepted, 1 otherwise.
    return dlg.exec() == QDialog::Accepted ? 0 : 1;
}
