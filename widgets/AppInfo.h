#pragma once

// Names and versions the program shows and the platform's metadata carries.
namespace zv::appinfo {

inline constexpr const char* kTitle = "Zelvador Database";
inline constexpr const char* kFileVersion = "1.4.43.85";
inline constexpr const char* kProductVersion = "1.4";
inline constexpr const char* kDesktopFileName = "zelvador";
inline constexpr const char* kIconPath = ":/icons/zelvador.png";

} // namespace zv::appinfo
