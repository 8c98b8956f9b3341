#pragma once
class ModemSession;

// The one modem session of the program: the automatic pass and the text-message window
// share it (the connection stays open after a pass).
namespace Messages {
ModemSession& modem();
}
