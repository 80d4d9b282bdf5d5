#pragma once
// Screen readers ask a window for WM_GETOBJECT(OBJID_CLIENT). A control that
// describes itself answers with an accessible object of its own: the
// system's standard object for the window, with the control's name, role,
// states, value and list items put over it. The object asks the control
// afresh on every call, so what is read is what is shown; once the control
// goes, the object answers CO_E_OBJNOTCONNECTED to clients that still hold it.

#include <windows.h>

#include <optional>

#include "ui/controls/accessible_info.h"

namespace tessiva {

class AccessibleSource {
public:
    // Absent: the control leaves the answer to Windows.
    virtual std::optional<AccessibleInfo> accessible_info() const = 0;

protected:
    ~AccessibleSource() = default;
};

class AccessibleObject;

// Held by a control: the one accessible object of its window, made on the
// first question.
class AccessibleAnchor {
public:
    AccessibleAnchor() = default;
    AccessibleAnchor(const AccessibleAnchor&) = delete;
    AccessibleAnchor& operator=(const AccessibleAnchor&) = delete;
    ~AccessibleAnchor() { disconnect(); }

    // The answer to WM_GETOBJECT for this window; absent when Windows should
    // answer (another object id, or a source with nothing to say).
    std::optional<LRESULT> answer(HWND hwnd, WPARAM wparam, LPARAM lparam, const AccessibleSource& source) noexcept;
    // The object forgets the control and its clients are cut off.
    void disconnect() noexcept;

    // Tells listening screen readers that something of the control changed
    // (EVENT_OBJECT_VALUECHANGE, _STATECHANGE, _NAMECHANGE, _SELECTION).
    static void changed(HWND hwnd, DWORD event, long child = CHILDID_SELF) noexcept;

private:
    AccessibleObject* object_ = nullptr;
};

// COM for this thread, single-threaded, so that accessible objects are
// called on the thread that owns the controls.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_ = false;
};

}  // namespace tessiva
