/*
 * Starts the built zvtool, waits for it and collects its exit status and both outputs; a failed
 * start, a timeout or a crash gives an explanation in err in place of the program's own output.
 */
#include "Zvtool.h"

#include <QProcess>

namespace zvtest {

ToolRun zvtool(const QStringList& args, const QProcessEnvironment& environment, int waitMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZV_BIN_DIR "/zvtool"), args);
    process.closeWriteChannel();
    ToolRun run;
    if (!process.waitForFinished(waitMs) || process.exitStatus() != QProcess::NormalExit) {
        run.err = "zvtool did not run: " + process.errorString().toStdString();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

} // namespace zvtest
