#pragma once

class QWidget;

// Enter moves to the next control of `window` instead of pressing its default button; on a
// push button Enter presses that button. Memo boxes keep their Enter.
namespace EnterFocus {
void install(QWidget* window);
}
