#pragma once
// The names the main window's views are shown by.

namespace tessiva::view_names {

inline constexpr const char* home = "home";
inline constexpr const char* spacing = "spacing";
inline constexpr const char* settings = "settings";
inline constexpr const char* windows = "windows";
inline constexpr const char* guide = "guide";
inline constexpr const char* licence = "licence";

}  // namespace tessiva::view_names
