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

std::string readBackJson(const std::string& json, const char* expression) {
    static const char* const kReadBack =
        "import json, sys\n"
        "try:\n"
        "    d = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
        "except ValueError as error:\n"
        "    print('not JSON:', error)\n"
        "    sys.exit(0)\n"
        "print(json.dumps(eval(sys.argv[1]), separators=(',', ':')), end='')\n";
    QProcess python;
    python.start(QStringLiteral(ZV_PYTHON3),
                 {QStringLiteral("-c"), QString::fromLatin1(kReadBack), QString::fromLatin1(expression)});
    python.write(json.data(), qint64(json.size()));
    python.closeWriteChannel();
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        return "not JSON: python3 did not run: " + python.errorString().toStdString() +
               python.readAllStandardError().toStdString();
    return python.readAllStandardOutput().toStdString();
}

} // namespace zvtest
