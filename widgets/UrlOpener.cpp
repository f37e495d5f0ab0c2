/*
 * Sends an address to the opener held in a function-local static, or to the desktop when none is
 * set; setUrlOpener swaps that static.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

namespace zv {

namespace {

UrlOpener& installedOpener() {
    static UrlOpener opener;
    return opener;
}

} // namespace

void openUrl(const QUrl& url) {
    if (installedOpener()) {
        installedOpener()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

UrlOpener setUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(installedOpener());
    installedOpener() = std::move(opener);
    return previous;
}

} // namespace zv
