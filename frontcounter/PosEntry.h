#pragma once

// After login: the front counter needs the entry right of "Sell001".
namespace PosEntry {
bool mayEnter();
}
