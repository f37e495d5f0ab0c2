#pragma once

#include "zelvador/Version.h"

// Names and versions the program shows and the platform's metadata carries.
namespace zv::appinfo {

inline constexpr const char* kTitle = "Zelvador Database";
// With the title, the name under which the user's settings are kept.
inline constexpr const char* kOrganisation = "Zelvador";
inline constexpr const char* kFileVersion = ZV_VERSION;
inline constexpr const char* kProductVersion = ZV_PRODUCT_VERSION;
inline constexpr const char* kDesktopFileName = "zelvador";
inline constexpr const char* kIconPath = ":/icons/zelvador.png";

} // namespace zv::appinfo
