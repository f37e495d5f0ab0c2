#pragma once

#include <string_view>

class QTextEdit;

// The description view given a description of any size and shape: the whole of any real one; of
// a larger one its beginning and a line saying that the rest is not shown, so that showing a
// title never holds the window for long.
void fillDescriptionView(QTextEdit& view, std::string_view description);
