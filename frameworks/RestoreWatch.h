#pragma once
#include <functional>

// Every program learns of a restore of its account set before its next action: a key press
// or a click first compares the account set's restore stamp with the one this program read;
// when it moved, the input is dropped, "帐套已恢复，请重新登录。" is shown and the program
// starts again at its login (what it shows belongs to the data before the restore).
namespace RestoreWatch {
// Reads the stamp through the data module and watches the application's input.
void start();
// This program restored the account set itself: the new stamp is its own.
void resync();
// True when the account set was restored since start() or resync().
bool restoredSince();
// Starts the program again (replaceable in tests).
std::function<void()>& restart();
} // namespace RestoreWatch
