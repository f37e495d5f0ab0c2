// The window's command line, run as a user runs it: help and version need no display.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace {

// The status stays -1, with both texts empty, unless the program ended by itself in time; a crash
// or a hang therefore never matches an expected 0 or 1.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// No display of any kind: a program that wanted one would fail to start.
QProcessEnvironment withoutDisplay() {
    // Keeps the rest of the environment, which the program may need to find its libraries.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: set to "offscreen", it would let a program that wants a display
    // start all the same.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

ProgramRun zelvador(const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.start(QStringLiteral(ZV_BIN_DIR "/zelvador"), args);
    ProgramRun run;
    // Waits at most a minute. The wait also fails when the program could not be started, and a
    // program still running is killed when the QProcess is destroyed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Help and version win over what stands beside them: with "-platform xcb" and no display, or with
// a catalogue file named, the version line is still the only output.
TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithoutADisplay) {
    const std::string version = "zelvador 1.4.43.85\n";
    const struct {
        const char* label;
        QStringList args;
        std::string out;
    } rows[] = {
        {"--version", {"--version"}, version},
        {"-v", {"-v"}, version},
        {"a Qt option beside", {"-platform", "xcb", "--version"}, version},
        {"a file beside", {"some.zdb", "--version"}, version},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const ProgramRun run = zelvador(row.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, "");
    }
    for (const QString help : {"--help", "-h"}) {
        SCOPED_TRACE(help.toStdString());
        const ProgramRun run = zelvador({help});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("zelvador [options] [FILE]"), std::string::npos) << run.out;
        for (const char* named : {"--version", "zelvador.zdb", "-platform"})
            EXPECT_NE(run.out.find(named), std::string::npos) << named;
    }
}

// Told before any display is looked for: the runs have none.
TEST(CommandLine, AWrongCommandLineIsToldOnStandardErrorWithStatusOneWithoutADisplay) {
    const struct {
        const char* label;
        QStringList args;
        std::string err;
    } rows[] = {
        {"unknown option", {"--frobnicate"}, "zelvador: Unknown option 'frobnicate'.\n"},
        {"unknown single-dash option", {"-bogus"}, "zelvador: Unknown option 'bogus'.\n"},
        {"two files", {"a.zdb", "b.zdb"}, "zelvador: one catalogue at a time, not 2\n"},
        {"Qt's options and their values passed over",
         {"-platform", "offscreen", "--style", "fusion", "-stylesheet=x.qss", "-reverse", "a.zdb", "b.zdb"},
         "zelvador: one catalogue at a time, not 2\n"},
        {"after a Qt option", {"-style", "fusion", "--bogus"}, "zelvador: Unknown option 'bogus'.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const ProgramRun run = zelvador(row.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err + "Try 'zelvador --help'.\n");
    }
}

} // namespace
