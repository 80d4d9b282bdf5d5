/*
 * Turns numeric key codes into display text, first by arithmetic on contiguous ranges, then by a
 * lookup table and finally by a numbered fallback, so an unlisted code still gets a label;
 * binding_name applies this to a list in its given order.
 */
#include "core/gestures/key_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace tessiva {
namespace {

// The array size has to match the rows: a spare slot would be filled with {0, ""}, and code 0
// would then get an empty name instead of "Key 0".
constexpr std::array<std::pair<int, std::string_view>, 43> named_keys{{
    {8, "Backspace"},     {9, "Tab"},          {13, "Enter"},       {19, "Pause"},
    {20, "Caps Lock"},    {27, "Esc"},         {32, "Space"},       {33, "Page Up"},
    {34, "Page Down"},    {35, "End"},         {36, "Home"},        {37, "Left"},
    {38, "Up"},           {39, "Right"},       {40, "Down"},        {44, "Print Screen"},
    {45, "Insert"},       {46, "Delete"},      {16, "Shift"},       {17, "Ctrl"},
    {18, "Alt"},          {160, "Left Shift"}, {161, "Right Shift"}, {162, "Left Ctrl"},
    {163, "Right Ctrl"},  {164, "Left Alt"},   {165, "Right Alt"},  {91, "Left Win"},
    {92, "Right Win"},    {93, "Menu"},        {144, "Num Lock"},   {145, "Scroll Lock"},
    {186, ";"},           {187, "="},          {188, ","},          {189, "-"},
    {190, "."},           {191, "/"},          {192, "`"},          {219, "["},
    {220, "\\"},          {221, "]"},          {222, "'"},
}};

}  // namespace

std::string key_name(int code) {
    // The ranges come first; the single codes never overlap them.
    if (code >= 48 && code <= 90) return std::string(1, static_cast<char>(code));
    // Subtracting 111 makes 112 read F1 and 135 read F24.
    if (code >= 112 && code <= 135) return "F" + std::to_string(code - 111);
    if (code >= 96 && code <= 105) return "Numpad " + std::to_string(code - 96);
    for (const auto& [key, name] : named_keys) {
        if (key == code) return std::string(name);
    }
    return "Key " + std::to_string(code);
}

std::string binding_name(const std::vector<int>& codes) {
    std::string out;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Skipping index 0 puts the separator between names only; an empty list gives an empty
        // string.
        if (i) out += " + ";
        out += key_name(codes[i]);
    }
    return out;
}

}  // namespace tessiva
