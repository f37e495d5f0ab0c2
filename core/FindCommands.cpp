// Search > Find title... and Find in description...
#include "BrowsingState.h"
#include "Commands.h"
#include "Prompts.h"
#include <QCoreApplication>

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
    prompts.showStatus(QCoreApplication::translate("FindCommands", "Searching for \"") + *text +
                           QCoreApplication::translate("FindCommands", "\"..."),
                       true);
    search(*text);
    prompts.showStatus(QStringLiteral(" "), false);
}

void FindCommand::search(const QString& text) {
    if (context.browsing.narrow(field, text))
        return;
    const QString notFound = field == SearchField::Name
                                 ? QCoreApplication::translate("FindCommands", "Search string not found.")
                                 : QCoreApplication::translate("FindCommands", "Searchstring not found.");
    context.prompts.showMessage({notFound,
                                 QCoreApplication::translate("FindCommands", "Search Result"),
                                 Icon::None,
                                 {Button::Ok, Button::Cancel}});
}

} // namespace zv
