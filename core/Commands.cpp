#include "Commands.h"

namespace zv {

CommandContext::CommandContext(CatalogueDocument& document, BrowsingState& browsing, Prompts& prompts)
    : document(document), browsing(browsing), prompts(prompts) {}

Commands::Commands(CatalogueDocument& document, BrowsingState& browsing, Prompts& prompts)
    : context(document, browsing, prompts) {}

} // namespace zv
