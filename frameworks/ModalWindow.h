#pragma once
#include <QString>
#include <functional>

class QWidget;

// Function windows run one at a time on top of their owner: created from the window
// registry, shown modally, freed when closed.
class QSettings;
class QSize;

// The size a window opens at: its designed size (or what its contents need), or the size the
// user last gave it, kept per window key in the user's settings.
namespace WindowSizes {
QSize opening(QWidget* w);
void remember(QWidget* w, const QSize& opened);
QSettings& settings();
} // namespace WindowSizes

namespace ModalWindow {
// Shows `w` modally until it is closed or hidden: exec() for a dialog, otherwise an
// application-modal top-level window with its own event loop. Does not free `w`.
void run(QWidget* w);
// Creates the registered window `className` with `owner`, lets `prepare` set it up before
// it is displayed, runs it and frees it. False when no such window is registered.
bool open(const QString& className, QWidget* owner, const std::function<void(QWidget*)>& prepare = {});
} // namespace ModalWindow
