#include "CategoryText.h"

#include "catalogue/Category.h"

#include <QCoreApplication>

namespace zv {

QString CategoryText(std::uint8_t category) {
    switch (category) {
    case kCategoryApplication:
        return QCoreApplication::translate("Category", "Application");
    case kCategoryGame:
        return QCoreApplication::translate("Category", "Game");
    case kCategoryVarious:
        return QCoreApplication::translate("Category", "Various");
    default:
        return QCoreApplication::translate("Category", "Unknown");
    }
}

} // namespace zv
