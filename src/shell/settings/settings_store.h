#pragma once
// The one mutable settings document. Every change goes through here: it is
// checked, applied, told to the parts that hear of it and then saved, at
// once or a moment later as the setting's table entry says. The document in
// memory is the truth every view shows; a save that fails keeps the change,
// says why and is tried again until one succeeds.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/json.h"
#include "core/gestures/input_records.h"
#include "core/settings/setting_table.h"
#include "imaging/pictures/highlight_layout.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "shell/ports/service_ports.h"

namespace tessiva {

class SettingsStore {
public:
    static constexpr int SAVE_DELAY_MS = 350;
    // After a failed save: the first retry, doubled after each failure up to the longest.
    static constexpr int FIRST_RETRY_MS = 1000;
    static constexpr int LONGEST_RETRY_MS = 30000;
    // At the end (quit, the session ending): how often a write the system
    // refuses is tried, and the pause between tries.
    static constexpr int FLUSH_ATTEMPTS = 3;
    static constexpr int FLUSH_PAUSE_MS = 150;

    // heard_by: the audience bits of what changed.
    using ChangeListener = std::function<void(unsigned heard_by)>;
    // The sentence to show while saving fails; nothing once a save succeeds.
    using ProblemListener = std::function<void(const std::optional<std::string>& problem)>;

    // document: a normalised settings document. file and timers may be
    // absent (nothing is written; a delayed save is written at once).
    SettingsStore(Json document, DocumentStorePort* file, TimerPort* timers);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const Json& document() const { return document_; }
    // Grows with every change; presets_revision only when presets, their
    // slots or the selected one change.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t presets_revision() const { return presets_revision_; }

    // --- typed reads ---
    bool flag(Setting setting) const { return flag_value(document_, setting); }
    int whole(Setting setting) const { return whole_value(document_, setting); }
    std::string text(Setting setting) const { return text_value(document_, setting); }
    std::vector<int> keys(Setting setting) const { return keys_value(document_, setting); }
    std::array<double, 2> point(Setting setting) const { return point_value(document_, setting); }
    std::vector<std::string> texts(Setting setting) const { return texts_value(document_, setting); }
    const Json& value(Setting setting) const { return stored_value(document_, setting); }

    // Snapshots, rebuilt when their group changes.
    const OverlayStyle& overlay_style() const { return overlay_; }
    const HighlightStyle& highlight_style() const { return highlight_; }
    // The activation keys and the preset modifier (enabled).
    const InputConfig& input() const { return input_; }

    // The selected preset's name and record (throws when the document has none).
    const std::string& selected() const;
    const Json& layout() const;

    // --- the one door ---
    // Checks the value by the setting's rule (ValidationError with its
    // sentence), stores it, tells its audience and saves as the table says.
    // A value equal to the stored one changes nothing.
    void set(Setting setting, const Json& value);
    // Puts settings back to their defaults: one change, saved at once.
    void reset(std::initializer_list<Setting> settings);
    void reset(SettingGroup group);
    // A change of the document's structure (presets, slots, the selected
    // preset, program rules). `edit` changes the document; when it throws
    // nothing is kept. Then heard_by is told and the document saved.
    void change(unsigned heard_by, SaveTiming timing, const std::function<void(Json& document)>& edit);

    void on_change(ChangeListener listener) { change_listeners_.push_back(std::move(listener)); }
    void on_problem(ProblemListener listener) { problem_listeners_.push_back(std::move(listener)); }

    // --- saving ---
    // Writes now (a delayed save is cancelled); a failure is kept as the
    // problem and retried later (a refusal of the program's own, such as a
    // document too large to read back, at the next change).
    void save();
    // One write SAVE_DELAY_MS after the last request.
    void save_later();
    // A write is owed: delayed, or retried after a failure.
    bool save_pending() const { return owed_; }
    // Writes what is owed now (quit, the session ending); nothing when
    // nothing is owed. A refusal by the system is tried again a few times,
    // FLUSH_PAUSE_MS apart. Returns the error text of a failed write, which
    // the caller shows; no retry is scheduled after it.
    std::optional<std::string> flush();
    // Timers are not used any more (the program is shutting down): later
    // saves are written at once.
    void stop_timers();
    const std::optional<std::string>& problem() const { return problem_; }

private:
    friend struct SettingsTestAccess;  // tests set up documents as files would hold them

    void rebuild_snapshots();
    void changed(unsigned heard_by, bool presets);
    void save_as(SaveTiming timing);
    enum class Written { yes, not_yet, not_until_changed };
    Written write();
    void schedule(int milliseconds);
    void cancel_timer();
    void set_problem(std::optional<std::string> problem);

    Json document_;
    DocumentStorePort* file_;
    TimerPort* timers_;
    std::uint64_t revision_ = 0;
    std::uint64_t presets_revision_ = 0;
    OverlayStyle overlay_;
    HighlightStyle highlight_;
    InputConfig input_;
    std::vector<ChangeListener> change_listeners_;
    std::vector<ProblemListener> problem_listeners_;
    bool owed_ = false;
    std::optional<TimerId> timer_;
    int retry_ms_ = FIRST_RETRY_MS;
    std::optional<std::string> problem_;
};

// The sentence for a failed save of the file at `location`.
std::string save_problem_sentence(const std::string& location, const std::exception& error);

}  // namespace tessiva
