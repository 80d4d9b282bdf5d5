#pragma once
// A zone editor opened over the desktop for one preset, with a host that
// records what the editor asks of it: stored presets, error boxes and the
// close call.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "ui/editor/editor.h"
#include "win/desktop/screen_capture.h"

namespace tessiva::testing {

struct RecordingEditorHost : EditorHost {
    Json config{{"layouts", Json::object()}};
    std::function<void()> write = [] {};
    int writes = 0;
    int closes = 0;
    std::vector<RecordedBox> boxes;

    // A host whose store throws (write) keeps what it held before.
    void store_preset(const std::string& name, const Json& layout) override {
        const Json before = config;
        config["layouts"][name] = layout;
        try {
            write();
        } catch (...) {
            config = before;
            throw;
        }
        ++writes;
    }
    void editor_closed() override { ++closes; }
    void error_box(HWND, const std::string& title, const std::string& text) override {
        boxes.push_back({title, text});
    }
};

inline Json zone_json(double x, double y, double w, double h) { return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

inline Json preset_json(Json zones, double margin = 0, double gap = 0) {
    return Json{{"zones", std::move(zones)},
                {"margins", Json{{"left", margin}, {"right", margin}, {"top", margin}, {"bottom", margin}}},
                {"gap", gap}};
}

// The work area is 40 pixels shorter than the screen: a height of 1080 leaves 1040, and zone
// fractions are measured against that.
inline DisplayRecord display_at(Rect screen, double scale = 1) {
    DisplayRecord d;
    d.id = "\\\\.\\DISPLAY1";
    d.screen = screen;
    d.work = {screen.x, screen.y, screen.w, screen.h - 40};
    d.primary = true;
    d.scale = scale;
    return d;
}

class EditorFixture {
public:
    EditorFixture(const std::string& name, Json preset, DisplayRecord monitor = display_at({0, 0, 1920, 1080}),
                  OverlayStyle overlay = {})
        : app(name) {
        host.config["layouts"]["Work"] = preset;
        EditorRequest request;
        request.preset_name = "Work";
        request.layout = preset;
        request.monitor = monitor;
        request.overlay = std::move(overlay);
        request.owner = app.app->root();
        shot = capture_screen(monitor.screen);
        editor = std::make_unique<Editor>(*app.app, host, std::move(request));
        pump(50);
    }
    ~EditorFixture() {
        editor.reset();
        pump();
    }

    HWND canvas() const { return editor->window(); }
    // Pointer messages as the window gets them, in canvas pixels.
    void mouse(UINT message, int x, int y, WPARAM keys = 0) {
        SendMessageW(canvas(), message, keys, MAKELPARAM(x, y));
    }
    void key(HWND to, UINT vk) { SendMessageW(to, WM_KEYDOWN, vk, 0); }
    // The composed canvas pixel.
    Rgb pixel(int x, int y) const {
        const DibSection& b = editor->canvas().bitmap();
        return unpack_pixel(b.pixels()[static_cast<std::size_t>(y) * b.width() + x]);
    }

    AppFixture app;
    RecordingEditorHost host;
    ScreenPicture shot;  // the desktop just before the editor opened
    std::unique_ptr<Editor> editor;
};

}  // namespace tessiva::testing
