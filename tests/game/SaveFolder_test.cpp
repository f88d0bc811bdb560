// The program started as a player starts it, in the built sample data, on a save folder of its own:
// one game at a time on a save folder, a signal from a closed terminal, and a home folder where no
// save folder can be made.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/FileContents.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Still running when the wait ran out.
constexpr int kRunning = -1000;

// A first start up to the main menu (the splash clicked, the first look, the name "Ann"), at four
// times the speed, each step once its page takes input (waited for up to 100 s, for a slow or
// busy machine); `then`: the lines after the splash.
std::string FirstStart(const std::string& then) {
    return "speed 4\n"
           "at 0 when ScreenStartup/Splash shown within 400000\n"
           "after 1000 mouse 400 590 left down\nafter 1100 mouse 400 590 left up\n" +
           then +
           "after 1200 when MenuScreen/compositionBasicLook/effect0 shown within 400000\n"
           "after 300 mouse 140 180 left down\nafter 400 mouse 140 180 left up\n"
           "after 500 when MenuScreen/compositionBasicLook/DoneButton shown within 400000\n"
           "after 300 mouse 660 545 left down\nafter 400 mouse 660 545 left up\n"
           "after 500 when MenuScreen/compositionKeyboard/BackButton shown within 400000\n"
           "after 300 text Ann\n"
           "after 1000 when MenuScreen/compositionKeyboard/DoneButton shown within 400000\n"
           "after 300 mouse 660 355 left down\nafter 400 mouse 660 355 left up\n"
           "after 500 when MenuScreen/compositionMainMenu/singlePlayerButton shown within 400000\n";
}

// The program running in the built data with the environment of the moment (the headless drivers,
// no display, no log unless asked), its standard error in a file.
class Program {
public:
    Program(const std::string& errors, const std::string& replay) {
        ScopedEnv env;
        env.Set("SDL_VIDEODRIVER", "offscreen")
            .Set("SDL_AUDIODRIVER", "dummy")
            .Unset("DISPLAY")
            .Unset("WAYLAND_DISPLAY");
        replay.empty() ? env.Unset("TALLYVOX_REPLAY") : env.Set("TALLYVOX_REPLAY", replay);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, TALLYVOX_BUILT_CONTENT);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char* argv[] = {const_cast<char*>(TALLYVOX_PROGRAM), nullptr};
        if (posix_spawn(&m_pid, TALLYVOX_PROGRAM, &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (m_pid > 0) {
            Signal(SIGKILL);
            Wait(10s);
        }
    }

    pid_t Pid() const { return m_pid; }
    void Signal(int signal) const { kill(m_pid, signal); }
    // The exit status, 128 + the signal that ended it, or kRunning once `limit` has passed.
    int Wait(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end)
                return kRunning;
            std::this_thread::sleep_for(20ms);
        }
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = -1;
};

// Until `done` holds or two minutes have passed.
template <class Done>
bool Await(Done done) {
    for (int i = 0; i < 6000 && !done(); ++i)
        std::this_thread::sleep_for(20ms);
    return done();
}

// Whether the process holds a flock lock, as the kernel lists it (asking by taking the lock would
// take it from the program starting).
bool HoldsALock(pid_t pid) {
    std::istringstream locks(FileContents("/proc/locks"));
    for (std::string line; std::getline(locks, line);)
        if (line.find(" FLOCK ") != std::string::npos &&
            line.find(" " + std::to_string(pid) + " ") != std::string::npos)
            return true;
    return false;
}

}  // namespace

// A second game on the save folder of a running one says so and ends at once, touching neither the
// save nor the settings; the first, ended by SIGHUP (its terminal closed), exits cleanly, its save
// whole (what SIGHUP saves mid-match: MatchSaves); one killed while it holds the folder does not
// keep the next from starting.
TEST(SaveFolder, OneGameAtATimeASighupEndsItCleanlyAKilledOneBlocksNothing) {
    TempDir dir;
    const std::string folder = dir.File("data/Korvo Inc/Tallyvox"), save = folder + "/savegame.bin";
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", dir.File("data")).Set("XDG_CONFIG_HOME", dir.File("config")).Unset("TALLYVOX_LOG");
    Program first(dir.File("first"),
                  dir.Write("first.txt", FirstStart("") + "after 300 shot " + dir.File("menu.png") + "\n"));
    ASSERT_TRUE(Await([&] { return std::filesystem::exists(dir.File("menu.png")); }))
        << FileContents(dir.File("first"));
    const std::string saved = FileContents(save);
    ASSERT_NE(saved.find("Ann"), std::string::npos);

    Program second(dir.File("second"), "");
    EXPECT_EQ(second.Wait(60s), 1);
    EXPECT_NE(FileContents(dir.File("second")).find("already running with the save folder " + folder),
              std::string::npos)
        << FileContents(dir.File("second"));
    EXPECT_EQ(FileContents(save), saved);
    EXPECT_FALSE(std::filesystem::exists(save + ".tmp") || std::filesystem::exists(dir.File("config")));

    first.Signal(SIGHUP);
    EXPECT_EQ(first.Wait(30s), 0);
    EXPECT_EQ(FileContents(save), saved);

    Program killed(dir.File("killed"), "");
    ASSERT_TRUE(Await([&] { return HoldsALock(killed.Pid()); }));
    killed.Signal(SIGKILL);
    EXPECT_EQ(killed.Wait(30s), 128 + SIGKILL);
    Program next(dir.File("next"), dir.Write("next.txt", "at 0 when ScreenStartup/Splash shown\nafter 100 quit\n"));
    EXPECT_EQ(next.Wait(120s), 0) << FileContents(dir.File("next"));
    EXPECT_EQ(FileContents(save), saved);
}

// A home folder where no save folder can be made (a plain file; a path longer than the system
// takes): nothing is saved, in the temporary folder or anywhere else; the player is told with the
// "Cannot save" popup and plays on past it; the log names the folder in one whole line.
TEST(SaveFolder, AHomeWithoutASaveFolderSavesNothingAndTellsThePlayer) {
    TempDir dir;
    const std::string temporary = dir.File("tmp"), longHome = dir.File(std::string(4200, 'h'));
    std::filesystem::create_directory(temporary);
    ScopedEnv env;
    env.Unset("XDG_DATA_HOME").Unset("XDG_CONFIG_HOME").Set("TMPDIR", temporary).Set("TALLYVOX_LOG", "1");
    for (const std::string& home : {dir.Write("home", "a file, not a folder"), longHome}) {
        const bool quick = home == longHome;  // ended at once, or after the first start
        SCOPED_TRACE(home.size());
        env.Set("HOME", home);
        // The popup over the look page, "Play without saving" pressed; then the first start goes on.
        Program program(
            dir.File("errors"),
            dir.Write("replay.txt",
                      quick ? "at 0 quit\n"
                            : FirstStart("after 1200 when Popup/PopupSaveNotice/Button01 shown within 400000\n"
                                         "after 300 mouse 400 370 left down\nafter 400 mouse 400 370 left up\n") +
                                  "after 300 quit\n"));
        EXPECT_EQ(program.Wait(120s), 0) << FileContents(dir.File("errors"));
        const std::string line = "\nThe save folder " + home +
                                 "/.local/share/Korvo Inc/Tallyvox cannot be made: the game "
                                 "will not be saved\n";
        EXPECT_NE(FileContents(dir.File("errors")).find(line), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(temporary));
    }
}
