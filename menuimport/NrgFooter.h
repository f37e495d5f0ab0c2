#pragma once

#include <QString>

namespace zv {

enum class NrgFooter { None, Sound, Damaged };

// Whether the file ends in an NRG footer, and whether libcdio may be given it: libcdio's NRG
// parser trusts the footer's offsets, chunk lengths and track counts, so every one of them is
// checked here first, from our own read of the file's tail.
NrgFooter ReadNrgFooter(const QString& path);

} // namespace zv
