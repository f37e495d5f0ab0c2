#include "TextSource.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <cstring>

namespace zv {

void TextSource::readUnchecked(std::uint64_t offset, char* into, std::size_t size) const {
    if (file) {
        file->readAtUnchecked(offset, into, size);
        return;
    }
    // The reader placed every text inside what it kept; anything else is a fault of ours.
    if (offset > filled || size > filled - offset)
        throw ZVError(QCoreApplication::translate(
                          "Catalogue", "A text of %1 bytes at byte %2 lies outside the %3 bytes read")
                          .arg(size)
                          .arg(offset)
                          .arg(filled));
    std::memcpy(into, bytes.data() + offset, size);
}

} // namespace zv
