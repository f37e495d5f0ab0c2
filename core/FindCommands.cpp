// Search > Find title... and Find in description...
#include "BrowsingState.h"
#include "Commands.h"
#include "Prompts.h"

namespace zv {

void FindCommand::run() {
    Prompts& prompts = context.prompts;
    const std::optional<QString> text = prompts.askFindText(context.browsing.searchText());
    if (!text) {
        // Find in description has always cleared the status on Cancel; Find title leaves it.
        if (field == SearchField::Description)
            prompts.showStatus(QStringLiteral(" "), false);
        return;
    }
    context.browsing.setSearchText(*text);
    prompts.showStatus(QStringLiteral("Searching for \"") + *text + QStringLiteral("\"..."), true);
    search(*text);
    prompts.showStatus(QStringLiteral(" "), false);
}

void FindCommand::search(const QString& text) {
    if (context.browsing.narrow(field, text))
        return;
    const QString notFound = field == SearchField::Name ? QStringLiteral("Search string not found.")
                                                        : QStringLiteral("Searchstring not found.");
    context.prompts.showMessage(
        {notFound, QStringLiteral("Search Result"), Icon::None, {Button::Ok, Button::Cancel}});
}

} // namespace zv
