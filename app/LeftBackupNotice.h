#pragma once

class QWidget;

// At start-up: names each backup that a save written in place left when it did not finish
// (the program was killed, the machine went down) and offers to put it back over its file, to
// remove it, or to leave it for later.
void showLeftBackups(QWidget* parent);
