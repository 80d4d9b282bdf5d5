#include "ui/controls/zone_map.h"

#include <windowsx.h>

#include <cmath>

#include "imaging/pictures/zone_map_picture.h"
#include "imaging/raster/color.h"
#include "ui/controls/buffered_paint.h"
#include "win/common/win_handles.h"

namespace tessiva {

namespace {

// Posted to itself once after creation: the first drawing when the toolkit
// is idle, after the page has been laid out.
constexpr UINT kIdleRedraw = WM_APP + 40;

}  // namespace

ZoneMap::ZoneMap(UiContext& ui, HWND parent, std::string background, int height, ZoneMapSource source,
                 FocusRingStyle ring)
    : Widget(ui), background_(std::move(background)), height_(height), source_(std::move(source)), ring_(std::move(ring)) {
    create_panel(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, L"Zone map");
    PostMessageW(hwnd(), kIdleRedraw, 0, 0);
}

void ZoneMap::redraw() {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // Recorded before the early returns, so a WM_SIZE that repeats this size does not try again
    // when nothing could be drawn.
    drawn_w_ = w;
    drawn_h_ = h;
    if (std::min(w, h) < 16 || !source_.scene) return;
    const ZoneMapScene scene = source_.scene();
    const auto chosen = source_.selected ? source_.selected() : std::nullopt;
    auto map = zone_map_picture(w, h, scene.screen, scene.targets, chosen, scene.style, parse_hex_color(background_));
    // Without a new picture the previous one stays, together with the boxes and labels that belong
    // to it.
    if (!map) return;
    picture_ = PictureBitmap(map->picture);
    boxes_ = std::move(map->boxes);
    labels_.clear();
    for (const ZoneLabel& label : map->labels)
        labels_.push_back({POINT{static_cast<LONG>(std::lround(label.x)), static_cast<LONG>(std::lround(label.y))},
                           std::to_wstring(label.number)});
    ++draws_;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void ZoneMap::choose(std::size_t zone) {
    if (source_.on_select) source_.on_select(zone);
    redraw();
    const long child = static_cast<long>(zone + 1);
    accessible_changed(EVENT_OBJECT_SELECTION, child);
    if (focused_) accessible_changed(EVENT_OBJECT_FOCUS, child);
}

std::optional<AccessibleInfo> ZoneMap::accessible_info() const {
    AccessibleInfo info;
    wchar_t title[64] = {};
    GetWindowTextW(hwnd(), title, 64);
    info.name = title;
    info.role = accessible_role::list;
    // The zones as drawn; none before the first drawing.
    const auto chosen = source_.selected ? source_.selected() : std::nullopt;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const MapBox& b = boxes_[i];
        AccessibleItem item{L"Zone " + std::to_wstring(i + 1), chosen == i,
                            RECT{static_cast<LONG>(std::lround(b.left)), static_cast<LONG>(std::lround(b.top)),
                                 static_cast<LONG>(std::lround(b.right)), static_cast<LONG>(std::lround(b.bottom))}};
        if (item.selected) info.value = item.name;
        info.items.push_back(std::move(item));
    }
    return info;
}

std::optional<RECT> ZoneMap::focus_ring() const {
    if (!focused_) return std::nullopt;
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    return rc;
}

void ZoneMap::paint() {
    BufferedPaint paint(hwnd(), ui().paint_buffer());
    fill_rect(paint.dc(), RECT{0, 0, paint.width(), paint.height()}, background_);
    picture_.draw(paint.dc(), 0, 0);
    // The display keeps at least 8 pixels clear on every side: the ring
    // lies there and never covers a zone.
    if (auto ring = focus_ring()) ring_.draw(paint.dc(), *ring);
    SelectedObject font(paint.dc(), ui_.font("label"));
    SetBkMode(paint.dc(), TRANSPARENT);
    SetTextColor(paint.dc(), RGB(255, 255, 255));
    for (const auto& [centre, text] : labels_) {
        RECT rc{centre.x - 100, centre.y - 50, centre.x + 100, centre.y + 50};
        DrawTextW(paint.dc(), text.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

LRESULT ZoneMap::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_SIZE: {
            const int w = LOWORD(lparam), h = HIWORD(lparam);
            if (w != drawn_w_ || h != drawn_h_) redraw();
            return 0;
        }
        case kIdleRedraw:
            redraw();
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            focused_ = message == WM_SETFOCUS;
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd());
            if (auto zone = zone_at(boxes_, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam))) choose(*zone);
            return 0;
        }
        case WM_KEYDOWN: {
            int step = 0;
            if (wparam == VK_LEFT || wparam == VK_UP) step = -1;
            if (wparam == VK_RIGHT || wparam == VK_DOWN) step = +1;
            if (step == 0) break;
            if (source_.scene) {
                const std::size_t zones = source_.scene().targets.size();
                const auto current = source_.selected ? source_.selected() : std::nullopt;
                if (auto zone = stepped_zone(current, step, zones)) choose(*zone);
            }
            return 0;
        }
        default:
            break;
    }
    return call_default(message, wparam, lparam);
}

}  // namespace tessiva
