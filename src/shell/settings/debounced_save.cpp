/*
 * Each request drops the pending timer and schedules a new one; without a timer port the save runs
 * at once.
 */
#include "shell/settings/debounced_save.h"

namespace tessiva {

void DebouncedSave::later() {
    cancel();
    if (!timers_) {
        save_();
        return;
    }
    job_ = timers_->schedule(DELAY_MS, [this] {
        // Cleared first, so pending() is already false while save_ runs.
        job_.reset();
        save_();
    });
}

void DebouncedSave::cancel() {
    if (job_ && timers_) timers_->cancel(*job_);
    job_.reset();
}

}  // namespace tessiva
