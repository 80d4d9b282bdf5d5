/*
 * Puts a view on screen either by refilling the current page in place or by filling a new page and
 * then swapping it in. swap picks the path and moves what it replaces into the retired lists,
 * which destroy_retired or clear empties later. rendered_view_ changes only once a new page has
 * been filled.
 */
#include "ui/main_window/page_host.h"

namespace tessiva {

void PageHost::clear() {
    page_.reset();
    frame_.reset();
    retired_pages_.clear();
    retired_frames_.clear();
}

bool PageHost::swap(const std::string& view, const std::string& theme, int padding, const MakeFrame& make_frame,
                    const Fill& fill) {
    // Read before page_ changes; another view starts at the top, with 0.
    double fraction = page_ && rendered_view_ == view ? page_->fraction() : 0;

    if (page_ && frame_ && frame_->theme == theme && rendered_view_ == view && page_->view() == view &&
        page_->padding() == padding && page_->matches(ui_.ui_scale, ui_.palette.BG)) {
        page_->begin_refill();
        try {
            fill(*page_);
        } catch (...) {
            page_->end_refill();
            throw;
        }
        page_->end_refill();
        page_->scroll_to_fraction(fraction);
        return true;
    }

    std::unique_ptr<Frame> old_frame;
    if (!frame_ || frame_->theme != theme) {
        old_frame = std::move(frame_);
        frame_ = make_frame();
    }
    std::unique_ptr<Page> old_page = std::make_unique<Page>(ui_, frame_->content->hwnd(), view, padding);
    std::swap(page_, old_page);  // the new page is current; the old one stays on screen
    try {
        fill(*page_);
        page_->scroll_to_fraction(fraction);
    } catch (...) {
        // The assignment destroys the half-filled page while the frame it was created in still
        // exists; only then is the old frame put back.
        page_ = std::move(old_page);
        if (old_frame) frame_ = std::move(old_frame);
        throw;
    }
    rendered_view_ = view;
    page_->show();
    if (old_frame) {
        // The new frame is raised and shown before the old one is hidden, so that no gap shows.
        SetWindowPos(frame_->root->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ShowWindow(old_frame->root->hwnd(), SW_HIDE);
        if (old_page) retired_pages_.push_back(std::move(old_page));
        retired_frames_.push_back(std::move(old_frame));
    } else {
        ShowWindow(frame_->root->hwnd(), SW_SHOW);
        if (old_page) {
            old_page->hide();
            retired_pages_.push_back(std::move(old_page));
        }
    }
    return false;
}

void PageHost::retire_frame() {
    if (frame_) retired_frames_.push_back(std::move(frame_));
}

void PageHost::destroy_retired() {
    if (page_) page_->drop_leftovers();
    // Pages go before the frames whose content window they were created with.
    retired_pages_.clear();
    retired_frames_.clear();
}

}  // namespace tessiva
