#pragma once

class QWidget;

// At start-up: names each backup that a save written in place left when it did not finish
// (the program was killed, the machine went down), so that the user can get the old file back.
void showLeftBackups(QWidget* parent);
