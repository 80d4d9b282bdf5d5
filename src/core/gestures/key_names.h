#pragma once
// Human names of Windows virtual-key codes, as the views and the key-capture
// dialog show them.

#include <string>
#include <vector>

namespace tessiva {

// "A", "F1", "Numpad 9", "Left Shift", ...; "Key {code}" for codes without a name.
std::string key_name(int code);

// The names of the codes joined with " + " ("Shift + Ctrl").
std::string binding_name(const std::vector<int>& codes);

}  // namespace tessiva
