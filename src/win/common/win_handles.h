#pragma once
// Owners for Win32 handles: each closes its handle exactly once, with the
// function that matches how the handle was obtained. Kernel objects, windows,
// hooks, registry keys, menus, libraries, icons, the GDI family (bitmaps,
// fonts, brushes, pens, regions, device contexts) and memory the system
// allocated with LocalAlloc. ScopeExit covers one-off clean-ups.

#include <windows.h>

#include <utility>

#include "core/common/scope_exit.h"

namespace tessiva {

template <typename Handle, typename Traits>
class UniqueWin32 {
public:
    UniqueWin32() noexcept = default;
    explicit UniqueWin32(Handle h) noexcept : h_(h) {}
    UniqueWin32(const UniqueWin32&) = delete;
    UniqueWin32& operator=(const UniqueWin32&) = delete;
    UniqueWin32(UniqueWin32&& other) noexcept : h_(std::exchange(other.h_, Traits::invalid())) {}
    UniqueWin32& operator=(UniqueWin32&& other) noexcept {
        if (this != &other) reset(std::exchange(other.h_, Traits::invalid()));
        return *this;
    }
    ~UniqueWin32() { reset(); }

    Handle get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != Traits::invalid(); }
    Handle release() noexcept { return std::exchange(h_, Traits::invalid()); }
    void reset(Handle h = Traits::invalid()) noexcept {
        Handle old = std::exchange(h_, h);
        if (old != Traits::invalid()) Traits::close(old);
    }
    // For calls that hand the handle back through an out-parameter: closes
    // the one held now and lets the call write the new one in place.
    Handle* put() noexcept {
        reset();
        return &h_;
    }

private:
    Handle h_ = Traits::invalid();
};

struct KernelHandleTraits {  // null means "none" (events, mutexes, processes, threads, tokens)
    static HANDLE invalid() noexcept { return nullptr; }
    static void close(HANDLE h) noexcept { CloseHandle(h); }
};
struct FileHandleTraits {  // CreateFileW reports failure as INVALID_HANDLE_VALUE
    static HANDLE invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) noexcept { CloseHandle(h); }
};
struct WindowTraits {
    static HWND invalid() noexcept { return nullptr; }
    static void close(HWND h) noexcept { DestroyWindow(h); }
};
struct WinEventHookTraits {
    static HWINEVENTHOOK invalid() noexcept { return nullptr; }
    static void close(HWINEVENTHOOK h) noexcept { UnhookWinEvent(h); }
};
struct WindowsHookTraits {
    static HHOOK invalid() noexcept { return nullptr; }
    static void close(HHOOK h) noexcept { UnhookWindowsHookEx(h); }
};
struct RegistryKeyTraits {
    static HKEY invalid() noexcept { return nullptr; }
    static void close(HKEY h) noexcept { RegCloseKey(h); }
};
struct MenuTraits {
    static HMENU invalid() noexcept { return nullptr; }
    static void close(HMENU h) noexcept { DestroyMenu(h); }
};
struct LibraryTraits {
    static HMODULE invalid() noexcept { return nullptr; }
    static void close(HMODULE h) noexcept { FreeLibrary(h); }
};
struct IconTraits {  // icons the program made (CreateIconIndirect), not shared ones
    static HICON invalid() noexcept { return nullptr; }
    static void close(HICON h) noexcept { DestroyIcon(h); }
};
template <typename Object>
struct GdiObjectTraits {  // DeleteObject leaves stock objects alone
    static Object invalid() noexcept { return nullptr; }
    static void close(Object h) noexcept { DeleteObject(h); }
};
struct MemoryDcTraits {  // CreateCompatibleDC / CreateDC
    static HDC invalid() noexcept { return nullptr; }
    static void close(HDC h) noexcept { DeleteDC(h); }
};
template <typename Pointer>
struct LocalMemoryTraits {  // what the system allocated for the caller with LocalAlloc
    static Pointer invalid() noexcept { return nullptr; }
    static void close(Pointer p) noexcept { LocalFree(p); }
};

using UniqueHandle = UniqueWin32<HANDLE, KernelHandleTraits>;
using UniqueFile = UniqueWin32<HANDLE, FileHandleTraits>;
using UniqueWindow = UniqueWin32<HWND, WindowTraits>;
using UniqueWinEventHook = UniqueWin32<HWINEVENTHOOK, WinEventHookTraits>;
using UniqueWindowsHook = UniqueWin32<HHOOK, WindowsHookTraits>;
using UniqueRegistryKey = UniqueWin32<HKEY, RegistryKeyTraits>;
using UniqueMenu = UniqueWin32<HMENU, MenuTraits>;
using UniqueLibrary = UniqueWin32<HMODULE, LibraryTraits>;
using UniqueIcon = UniqueWin32<HICON, IconTraits>;
using UniqueBitmap = UniqueWin32<HBITMAP, GdiObjectTraits<HBITMAP>>;
using UniqueFont = UniqueWin32<HFONT, GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueWin32<HBRUSH, GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueWin32<HPEN, GdiObjectTraits<HPEN>>;
using UniqueRegion = UniqueWin32<HRGN, GdiObjectTraits<HRGN>>;
using UniqueMemoryDc = UniqueWin32<HDC, MemoryDcTraits>;
template <typename Pointer>
using UniqueLocalMemory = UniqueWin32<Pointer, LocalMemoryTraits<Pointer>>;

// A device context obtained with GetDC, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Puts an object into a device context and puts the previous one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace tessiva
