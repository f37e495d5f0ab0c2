/*
 * Turns a code page setting that cannot be used into an error box and a false result.
 */
#include "CodePageCheck.h"

#include "ZelvadorApplication.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"

namespace zv {

bool codePageUsable() {
    const QString& problem = codepage::settingProblem();
    if (problem.isEmpty())
        return true;
    showException(ZVError(problem));
    return false;
}

} // namespace zv
