// Built into a copy of zvtool for the tests only: the steps of the in-place road named by
// ZV_TEST_IN_PLACE_FAULTS fail, so that a save's failure and its restore are seen end to end.
#include "unit/support/FailingInPlaceFile.h"

#include <QByteArray>
#include <cstdlib>

namespace {

const bool installed = [] {
    const char* faults = std::getenv("ZV_TEST_IN_PLACE_FAULTS");
    if (faults)
        zvtest::failInPlaceSteps(zvtest::parseInPlaceFaults(QString::fromUtf8(faults)));
    return faults != nullptr;
}();

} // namespace
