#pragma once
// An exclusive advisory lock (flock) on a file, held while the object holds it. The kernel drops
// it when the process ends, however it ends, so a killed holder never blocks a later one. Only
// programs that take the same lock are kept out: it guards a folder against a second copy of
// the program, not against other programs.
#include <string>

namespace platform {

class FileLock {
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { Release(); }

    // Opens the file (created when missing, its bytes never touched) and takes the lock without
    // waiting. HeldElsewhere when another open of the file holds it; Failed when the file cannot
    // be opened (errno tells why).
    Result Take(const std::string& path);
    void Release();

private:
    int m_fd = -1;
};

}  // namespace platform
