#pragma once
// Owners for Win32 handles: each closes its handle exactly once, with the
// function that matches how the handle was obtained.

#include <windows.h>

#include <utility>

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

private:
    Handle h_ = Traits::invalid();
};

struct KernelHandleTraits {  // null means "none" (events, mutexes, processes, threads)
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
struct MemoryDcTraits {
    static HDC invalid() noexcept { return nullptr; }
    static void close(HDC h) noexcept { DeleteDC(h); }
};
struct GdiObjectTraits {
    static HGDIOBJ invalid() noexcept { return nullptr; }
    static void close(HGDIOBJ h) noexcept { DeleteObject(h); }
};
struct WinEventHookTraits {
    static HWINEVENTHOOK invalid() noexcept { return nullptr; }
    static void close(HWINEVENTHOOK h) noexcept { UnhookWinEvent(h); }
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
struct IconTraits {  // icons made at run time (CreateIconIndirect)
    static HICON invalid() noexcept { return nullptr; }
    static void close(HICON h) noexcept { DestroyIcon(h); }
};

using UniqueHandle = UniqueWin32<HANDLE, KernelHandleTraits>;
using UniqueFile = UniqueWin32<HANDLE, FileHandleTraits>;
using UniqueWindow = UniqueWin32<HWND, WindowTraits>;
using UniqueMemoryDc = UniqueWin32<HDC, MemoryDcTraits>;
using UniqueGdiObject = UniqueWin32<HGDIOBJ, GdiObjectTraits>;
using UniqueWinEventHook = UniqueWin32<HWINEVENTHOOK, WinEventHookTraits>;
using UniqueRegistryKey = UniqueWin32<HKEY, RegistryKeyTraits>;
using UniqueMenu = UniqueWin32<HMENU, MenuTraits>;
using UniqueLibrary = UniqueWin32<HMODULE, LibraryTraits>;
using UniqueIcon = UniqueWin32<HICON, IconTraits>;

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
