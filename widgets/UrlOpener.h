#pragma once

#include <QUrl>
#include <functional>

namespace zv {

using UrlOpener = std::function<void(const QUrl&)>;

// Hands the address to the desktop (QDesktopServices) or to the installed opener; the
// result is not examined.
void openUrl(const QUrl& url);

// Tests install an opener that records the address instead of starting a browser; an empty
// opener restores the desktop. Returns the opener installed before.
UrlOpener setUrlOpener(UrlOpener opener);

} // namespace zv
