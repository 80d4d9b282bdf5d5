// The guide: three first steps and the cards that explain the whole
// utility, with the keys the user chose filled in.
#include "ui/views/guide_view.h"

#include <string>
#include <utility>
#include <vector>

#include "core/gestures/key_names.h"
#include "core/gestures/placement_keys.h"
#include "core/settings/settings_document.h"
#include "shell/management/shell.h"
#include "ui/views/rows.h"
#include "ui/views/view_names.h"

namespace tessiva {

namespace {

// Both members point at string literals, which live as long as the program, so a card owns nothing
// and can sit in a constant table. The text is final at compile time: whatever depends on the
// settings, such as the name of a chosen key, has to be put together in GuideView::build instead.
struct Card {
    const char* title;
    const char* text;
};

// Shown in this order between the three steps and the span section; the loop in build takes the
// size from the array, so a new entry needs no other change. The compiler joins the pieces of a
// text without adding anything, so every piece but the last ends in a space: "rename, " and
// "delete" would otherwise run together as "rename,delete".
constexpr Card kCards[] = {
    {"Presets and your windows",
     "Home keeps nine stable numbered slots. Click an empty slot to create a four-zone preset. Duplicate, rename, "
     "delete or edit the selected preset. Saving changes future targets; ordinary windows stay where they are. "
     "Active Keep rules follow explicit preset switches. Several windows may share a zone without evicting one "
     "another."},
    {"Place once or remember a program",
     "Windows & rules shows eligible visible windows beside your layout. Select a window and click its "
     "destination, or focus the map and use arrow keys. Place window changes it once. Remember for this program "
     "saves its opening destination; Keep in zone is an additional opt-in. Multiple windows of one program share "
     "its destination. Rules use the executable location; reinstalling or moving a program can require a new "
     "rule."},
    {"A priority ladder for sticky zones",
     "Remembered programs run from highest to lowest priority. Only enabled, running Keep rules compete for "
     "sticky slots. If there are fewer zones than programs, lower-priority windows stay open and free to move. Up "
     "and Down change priority. Disable or Remove stops enforcement without moving windows. Reapply explicitly "
     "places currently open matching windows and resumes released Keep rules."},
    {"Automatic new-window placement",
     "Enabled by default in Settings. Remembered rules take precedence; unassigned new windows prefer empty or "
     "least-covered space, including windows positioned manually. Other programs avoid active sticky "
     "destinations when space is available. When zones are filled, the selected overflow destination is used "
     "without closing or minimizing anything. Existing windows are left alone at startup. Dialogs, menus, "
     "full-screen and minimized windows are excluded."},
    {"Keep without fighting you",
     "Keep corrects unwanted program movements. Deliberate manual dragging or resizing releases that instance "
     "until Reapply; its saved opening rule remains. Restore original positions also releases Keep. Pause and the "
     "editor suspend automatic placement and correction. Changes made while suspended are respected. Repeated "
     "refusal stops correction only for that window, with a status in Windows & rules."},
    {"Edit by grabbing the zone",
     "Edit preset opens the selected display. Drag inside a zone to move it; grab any edge or corner to resize "
     "it. Move the control panels using their drag grips when they cover an edge. Nearby edges align "
     "magnetically with guides. Hold Alt to bypass snapping. Arrows move one pixel; Shift + arrows resize; Tab "
     "selects another zone. Exact percentage fields remain available. Save keeps the geometry; Escape cancels."},
    {"Desktop space and gaps",
     "Spacing beside Edit preset gives each side its own outer margin and sets the minimum gap. The taskbar's "
     "reserved area is respected. Saving spacing leaves already placed windows unchanged. Place a window again to "
     "use the new settings."},
    {"Resize without losing the gap",
     "Gap protection applies when you resize windows placed using the same preset geometry. It stops at a "
     "neighbor by default; shared resizing is optional. Dragging a window away releases it. Windows stacked in "
     "the same zone remain independent. Fixed-size, custom-frame or elevated apps may refuse control."},
    {"Expand and restore explicitly",
     "Expand placed windows removes the margins and/or gaps chosen when each window was placed. Restore spacing "
     "returns those windows to that saved arrangement. Ctrl + Alt + Space performs the same action. Restore "
     "original positions returns windows to where they were before their first successful placement this "
     "session."},
    {"Make it yours",
     "Settings changes the one- or two-key drag activation, the preset modifier, overlay colours and opacity, "
     "editor magnetic tolerance and active-window highlight. Default zones use a subtly rounded thin yellow "
     "outline, 20% white inside and 50% black outside. Each settings section has its own Reset defaults; layouts "
     "and program rules are preserved. Zone overlay and Active window highlight each have their own Corner "
     "rounding control; 0 gives square corners. The highlight defaults to a one-pixel border with glow off. "
     "Preset preview requires the modifier plus a number; the modifier alone shows nothing."},
    {"Pause and keep running",
     "Pause stops overlays, highlighting and resize management. Windows moved while paused stay independent "
     "after resuming. Ctrl + Alt + P pauses or resumes; Ctrl + Alt + E opens the editor. Closing the window keeps "
     "the tray utility running. Quit stops it. A second launch opens the existing instance."},
    {"Displays and local data",
     "Spacing chooses the display used by the editor. Drags and preset previews use the display beneath the "
     "pointer. Display changes pause management. Settings, preset geometry and remembered program paths stay in "
     "LocalAppData/Velkorin/Tessiva. Placed-window history and temporary editor screenshots remain in memory "
     "only. The installed utility has no accounts, telemetry or network requests."},
    {"Leave a program alone",
     "In Windows & rules, Never place this program automatically keeps that program's new windows where they "
     "open, and Keep no longer holds them; you can still drop them into a zone by hand. Remove puts the program "
     "back under automatic placement."},
    {"Fixed-size windows",
     "A window that cannot be resized keeps its size: it is centred in its zone, or set at the zone's top left "
     "when it is larger."},
    {"While the window is hidden",
     "Preset switches, empty slots, pause and expand show a passing card on the display beneath the pointer; "
     "Settings can turn it off. The tray's tooltip shows a pause, and its menu switches presets."},
    {"Presets in files",
     "Export preset saves the selected preset to a file of its own. Import preset adds one from such a file to "
     "the first empty slot, checked like every preset."},
};

}  // namespace

// Keeps only a reference, so the context has to outlive the view. Nothing is read from it before
// build, so keys changed between the two are shown as they are at build time.
GuideView::GuideView(ViewContext& context) : context_(context) {}

// Fills the body from top to bottom in the order of the add calls. A text takes two steps:
// rows.label makes the control inside a container, and add on that same container's column gives
// it its place. The view keeps no pointer to what it builds, so it has nothing to reset when it is
// built again or when a throw leaves the page half done. For the same reason a changed key name
// shows only after another build.
void GuideView::build(Container& body) {
    FamilyControls& c = context_.controls;
    Rows& rows = context_.rows;
    const InputConfig& keys = context_.shell.settings().input();
    const std::string activation = binding_name(keys.activation);
    const std::string preset_key = key_name(keys.preset_modifier);

    body.column.add(rows.label(body, "Tessiva Guide", "title"), Align::fill);
    Container steps = rows.section(body, "Start in three steps");
    // Strings, not the plain literals of kCards, since key names are joined in at run time: with a
    // binding named Shift the first text begins "Grab its title bar, then hold Shift." The dash in
    // step 3 is written as UTF-8 bytes, and its literal is closed before the 9 because a hex
    // escape takes in every hex digit that follows: \x939 would be one escape, too large for a
    // char.
    const std::pair<std::string, std::string> step_texts[] = {
        {"1 \xC2\xB7 Drag a window",
         "Grab its title bar, then hold " + activation + ". You can also hold the key before grabbing the window."},
        {"2 \xC2\xB7 Drop into a zone",
         "The target beneath the pointer lights up. Release the mouse to fit that one window. Release the "
         "activation key, or drop outside a zone, to keep ordinary movement."},
        {"3 \xC2\xB7 Switch your preset",
         "Hold " + preset_key +
             " and press 1\xE2\x80\x93" "9. A brief preview shows the new targets. Only active Keep rules follow "
             "the new layout."},
    };
    bool first = true;
    for (const auto& [title, text] : step_texts) {
        // The spacing groups each pair: 10 goes with the first title and 12 with the later ones,
        // but only 2 with the text under each, so a text stays close to its own title.
        steps.column.add(rows.label(steps, title, "body"), Align::fill, first ? c._px(10) : c._px(12));
        steps.column.add(rows.label(steps, text, "label", true, c._px(520)), Align::fill, c._px(2));
        first = false;
    }
    for (const auto& card : kCards) {
        Container section = rows.section(body, card.title);
        section.column.add(rows.label(section, card.text, "label", false, c._px(520)), Align::fill, c._px(8));
    }
    // Kept out of kCards because the text names two chosen keys. The span key is mentioned twice,
    // for starting the span and for letting go of it, so it is looked up once and both mentions
    // agree.
    const std::string span_key = key_name(keys.span_key);
    Container span = rows.section(body, "Span several zones");
    span.column.add(rows.label(span,
                               "While dragging with " + activation + ", hold " + span_key +
                                   " over the first zone, then move to the last. Every zone inside the rectangle "
                                   "from one to the other lights up, and the window fills them as one: the outer "
                                   "gap stays, the gaps between them are covered. Let go of " + span_key +
                                   " before the mouse to drop into one zone.",
                               "label", false, c._px(520)),
                    Align::fill, c._px(8));
    // The placement shortcuts are asked for one by one, by setting id, while the keys above come
    // from the input() group of the same store; they are also named by a function of their own,
    // hot_key_name.
    const SettingsStore& store = context_.shell.settings();
    Container keyboard = rows.section(body, "Place from the keyboard");
    // Built whether or not keyboard placement is on, since the text itself says how to switch it
    // on. The first name is followed by "+ 1-9" because the digit picks the zone: a name of Ctrl +
    // Win would read "Ctrl + Win + 1-9". The next and previous shortcuts are shown whole, without
    // a digit.
    keyboard.column.add(
        rows.label(keyboard,
                   "Switch on Keyboard placement in Settings. Then " + hot_key_name(store.keys(Setting::zone_keys)) +
                       " + 1\xE2\x80\x93" "9 moves the active window into that zone of the selected preset on the "
                       "display it is on, and " + hot_key_name(store.keys(Setting::next_zone_keys)) + " or " +
                       hot_key_name(store.keys(Setting::previous_zone_keys)) +
                       " moves it to the next or previous zone, left to right and top to bottom, wrapping around. A "
                       "window in no zone goes to the zone nearest its centre. The move is a drop, with the same gap "
                       "and the same refusals. It is off by default: while it is on, these keys no longer reach other "
                       "apps. The default keys avoid Win + arrows and Ctrl + Alt + arrows, which Windows and some "
                       "display drivers use. Settings can change each of them.",
                   "label", false, c._px(520)),
        Align::fill, c._px(8));
    Container last = rows.section(body, "Complete \xC2\xB7 maintained");
    // The conversion gives the first + a std::string to work with, as a literal cannot be added to
    // another character pointer. The home page shows the same VERSION under its title, so the two
    // agree.
    last.column.add(rows.label(last,
                               "Version " + std::string(VERSION) +
                                   " supports Windows 10/11 x64. Automated geometry and native Windows checks cover "
                                   "the core workflows. Particular apps, elevated windows and physical multi-display "
                                   "setups can behave differently.",
                               "label", false, c._px(520)),
                    Align::fill, c._px(8));
    // The handler captures this and reaches the host through context_ only when clicked, so the
    // view has to exist for as long as the button can be pressed. The button goes straight into
    // the body's column, below the last section, and is aligned left where the labels fill the
    // width.
    body.column.add(c._button(body, "Licence", [this] { context_.host.show_view(view_names::licence); }, true), Align::left,
                    c._px(16));
}

}  // namespace tessiva
