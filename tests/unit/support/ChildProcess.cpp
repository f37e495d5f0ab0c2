#include "ChildProcess.h"

#include <cstdio>
#include <exception>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zvtest {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool giveUpRoot() {
    if (::geteuid() != 0)
        return true;
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0 &&
           ::geteuid() == kNobody;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0)
            return;
        done += std::size_t(written);
    }
}

[[noreturn]] void runChild(int fd, const std::function<std::string()>& work) {
    if (!giveUpRoot()) {
        writeAll(fd, "could not give up root");
        ::_exit(3);
    }
    int status = 0;
    std::string output;
    try {
        output = work();
    } catch (const std::exception& error) {
        output = std::string("exception: ") + error.what();
        status = 1;
    }
    writeAll(fd, output);
    ::close(fd);
    // No destructors: the parent's temporary folders are the parent's to remove.
    ::_exit(status);
}

} // namespace

ChildResult runAsUser(const std::function<std::string()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(pipeEnds[0]);
        runChild(pipeEnds[1], work);
    }
    ::close(pipeEnds[1]);
    // The status stays -1 if waiting for the child fails.
    ChildResult result;
    char buffer[4096];
    ssize_t got = 0;
    // Reads to the end of the pipe before waiting; a child with more output than the pipe holds
    // would otherwise block while the parent waits for it.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, std::size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return result;
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitStatus = 128 + WTERMSIG(status);
    return result;
}

void handToUser(const QString& path) {
    // A file left to root makes the test that needed this fail on its own; the reason is told here.
    if (::geteuid() == 0 && ::chown(path.toLocal8Bit().constData(), kNobody, kNoGroup) != 0)
        std::perror("chown");
}

} // namespace zvtest
