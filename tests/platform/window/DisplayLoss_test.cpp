// The SDL backend's window on a private X server that ends under it: the process must end at
// once, without the exit-time teardown that would wait on the dead connection.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/window/SdlWindowBackend.h"

extern char** environ;

namespace platform::window {
namespace {

using Clock = std::chrono::steady_clock;

// One line from fd within timeoutMs, without its newline; empty when none came.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        pollfd wait{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (poll(&wait, 1, int(left.count()) + 1) <= 0)
            continue;
        char c;
        if (read(fd, &c, 1) != 1)
            return std::string();
        if (c == '\n')
            return line;
        line += c;
    }
    return std::string();
}

// Whether pid ended within timeoutMs; its status in status.
bool EndsWithin(pid_t pid, int timeoutMs, int& status) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        usleep(5000);
    } while (Clock::now() < end);
    return false;
}

void EndProcess(pid_t pid) {
    int status;
    kill(pid, SIGTERM);
    if (!EndsWithin(pid, 3000, status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

// Xvfb on a display number it picks free itself (-displayfd).
class XServer {
public:
    ~XServer() { Stop(); }

    // False with errno ENOENT when Xvfb is not installed; otherwise false when it did not start.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string fd = std::to_string(fds[1]);
        const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                              nullptr};
        const int failed = posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(args), environ);
        close(fds[1]);
        if (failed != 0) {
            m_pid = -1;
            close(fds[0]);
            errno = failed;
            return false;
        }
        m_display = ReadLine(fds[0], 10000);
        close(fds[0]);
        errno = 0;
        return !m_display.empty();
    }

    void Stop() {
        if (m_pid > 0)
            EndProcess(m_pid);
        m_pid = -1;
    }

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

int g_exitMarkFd = -1;

void MarkExitHandlersRun() {
    [[maybe_unused]] ssize_t written = write(g_exitMarkFd, "exit handlers\n", 14);
}

// The child: a window on the display, its owner torn down at exit as the program's is; polls
// as the run loop does. Says "ready" on readyFd once the window is up.
[[noreturn]] void RunWindow(const std::string& display, int readyFd, int exitMarkFd) {
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    g_exitMarkFd = exitMarkFd;
    atexit(&MarkExitHandlersRun);
    static SdlBackend backend;
    WindowDesc desc;
    desc.width = 64;
    desc.height = 48;
    if (!backend.Create(desc))
        _exit(2);
    [[maybe_unused]] ssize_t written = write(readyFd, "ready\n", 6);
    // Bounded: a child the loss did not end leaves by itself.
    for (int i = 0; i < 4000; ++i) {
        Message message;
        while (backend.PollMessage(message)) {
        }
        usleep(5000);
    }
    _exit(3);
}

TEST(DisplayLoss, ProgramEndsWhenXServerEnds) {
    XServer server;
    if (!server.Start()) {
        if (errno == ENOENT)
            GTEST_SKIP() << "Xvfb is not installed";
        FAIL() << "Xvfb did not start";
    }
    int ready[2];
    int exitMark[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(exitMark), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(exitMark[0]);
        RunWindow(server.Display(), ready[1], exitMark[1]);
    }
    close(ready[1]);
    close(exitMark[1]);
    const std::string said = ReadLine(ready[0], 10000);
    close(ready[0]);
    if (said != "ready") {
        EndProcess(child);
        close(exitMark[0]);
        FAIL() << "the window did not open on display :" << server.Display();
    }

    server.Stop();
    int status = 0;
    const bool ended = EndsWithin(child, 5000, status);
    if (!ended)
        EndProcess(child);
    fcntl(exitMark[0], F_SETFL, O_NONBLOCK);
    char mark[32];
    const ssize_t marked = read(exitMark[0], mark, sizeof mark);
    close(exitMark[0]);
    ASSERT_TRUE(ended) << "still running 5 s after its X server ended";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_LE(marked, 0) << "the exit-time teardown ran on the dead connection";
}

}  // namespace
}  // namespace platform::window
