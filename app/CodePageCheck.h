#pragma once

namespace zv {

// Whether the code page that ZELVADOR_CODEPAGE names can be used; when not, the standard error
// box says why, naming the setting, and the program must not start: its texts would be shown
// wrong.
bool codePageUsable();

} // namespace zv
