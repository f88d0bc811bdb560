#include "platform/file/FileLock.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/FileContents.h"
#include "tests/support/TempDir.h"

using platform::FileLock;

// One holder at a time, also within a process; a release or the holder's end frees it; the file's
// bytes are never touched and a file it makes is the user's alone; a file that cannot be opened
// fails, and a FIFO there is not waited on.
TEST(FileLock, OneHolderAtATimeUntilReleased) {
    TempDir dir;
    const std::string path = dir.Write("lock", "kept");
    FileLock first, second;
    std::optional<FileLock> third(std::in_place);
    EXPECT_EQ(first.Take(path), FileLock::Result::Taken);
    EXPECT_EQ(second.Take(path), FileLock::Result::HeldElsewhere);
    first.Release();
    EXPECT_EQ(third->Take(path), FileLock::Result::Taken);
    EXPECT_EQ(second.Take(path), FileLock::Result::HeldElsewhere);
    third.reset();
    EXPECT_EQ(second.Take(path), FileLock::Result::Taken);
    EXPECT_EQ(FileContents(path), "kept");
    struct stat made {};
    EXPECT_TRUE(third.emplace().Take(dir.File("made")) == FileLock::Result::Taken &&
                stat(dir.File("made").c_str(), &made) == 0 && (made.st_mode & 0777) == 0600);
    EXPECT_EQ(first.Take(dir.File("none/lock")), FileLock::Result::Failed);
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_NE(first.Take(dir.File("fifo")), FileLock::Result::HeldElsewhere);
}
