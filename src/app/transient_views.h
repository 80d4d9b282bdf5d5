#pragma once
// The zone editor and the key-capture window as the management core sees
// them. Neither exists yet: nothing is ever open and asking for the editor
// tells the user it is not there.

#include "core/common/errors.h"
#include "shell/ports/service_ports.h"

namespace tessiva {

class TransientViews final : public TransientViewsPort {
public:
    bool editor_open() override { return false; }
    void open_editor() override { throw ValidationError("The desktop editor runs on Windows."); }
    void close_editor() override {}
    bool key_capture_open() override { return false; }
    void close_key_capture() override {}
};

}  // namespace tessiva
