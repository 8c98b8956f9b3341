#pragma once
#include <QString>
#include <functional>

class QWidget;

// Function windows run one at a time on top of their owner: created from the window
// registry, shown modally, freed when closed.
namespace ModalWindow {
// Shows `w` modally until it is closed or hidden: exec() for a dialog, otherwise an
// application-modal top-level window with its own event loop. Does not free `w`.
void run(QWidget* w);
// Creates the registered window `className` with `owner`, lets `prepare` set it up before
// it is displayed, runs it and frees it. False when no such window is registered.
bool open(const QString& className, QWidget* owner, const std::function<void(QWidget*)>& prepare = {});
} // namespace ModalWindow
