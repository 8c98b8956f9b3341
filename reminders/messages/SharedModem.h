#pragma once
class ModemWorker;

// The one modem of the program, on its own thread: the automatic pass and the text-message
// window share it (the connection stays open after a pass).
namespace Messages {
ModemWorker& modem();
}
