/*
 * Brings a view on screen by the cheapest way that works: refill the current page in place, take
 * back a kept page, or build a new page and, if needed, a new frame. Replaced pages and frames are
 * hidden and retired, not destroyed, because the control that asked for the swap may live in them.
 * The owner calls destroy_retired() later, once no such control is still handling a message. If a
 * fill throws, the page that was current before becomes current again.
 */
#include "ui/main_window/page_host.h"

namespace tessiva {

void PageHost::clear() {
    kept_.clear();
    page_.reset();
    frame_.reset();
    retired_pages_.clear();
    retired_frames_.clear();
}

// Returns true only when the current page was refilled in place; false means that a different page
// object is now current.
bool PageHost::swap(const std::string& view, const std::string& theme, int padding, const MakeFrame& make_frame,
                    const Fill& fill) {
    // Read before anything is rebuilt. Only the same view keeps its scroll position; another view
    // starts at the top.
    double fraction = page_ && rendered_view_ == view ? page_->fraction() : 0;

    // A new theme at the same scale recolours the frame and the pages in
    // place: the same windows are drawn again in the new colours.
    if (frame_ && frame_->theme != theme && page_ && page_->scale() == ui_.ui_scale && frame_->restyle()) {
        // Only the current page is recoloured here; kept pages catch up in take_kept(). Had the
        // frame's restyle failed, its theme would still differ and the frame would be replaced
        // further down.
        page_->restyle();
        RedrawWindow(frame_->root->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

    if (page_ && frame_ && frame_->theme == theme && rendered_view_ == view && page_->view() == view &&
        page_->padding() == padding && page_->matches(ui_.ui_scale, ui_.palette.BG)) {
        page_->begin_refill();
        try {
            fill(*page_);
        } catch (...) {
            // The refill is closed on failure too, so the store does not stay in the middle of
            // one.
            page_->end_refill();
            throw;
        }
        page_->end_refill();
        page_->scroll_to_fraction(fraction);
        return true;
    }

    if (frame_ && frame_->theme == theme && take_kept(view, padding, fill)) return false;

    std::unique_ptr<Frame> old_frame;
    if (!frame_ || frame_->theme != theme) {
        // Held in a local until the fill succeeds, so that it can be put back.
        old_frame = std::move(frame_);
        frame_ = make_frame();
        // Kept pages live in the old frame's content and look.
        for (auto& [name, kept] : kept_) retired_pages_.push_back(std::move(kept));
        kept_.clear();
    }
    std::unique_ptr<Page> old_page = std::make_unique<Page>(ui_, frame_->content->hwnd(), view, padding);
    std::swap(page_, old_page);  // the new page is current; the old one stays on screen
    try {
        fill(*page_);
        page_->scroll_to_fraction(fraction);
    } catch (...) {
        // This assignment destroys the half-filled page first, while the new frame that hosts its
        // window still exists.
        page_ = std::move(old_page);
        if (old_frame) frame_ = std::move(old_frame);
        throw;
    }
    rendered_view_ = view;
    page_->show();
    if (old_frame) {
        // The new frame is raised before the old one is hidden, so no empty window shows in
        // between.
        SetWindowPos(frame_->root->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ShowWindow(old_frame->root->hwnd(), SW_HIDE);
        // This page's window belongs to the old frame's content, so it cannot be kept for reuse.
        if (old_page) retired_pages_.push_back(std::move(old_page));
        retired_frames_.push_back(std::move(old_frame));
    } else {
        ShowWindow(frame_->root->hwnd(), SW_SHOW);
        if (old_page) set_aside(std::move(old_page), view);
    }
    return false;
}

// Takes the page out of kept_ whatever happens next. One made at another scale or padding is
// retired and false sends swap() on to build a new one.
bool PageHost::take_kept(const std::string& view, int padding, const Fill& fill) {
    auto it = kept_.find(view);
    if (it == kept_.end()) return false;
    std::unique_ptr<Page> page = std::move(it->second);
    kept_.erase(it);
    if (page->scale() == ui_.ui_scale) page->restyle();
    if (page->padding() != padding || !page->matches(ui_.ui_scale, ui_.palette.BG) || !page_) {
        retired_pages_.push_back(std::move(page));
        return false;
    }
    page->begin_refill();
    std::swap(page_, page);  // the kept page is current; the old one stays on screen
    try {
        fill(*page_);
    } catch (...) {
        page_->end_refill();
        // Puts the previous page back and returns the kept one to its place, so a later visit can
        // try it again.
        std::swap(page_, page);
        kept_[view] = std::move(page);
        throw;
    }
    page_->end_refill();
    page_->scroll_to_fraction(0);
    rendered_view_ = view;
    page_->show();
    set_aside(std::move(page), view);
    return true;
}

// Keeps at most one page per view. Going from Home to Guide stores the Home page; a page of the
// very view now shown, or a second one of a stored view, is retired.
void PageHost::set_aside(std::unique_ptr<Page> page, const std::string& shown) {
    page->hide();
    const std::string left = page->view();
    if (left != shown && !kept_.count(left))
        kept_[left] = std::move(page);
    else
        retired_pages_.push_back(std::move(page));
}

bool PageHost::has_retired() const {
    if (!retired_pages_.empty() || !retired_frames_.empty() || (page_ && page_->has_leftovers())) return true;
    if (frame_ && frame_->has_leftovers()) return true;
    // Kept pages count as well, since a refill may have left unused widgets in them before they
    // were set aside.
    for (const auto& [name, page] : kept_)
        if (page->has_leftovers()) return true;
    return false;
}

const Page* PageHost::kept(const std::string& view) const {
    auto it = kept_.find(view);
    return it == kept_.end() ? nullptr : it->second.get();
}

// With frame_ empty, the next swap() makes a new frame and cannot refill in place.
void PageHost::retire_frame() {
    for (auto& [name, kept] : kept_) retired_pages_.push_back(std::move(kept));
    kept_.clear();
    if (frame_) retired_frames_.push_back(std::move(frame_));
}

// Must not run from a handler of a control that may be among the retired ones. Pages are destroyed
// before frames, as their windows are children of a frame's content.
void PageHost::destroy_retired() {
    if (page_) page_->drop_leftovers();
    for (auto& [name, page] : kept_) page->drop_leftovers();
    if (frame_) frame_->drop_leftovers();
    retired_pages_.clear();
    retired_frames_.clear();
}

}  // namespace tessiva
