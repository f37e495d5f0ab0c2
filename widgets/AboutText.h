#pragma once

#include "zelvador/Version.h"

#include <QtGlobal>

// What the About box says about the program and where to get it; kept here so that a new
// address or contact changes one place only. The sentences are translated where they are shown.
namespace zv::about {

inline constexpr const char* kVersionNumber = ZV_RELEASE_VERSION;
inline constexpr const char* kVersionText = QT_TRANSLATE_NOOP("TMyAbout", "Version %1");
inline constexpr const char* kCredit =
    QT_TRANSLATE_NOOP("TMyAbout", "Written for the Zelvador CD collectors");
inline constexpr const char* kContactAddress = "catalogue@zelvador.example";
inline constexpr const char* kContactSentence =
    QT_TRANSLATE_NOOP("TMyAbout", "Questions and suggestions are welcome by email at");
inline constexpr const char* kDownloadIntro =
    QT_TRANSLATE_NOOP("TMyAbout", "The latest version can always be downloaded from");
inline constexpr const char* kDownloadPage = "https://zelvador.example/database/";

} // namespace zv::about
