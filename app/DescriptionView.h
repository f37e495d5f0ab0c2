#pragma once

#include <string_view>

class QTextEdit;

namespace zv {
class ZVData;
}

// The description view given a description of any size and shape: the whole of any real one; of
// a larger one its beginning and a line saying that the rest is not shown, so that showing a
// title never holds the window for long. goesOn says that description is only the beginning.
void fillDescriptionView(QTextEdit& view, std::string_view description, bool goesOn = false);

// The view filled with the title's description, read from its file only as far as it can be shown.
void fillDescriptionView(QTextEdit& view, const zv::ZVData& title);
