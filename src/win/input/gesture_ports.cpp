/*
 * Implements the gesture driver's ports on Win32: overlay pictures, hit tests, live key state, the
 * wake-up of the UI thread and its timers. An overlay surface remembers the last run-length
 * picture it wrote, so that the next one of the same size costs only the differing pixels.
 * Wake-ups and timers both arrive as messages to message-only windows, so their calls run only
 * while the owning thread pumps messages.
 */
#include "win/input/gesture_ports.h"

#include <algorithm>

#include "imaging/raster/bgra_changes.h"
#include "imaging/raster/layered_bgra.h"
#include "win/common/win_error.h"

namespace tessiva {

LayeredOverlaySurface::LayeredOverlaySurface(const std::string& title, LayeredPush push, Reblend reblend)
    : surface_(title, std::move(push), reblend) {}

void LayeredOverlaySurface::set_image(const Image& image) {
    // These pixels do not come from runs, so no picture may stay held as a base; the next set_runs
    // then writes every pixel.
    held_.reset();
    const std::vector<std::uint8_t> pixels = premultiplied_bgra(image);
    surface_.set_image(pixels.data(), image.width(), image.height());
    pixels_written_ = static_cast<long long>(image.width()) * image.height();
}

void LayeredOverlaySurface::set_runs(const RunLengthImage& picture) {
    // The surface writes a bitmap of the same size over, so what it holds
    // is known; a failed write leaves it without pixels.
    std::optional<RunLengthImage> before;
    if (surface_.has_image() && surface_.width() == picture.width() && surface_.height() == picture.height())
        before = std::move(held_);
    // Needed even after the move, since a moved-from optional still counts as filled. If the write
    // throws, nothing is held and the next call writes in full.
    held_.reset();
    surface_.set_image(picture.width(), picture.height(), [&](std::uint8_t* bits) {
        if (before) {
            pixels_written_ = write_bgra_changes(*before, picture, bits);
        } else {
            write_premultiplied_bgra(picture, bits);
            pixels_written_ = static_cast<long long>(picture.width()) * picture.height();
        }
    });
    held_ = picture;
}

void LayeredOverlaySurface::release_image() {
    held_.reset();
    surface_.release_bitmap();
}

void LayeredOverlaySurface::close() {
    held_.reset();
    surface_.close();
}

OverlaySurfaceFactory layered_overlay_surfaces(LayeredPush push, Reblend reblend) {
    return [push, reblend](const std::string& title) -> std::unique_ptr<OverlaySurfacePort> {
        return std::make_unique<LayeredOverlaySurface>(title, push, reblend);
    };
}

// For x = -5, y = 10 the halves are 0xFFFB and 0x000A, giving 0x000AFFFB. Without the 16-bit step
// the sign bits of a negative x would overwrite y.
LPARAM point_lparam(int x, int y) {
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(x)));
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(y)));
    return static_cast<LPARAM>(static_cast<std::int32_t>(low | (high << 16)));
}

int WindowHitTest::hit_test(WindowHandle hwnd, int x, int y) {
    DWORD_PTR result = 0;
    const LRESULT ok = SendMessageTimeoutW(reinterpret_cast<HWND>(hwnd), WM_NCHITTEST, 0, point_lparam(x, y),
                                           SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT, TIMEOUT_MS, &result);
    // A time-out or failure reads as 0, which is also HTNOWHERE, so callers cannot tell the two
    // apart.
    if (!ok) return 0;
    // The answer is a signed LRESULT (HTERROR is -2).
    return static_cast<int>(static_cast<LRESULT>(result));
}

bool NativeGestureInput::key_down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

bool NativeGestureInput::primary_button_down() {
    // GetAsyncKeyState reports physical buttons, so with swapped buttons the primary one is the
    // right.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(button) & 0x8000) != 0;
}

void NativeGestureInput::set_wake(std::function<void()> wake) {
    // The input thread is detached before the old window is destroyed, so it is not left with a
    // dead handle. An empty `wake` stops after that, leaving no wake window.
    input_.wake_with(nullptr, 0);
    wake_.reset();
    if (!wake) return;
    wake_ = std::make_unique<WakeWindow>([this, wake = std::move(wake)] {
        input_.wake_taken();
        wake();
    });
    input_.wake_with(wake_->hwnd(), WakeWindow::WAKE);
}

void NativeGestureInput::close() {
    input_.wake_with(nullptr, 0);
    input_.close();
}

WakeWindow::WakeWindow(std::function<void()> call)
    : call_(std::move(call)), window_(L"", true, [this](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
          if (message != WAKE) return std::nullopt;
          call_();  // the driver reports its own errors
          return 0;
      }) {}

GestureInputFactory native_gesture_input() {
    return [](const InputConfig& config) -> std::unique_ptr<GestureInputPort> {
        return std::make_unique<NativeGestureInput>(config);
    };
}

WindowTimers::WindowTimers(std::function<void(const std::exception&)> on_error)
    : on_error_(std::move(on_error)),
      window_(L"", true, [this](UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
          if (message != WM_TIMER) return std::nullopt;
          fire(static_cast<UINT_PTR>(wparam));
          return 0;
      }) {
    timers_.emplace(window_.hwnd());
}

WindowTimers::~WindowTimers() { timers_.reset(); }

TimerId WindowTimers::schedule(int milliseconds, std::function<void()> call) {
    // Zero and negative delays are raised to the minimum; cast directly, -1 would become
    // 4294967295 ms.
    return timers_->schedule(static_cast<UINT>(std::max<int>(USER_TIMER_MINIMUM, milliseconds)), std::move(call));
}

void WindowTimers::cancel(TimerId id) { timers_->cancel(id); }

// An exception leaving this noexcept function would end the process. Only a std::exception from
// the call reaches on_error_; other types, and whatever on_error_ itself throws, are dropped.
void WindowTimers::fire(UINT_PTR native) noexcept {
    try {
        timers_->fire(native, [this](std::function<void()>& call) {
            try {
                call();
            } catch (const std::exception& e) {
                if (on_error_) try {
                        on_error_(e);
                    } catch (...) {
                    }
            } catch (...) {
            }
        });
    } catch (...) {
    }
}

}  // namespace tessiva
