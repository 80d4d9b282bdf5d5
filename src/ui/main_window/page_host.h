#pragma once
// The page swap of the main window: each page is built hidden beneath the one
// on screen and swapped in whole; the frame is made again when the theme
// changes. Replaced pages and frames are kept until the current message is
// done, since the control that asked for the swap may be one of theirs.
//
// The page of a view left for another is kept hidden while the frame stays:
// coming back builds the view again into it in place, so its windows are
// reused instead of made anew (making windows is most of a page's cost).

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/main_window/frame.h"
#include "ui/main_window/page.h"

namespace tessiva {

class PageHost {
public:
    using MakeFrame = std::function<std::unique_ptr<Frame>()>;
    // Builds the view into the new page and lays it out.
    using Fill = std::function<void(Page&)>;

    // Set for as long as a render runs, so that a render it causes is skipped.
    class Rendering {
    public:
        explicit Rendering(PageHost& host) : flag_(host.rendering_) { flag_ = true; }
        ~Rendering() { flag_ = false; }
        Rendering(const Rendering&) = delete;
        Rendering& operator=(const Rendering&) = delete;

    private:
        bool& flag_;
    };

    explicit PageHost(UiContext& ui) : ui_(ui) {}
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;
    ~PageHost() { clear(); }

    Page* page() const { return page_.get(); }
    Frame* frame() const { return frame_.get(); }
    const std::string& rendered_view() const { return rendered_view_; }
    bool rendering() const { return rendering_; }
    bool has_retired() const;
    // The hidden page kept for a view, or null.
    const Page* kept(const std::string& view) const;

    // Puts a new page for view on screen, in a new frame when there is none or
    // its theme is not theme; padding is the body's inner spacing. The scroll
    // position stays when the view does.
    // If fill throws, the previous page and frame stay current.
    // The same view in the same frame is built again in place instead
    // (Page::begin_refill); then the result is true, and if fill throws the
    // page keeps what was built. Nothing is painted: the caller repaints the
    // current page.
    bool swap(const std::string& view, const std::string& theme, int padding, const MakeFrame& make_frame,
              const Fill& fill);
    // The frame is made again at the next swap.
    void retire_frame();
    void destroy_retired();
    // Destroys the page and the frame, current and retired.
    void clear();

private:
    UiContext& ui_;
    std::unique_ptr<Frame> frame_;
    std::unique_ptr<Page> page_;
    std::string rendered_view_;
    bool rendering_ = false;
    // Refills a kept page for view; true when it is now the current page.
    bool take_kept(const std::string& view, int padding, const Fill& fill);
    // The page swapped out for `shown`: kept hidden for its view's return,
    // or retired when that view already has one kept.
    void set_aside(std::unique_ptr<Page> page, const std::string& shown);

    std::vector<std::unique_ptr<Page>> retired_pages_;
    std::map<std::string, std::unique_ptr<Page>> kept_;
    std::vector<std::unique_ptr<Frame>> retired_frames_;
};

}  // namespace tessiva
