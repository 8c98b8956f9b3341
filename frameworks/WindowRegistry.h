#pragma once
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Every window the programs can open, registered once by its class name. The main
// window's actions, OpenBill, the selection helpers and the screenshot test find windows
// here; an action whose window is not registered is shown disabled.
struct WindowEntry {
    QString className;  // "TfrmUnitInfo"
    QString windowKey;  // "frmUnitInfo": column settings, report templates, screenshots
    std::function<QWidget*(QWidget* owner)> create;
};

namespace WindowRegistry {
void add(const WindowEntry& entry);
const WindowEntry* find(const QString& className);
QList<WindowEntry> all();
} // namespace WindowRegistry

// In a window's .cpp: QARVO_REGISTER_WINDOW(TfrmUnitInfo, "frmUnitInfo")
#define QARVO_REGISTER_WINDOW(Class, key)                                                              \
    namespace {                                                                                        \
    const bool registered_##Class = (WindowRegistry::add({QStringLiteral(#Class), QStringLiteral(key), \
                                                          [](QWidget* owner) -> QWidget* { return new Class(owner); }}), \
                                     true);                                                            \
    }
