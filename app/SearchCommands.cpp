// The Search menu: the listed titles narrowed to those whose name or description holds a text.
#include "core/BrowsingState.h"
#include "core/Commands.h"
#include "zelvador1.h"

#include <QCheckBox>

void TForm1::Findtitle1Click() {
    commands->findTitle.run();
}

void TForm1::Findindescription1Click() {
    commands->findInDescription.run();
}

void TForm1::SearchTitles(const QString& text) {
    commands->findTitle.search(text);
}

void TForm1::CheckSearchClick() {
    if (CheckSearch->isChecked())
        return;
    browsing->endSearchResult();
}
