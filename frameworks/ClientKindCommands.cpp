/*
 * Holds one replaceable installer in a function-local static; install calls it only when one has
 * been set.
 */
#include "frameworks/ClientKindCommands.h"

namespace {
ClientKindCommands::Installer& installer()
{
    static ClientKindCommands::Installer fn;
    return fn;
}
} // namespace

void ClientKindCommands::setInstaller(Installer fn) { installer() = std::move(fn); }

void ClientKindCommands::install(QTreeWidget* tree, QWidget* owner)
{
    if (installer()) installer()(tree, owner);
}
