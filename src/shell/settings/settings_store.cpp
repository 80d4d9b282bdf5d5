#include "shell/settings/settings_store.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <chrono>
#include <system_error>
#include <thread>

#include "core/common/errors.h"
#include "core/settings/document_members.h"
#include "shell/settings/setting_snapshots.h"

namespace tessiva {
namespace {

// What the user can do something about, for the errors a save meets most.
std::string reason_of(const std::exception& error) {
    if (const auto* os = dynamic_cast<const OsError*>(&error)) {
        switch (os->code()) {
            case 32:  // ERROR_SHARING_VIOLATION
            case 33:  // ERROR_LOCK_VIOLATION
                return "another program has it open";
            case 5:  // ERROR_ACCESS_DENIED
                return "access to it was denied";
            case 39:   // ERROR_HANDLE_DISK_FULL
            case 112:  // ERROR_DISK_FULL
                return "the disk is full";
            case 19:  // ERROR_WRITE_PROTECT
                return "the disk is write-protected";
            default: break;
        }
        std::string text = os->system_text();
        while (!text.empty() && (text.back() == '.' || text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (!text.empty()) text.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
        return text.empty() ? "error " + std::to_string(os->code()) : text;
    }
    std::string text = error.what();
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The kinds a save can meet; anything else is a fault of the program and
// goes on to the caller's error report.
bool is_save_failure(const std::exception& e) {
    return dynamic_cast<const OsError*>(&e) || dynamic_cast<const std::system_error*>(&e) ||
           dynamic_cast<const ConversionError*>(&e) || dynamic_cast<const ValidationError*>(&e);
}

}  // namespace

std::string save_problem_sentence(const std::string& location, const std::exception& error) {
    // A refusal of the program's own (a document too large to read back)
    // already is a whole sentence; retrying would not help until it shrinks.
    if (dynamic_cast<const ValidationError*>(&error)) return error.what();
    const std::string where = location.empty() ? "" : " to " + location;
    return "Tessiva could not save its settings" + where + ": " + reason_of(error) + ". It will try again.";
}

SettingsStore::SettingsStore(Json document, DocumentStorePort* file, TimerPort* timers)
    : document_(std::move(document)), file_(file), timers_(timers) {
    rebuild_snapshots();
}

SettingsStore::~SettingsStore() { cancel_timer(); }

const std::string& SettingsStore::selected() const { return selected_name(document_); }

const Json& SettingsStore::layout() const {
    const Json* current = selected_layout(document_);
    if (!current) throw std::out_of_range("The settings have no selected preset.");
    return *current;
}

void SettingsStore::rebuild_snapshots() {
    overlay_ = overlay_style_of(document_);
    highlight_ = highlight_style_of(document_);
    input_ = input_config_of(document_);
}

void SettingsStore::changed(unsigned heard_by, bool presets) {
    ++revision_;
    if (presets) ++presets_revision_;
    // A listener may change settings again; each call sees the document as it is then.
    const auto listeners = change_listeners_;
    for (const auto& listener : listeners) listener(heard_by);
}

void SettingsStore::set(Setting setting, const Json& value) {
    Json checked = checked_value(setting, value);
    if (stored_value(document_, setting) == checked) return;
    store_value(document_, setting, std::move(checked));
    rebuild_snapshots();
    const SettingSpec& spec = spec_of(setting);
    changed(spec.heard_by, false);
    save_as(spec.save);
}

void SettingsStore::reset(std::initializer_list<Setting> settings) {
    unsigned heard_by = 0;
    for (Setting setting : settings) {
        store_value(document_, setting, default_value(setting));
        heard_by |= spec_of(setting).heard_by;
    }
    rebuild_snapshots();
    changed(heard_by, false);
    save();
}

void SettingsStore::reset(SettingGroup group) {
    unsigned heard_by = 0;
    if (group == SettingGroup::top) throw std::invalid_argument("reset the top-level settings one by one");
    document_[std::string(group_key(group))] = default_group(group);
    for (const SettingSpec& spec : setting_table())
        if (spec.group == group) heard_by |= spec.heard_by;
    rebuild_snapshots();
    changed(heard_by, false);
    save();
}

void SettingsStore::change(unsigned heard_by, SaveTiming timing, const std::function<void(Json& document)>& edit) {
    // In place, so that what readers hold of the parts it leaves alone stays valid.
    Json before = document_;
    try {
        edit(document_);
    } catch (...) {
        document_ = std::move(before);
        throw;
    }
    rebuild_snapshots();
    changed(heard_by, (heard_by & audience::presets) != 0);
    save_as(timing);
}

void SettingsStore::save_as(SaveTiming timing) {
    if (timing == SaveTiming::now)
        save();
    else
        save_later();
}

void SettingsStore::save() {
    cancel_timer();
    owed_ = true;
    switch (write()) {
        case Written::yes:
        case Written::not_until_changed: return;
        case Written::not_yet: break;
    }
    schedule(retry_ms_);
    retry_ms_ = std::min(retry_ms_ * 2, LONGEST_RETRY_MS);
}

void SettingsStore::save_later() {
    owed_ = true;
    // While a failed save waits for its retry, that retry writes this change too.
    if (problem_ && timer_) return;
    cancel_timer();
    if (!timers_) {
        save();
        return;
    }
    schedule(SAVE_DELAY_MS);
}

std::optional<std::string> SettingsStore::flush() {
    if (!owed_) return std::nullopt;
    cancel_timer();
    if (!file_) {
        owed_ = false;
        return std::nullopt;
    }
    // The last chance: a file that another program holds for a moment (a
    // virus scanner, a backup) is tried a few times before giving up.
    for (int attempt = 1;; ++attempt) {
        try {
            file_->write(document_);
            break;
        } catch (const std::exception& e) {
            if (!is_save_failure(e)) throw;
            if (attempt >= FLUSH_ATTEMPTS || !dynamic_cast<const OsError*>(&e)) return std::string(e.what());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(FLUSH_PAUSE_MS));
    }
    owed_ = false;
    retry_ms_ = FIRST_RETRY_MS;
    set_problem(std::nullopt);
    return std::nullopt;
}

void SettingsStore::stop_timers() {
    cancel_timer();
    timers_ = nullptr;
}

SettingsStore::Written SettingsStore::write() {
    if (!file_) {
        owed_ = false;
        return Written::yes;
    }
    try {
        file_->write(document_);
    } catch (const std::exception& e) {
        if (!is_save_failure(e)) throw;
        set_problem(save_problem_sentence(file_->location(), e));
        // A refusal of the program's own (a document too large to read back,
        // a folder where the file belongs) stays until something changes.
        return dynamic_cast<const ValidationError*>(&e) ? Written::not_until_changed : Written::not_yet;
    }
    owed_ = false;
    retry_ms_ = FIRST_RETRY_MS;
    set_problem(std::nullopt);
    return Written::yes;
}

void SettingsStore::schedule(int milliseconds) {
    cancel_timer();
    if (!timers_) return;
    timer_ = timers_->schedule(milliseconds, [this] {
        timer_.reset();
        save();
    });
}

void SettingsStore::cancel_timer() {
    if (timer_ && timers_) timers_->cancel(*timer_);
    timer_.reset();
}

void SettingsStore::set_problem(std::optional<std::string> problem) {
    if (problem == problem_) return;
    problem_ = std::move(problem);
    const auto listeners = problem_listeners_;
    for (const auto& listener : listeners) listener(problem_);
}

}  // namespace tessiva
