// The SDL backend's window on a private X server that ends under it: the process must end at
// once, without the exit-time teardown that would wait on the dead connection.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/window/SdlWindowBackend.h"

extern char** environ;

namespace platform::window {
namespace {

// What one write to fd said within timeoutMs, without its newline; empty when nothing came.
std::string ReadWord(int fd, int timeoutMs) {
    pollfd wait{fd, POLLIN, 0};
    char text[32] = {};
    if (poll(&wait, 1, timeoutMs) <= 0 || read(fd, text, sizeof text - 1) <= 0)
        return std::string();
    return std::string(text, strcspn(text, "\n"));
}

// Whether pid ended within timeoutMs (then its status is in status); a pid that did not is killed.
bool EndsWithin(pid_t pid, int timeoutMs, int& status) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        usleep(5000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

int g_exitMarkFd = -1;

// The child: a window on the display, its owner torn down at exit as the program's is; polls
// as the run loop does. Says "ready" on readyFd once the window is up.
[[noreturn]] void RunWindow(const std::string& display, int readyFd) {
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    atexit([] { [[maybe_unused]] ssize_t n = write(g_exitMarkFd, "exit handlers\n", 14); });
    static SdlBackend backend;
    if (!backend.Create({.width = 64, .height = 48}))
        _exit(2);
    [[maybe_unused]] ssize_t written = write(readyFd, "ready\n", 6);
    // Bounded: a child the loss did not end leaves by itself.
    for (int i = 0; i < 4000; ++i) {
        for (Message message; backend.PollMessage(message);) {
        }
        usleep(5000);
    }
    _exit(3);
}

TEST(DisplayLoss, ProgramEndsWhenXServerEnds) {
    // Xvfb on a display number it picks free itself and writes to the pipe.
    int displayPipe[2], ready[2], exitMark[2];
    ASSERT_EQ(pipe(displayPipe) | pipe(ready) | pipe(exitMark), 0);
    const std::string fd = std::to_string(displayPipe[1]);
    const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp", nullptr};
    pid_t server = -1;
    if (posix_spawnp(&server, "Xvfb", nullptr, nullptr, const_cast<char**>(args), environ) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    const std::string display = ReadWord(displayPipe[0], 10000);
    int status = 0;
    if (display.empty()) {
        EndsWithin(server, 0, status);
        FAIL() << "Xvfb did not start";
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        g_exitMarkFd = exitMark[1];
        RunWindow(display, ready[1]);
    }
    close(exitMark[1]);
    const bool opened = ReadWord(ready[0], 10000) == "ready";
    kill(server, SIGTERM);
    EXPECT_TRUE(EndsWithin(server, 3000, status));
    if (!opened) {
        EndsWithin(child, 0, status);
        FAIL() << "the window did not open on display :" << display;
    }
    ASSERT_TRUE(EndsWithin(child, 5000, status)) << "still running 5 s after its X server ended";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadWord(exitMark[0], 0), "") << "the exit-time teardown ran on the dead connection";
}

}  // namespace
}  // namespace platform::window
