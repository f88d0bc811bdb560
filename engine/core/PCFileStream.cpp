/*
 * Implements a buffered file stream over POSIX descriptors, limited to UINT32_MAX bytes, with one
 * cache window that holds either bytes read ahead or bytes written but not yet flushed. Read,
 * Write and Seek move m_position together with the cache's own position, so the file offset of the
 * window's first byte is m_position minus the cache position. Flush writes a dirty window back
 * there, and Fill reloads the window from m_position. OpenReplacing writes into a temporary file,
 * optionally seeded with the target's bytes; Commit syncs it and renames it over the target, while
 * Close or a failed Commit unlinks it. Most system calls also bump a process-wide counter.
 */
#include "engine/core/PCFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/core/AGLog.h"

namespace {

// Relaxed atomic: the count only has to be exact, not ordered with other memory, and any thread
// may bump it.
std::atomic<u64> g_fileOperations{0};

void CountOperation() {
    g_fileOperations.fetch_add(1, std::memory_order_relaxed);
}

bool WriteAll(int handle, const u8* data, u32 count, u64 offset) {
    // Loops because pwrite may write fewer bytes than asked; EINTR retries the same call.
    while (count > 0) {
        CountOperation();
        ssize_t n = pwrite(handle, data, count, off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A zero-byte write would never make progress, so it becomes a failure with ENOSPC for the
        // caller's errno report.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        count -= u32(n);
        offset += u64(n);
    }
    return true;
}

// The bytes read before the end of the file, or -1 on an error.
i64 ReadAll(int handle, u8* data, u32 count, u64 offset) {
    u32 done = 0;
    while (done < count) {
        CountOperation();
        // Each call reads at offset + done, so the descriptor's own file offset is never moved.
        ssize_t n = pread(handle, data + done, count - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // End of file: the count read so far is returned, and callers compare it with what they
        // asked for.
        if (n == 0)
            break;
        done += u32(n);
    }
    return done;
}

// Makes a rename inside the folder of path durable. Not every file system can sync a
// folder; a failure is reported, the file itself is already in place.
void SyncFolderOf(const char* path) {
    const char* slash = strrchr(path, '/');
    // Example: "/save.dat" gives "/", "dir/sub/save.dat" gives "dir/sub", and a bare "save.dat"
    // gives ".".
    TString<char> folder = slash == path ? TString<char>("/")
                           : slash       ? TString<char>(path, u32(slash - path))
                                         : TString<char>(".");
    CountOperation();
    int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0 || fsync(handle) != 0)
        AGReport("Could not sync the folder %s: %s", folder.c_str(), strerror(errno));
    if (handle >= 0)
        close(handle);
}

u32 Min(u32 a, u32 b) {
    return a < b ? a : b;
}

}  // namespace

u64 PCFileStream::FileOperationCount() {
    return g_fileOperations.load(std::memory_order_relaxed);
}

// Destroying an open stream is a Close, not a Commit, so a replacing stream's temporary file is
// dropped.
PCFileStream::~PCFileStream() {
    Close();
}

bool PCFileStream::Open(const char* path, u32 mode) {
    if (!OpenFile(path, mode, (mode & kModeCreate) != 0))
        return false;
    // A plain stream keeps no temporary path, so Commit only flushes and syncs it in place; the
    // target path names it in failure reports.
    m_targetPath = path;
    return true;
}

bool PCFileStream::OpenReplacing(const char* temporaryPath, const char* target, u32 mode) {
    // The temporary file is always opened writable and truncated. Without kModeCreate, the
    // target's current bytes are copied into it, so the caller edits them instead of starting
    // empty.
    if (!target || !OpenFile(temporaryPath, mode | kModeWrite, true))
        return false;
    m_temporaryPath = temporaryPath;
    m_targetPath = target;
    if (!(mode & kModeCreate) && !CopyTarget()) {
        AGReport("Could not read the file %s: %s", target, strerror(errno));
        // Release also unlinks the partly written temporary file.
        Release();
        return false;
    }
    return true;
}

bool PCFileStream::CopyTarget() {
    CountOperation();
    // Non-blocking: a FIFO in the file's place is refused below, not waited on.
    const int source = open(m_targetPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing target counts as success with an empty temporary file, so a first save works; any
    // other open error fails.
    if (source < 0)
        return errno == ENOENT;  // nothing to keep yet
    struct stat info;
    CountOperation();
    bool copied = fstat(source, &info) == 0;
    // Refused the way OpenFile refuses such files: the target is not a regular file, or it is too
    // large for the stream's 32-bit sizes.
    if (copied && (!S_ISREG(info.st_mode) || info.st_size > off_t(UINT32_MAX))) {
        errno = EINVAL;
        copied = false;
    }
    u64 done = 0;
    if (copied) {
        const u64 size = u64(info.st_size);
        // The cache buffer just allocated by OpenFile serves as the copy chunk. With a 4096-byte
        // cache, a 10000-byte target goes as 4096, 4096 and 1808 bytes, each written at the offset
        // it was read from.
        u8* chunk = m_cache.Buffer();
        const u32 chunkSize = m_cache.GetSize();
        while (copied && done < size) {
            const u32 want = u32(size - done < chunkSize ? size - done : chunkSize);
            const i64 got = ReadAll(source, chunk, want, done);
            if (got != i64(want)) {
                if (got >= 0)
                    errno = EIO;  // the file shrank while it was copied
                copied = false;
            } else {
                copied = WriteAll(m_handle, chunk, want, done);
                done += want;
            }
        }
    }
    // close may overwrite errno, so the copy's error is kept and OpenReplacing reports the real
    // cause.
    const int error = errno;
    close(source);
    errno = error;
    // m_size becomes the copied length, while the position stays 0, so the caller starts at the
    // beginning of the copy.
    if (copied)
        m_size = u32(done);
    return copied;
}

bool PCFileStream::OpenFile(const char* path, u32 mode, bool truncate) {
    Close();
    if (!path)
        return false;
    // Non-blocking, so that a FIFO or a device in the file's place is refused, not waited on.
    int flags = O_CREAT | O_CLOEXEC | O_NONBLOCK;
    // Read with write opens O_RDWR, write alone O_WRONLY, and anything else read-only.
    if (mode & kModeWrite)
        flags |= (mode & kModeRead) ? O_RDWR : O_WRONLY;
    else
        flags |= O_RDONLY;
    if (truncate)
        flags |= O_TRUNC;
    CountOperation();
    // The 0666 permissions are further narrowed by the process umask.
    int handle = open(path, flags, 0666);
    if (handle < 0) {
        if (errno == ENXIO)  // a FIFO with no reader
            AGReport("%s is not a regular file: it is not used", path);
        return false;
    }
    struct stat info {};
    CountOperation();
    // The file must be regular and fit in 32 bits. After that, the descriptor goes back to
    // blocking mode for the real reads and writes.
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > off_t(UINT32_MAX) ||
        fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        if (!S_ISREG(info.st_mode))
            AGReport("%s is not a regular file: it is not used", path);
        close(handle);
        // A non-regular file reports EINVAL; otherwise the failing call's errno is restored after
        // close.
        errno = S_ISREG(info.st_mode) ? error : EINVAL;
        return false;
    }
    const u32 size = u32(info.st_size);
    // A read-only file smaller than the cache gets a cache of its own size, for example 300 bytes
    // for a 300-byte file; writable streams get kCacheSize.
    const u32 cacheSize = !(mode & kModeWrite) && size < kCacheSize ? size : kCacheSize;
    if (!m_cache.Allocate(cacheSize)) {
        close(handle);
        return false;
    }
    // Close left the position and the window at 0.
    m_handle = handle;
    m_size = size;
    m_mode = mode;
    m_failed = 0;
    m_error = 0;
    // Makes the first Read load the window from offset 0.
    m_needsFill = 1;
    m_isOpen = 1;
    return true;
}

void PCFileStream::Flush() {
    // The file offset of the cache's first byte: position 5000 with cache position 904 means the
    // window starts at 4096.
    const u64 windowStart = u64(m_position) - m_cache.Position();
    // Only a dirty window is written back, and only its first m_cachedBytes bytes, including any
    // bytes that were read into it.
    if (m_dirty && m_cachedBytes && !WriteAll(m_handle, m_cache.Buffer(), m_cachedBytes, windowStart))
        NoteFailure();
    // After a flush the window is empty and starts at m_position, and m_needsFill makes the next
    // Read reload it.
    m_cache.Seek(0, kSeekStart);
    m_cachedBytes = 0;
    m_dirty = 0;
    m_needsFill = 1;
}

void PCFileStream::Fill() {
    // Write-only streams never read, so their window stays empty here.
    if (!(m_mode & kModeRead))
        return;
    // Flushing first makes pending writes reach the file before the window is refilled from it.
    Flush();
    // At most the rest of the file is read: position 9000 in a 10000-byte file with a 4096-byte
    // cache loads 1000 bytes.
    const u32 wanted = Min(m_size - m_position, m_cache.GetSize());
    i64 got = wanted ? ReadAll(m_handle, m_cache.Buffer(), wanted, m_position) : 0;
    // A read error is recorded but leaves an empty window, which Read treats as the end.
    if (got < 0) {
        NoteFailure();
        got = 0;
    }
    m_cachedBytes = u32(got);
    m_needsFill = 0;
}

void PCFileStream::NoteFailure() {
    // Only the first errno is kept, so a later report names the first failure.
    if (!m_failed)
        m_error = errno;
    m_failed = 1;
}

u32 PCFileStream::Read(u32 count, void* destination) {
    if (!m_isOpen || !(m_mode & kModeRead))
        return 0;
    if (m_needsFill)
        Fill();
    // Reads are cut at m_size, which includes bytes written but not yet flushed.
    const u32 wanted = Min(count, m_size - m_position);
    u8* out = static_cast<u8*>(destination);
    u32 done = 0;
    while (done < wanted) {
        // When the window is used up, it is refilled from m_position, the byte just after it.
        if (m_cache.Position() >= m_cachedBytes) {
            Fill();
            if (m_cachedBytes == 0)
                break;  // the file shrank under us or cannot be read
        }
        const u32 step = Min(wanted - done, m_cachedBytes - m_cache.Position());
        m_cache.Read(step, out + done);
        done += step;
        m_position += step;
    }
    return done;
}

u32 PCFileStream::Write(u32 count, const void* source) {
    if (!m_isOpen || !(m_mode & kModeWrite))
        return 0;
    // Keeps m_position inside u32: at position UINT32_MAX - 10, at most 10 bytes are taken.
    count = Min(count, UINT32_MAX - m_position);
    const u8* in = static_cast<const u8*>(source);
    u32 done = 0;
    while (done < count) {
        // A full window is flushed and reused from its start at the current position.
        if (m_cache.Position() >= m_cache.GetSize()) {
            Flush();
            // A zero-size cache cannot take bytes, so the loop stops and the short count tells the
            // caller.
            if (m_cache.GetSize() == 0)
                break;
        }
        const u32 step = Min(count - done, m_cache.GetSize() - m_cache.Position());
        m_cache.Write(step, in + done);
        // m_cachedBytes is the window's high-water mark, so seeking back and rewriting inside the
        // window does not shrink what Flush writes.
        if (m_cache.Position() > m_cachedBytes)
            m_cachedBytes = m_cache.Position();
        done += step;
        m_position += step;
        m_dirty = 1;
    }
    if (m_position > m_size)
        m_size = m_position;
    return done;
}

bool PCFileStream::Seek(u32 offset, u32 origin) {
    u32 target;
    // SeekTarget turns offset and origin into an absolute target or refuses the seek.
    if (!m_isOpen || !SeekTarget(offset, origin, m_position, m_size, target))
        return false;
    const u64 windowStart = u64(m_position) - m_cache.Position();
    // A target inside the loaded window, its end included, only moves the cache position, with no
    // system call. For example, a window at 4096 holding 1000 bytes and a target of 4500 puts the
    // cache at 404.
    if (!m_needsFill && target >= windowStart && target <= windowStart + m_cachedBytes) {
        m_cache.Seek(u32(target - windowStart), kSeekStart);
        m_position = target;
        return true;
    }
    // Otherwise, pending writes go out first, and the window is reloaded from the target for
    // readable streams.
    Flush();
    m_position = target;
    Fill();
    return true;
}

bool PCFileStream::Commit() {
    if (!m_isOpen)
        return false;
    Flush();
    const char* step = nullptr;
    int error = m_error;
    // A failure seen by any earlier write, or by the flush just above, fails the commit before any
    // sync.
    if (m_failed) {
        step = "write";
    } else {
        CountOperation();
        if (fsync(m_handle) != 0) {
            step = "sync";
            error = errno;
        }
    }
    // Only a replacing stream continues here: its descriptor is closed before the rename, and a
    // close error stops the commit before the rename.
    if (!step && !m_temporaryPath.IsEmpty()) {
        CountOperation();
        const int closed = close(m_handle);
        m_handle = -1;
        if (closed != 0) {
            step = "close";
            error = errno;
        } else {
            CountOperation();
            if (rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0) {
                step = "replace";
                error = errno;
            } else {
                // Cleared once the rename succeeds, so Release does not unlink the name.
                m_temporaryPath = TString<char>();
                SyncFolderOf(m_targetPath.c_str());
            }
        }
    }
    if (step)
        AGReport("Could not %s the file %s: %s", step, m_targetPath.c_str(), strerror(error));
    // Runs on success and failure alike; after a failed step it removes the temporary file, and
    // the target keeps its previous content.
    Release();
    return step == nullptr;
}

void PCFileStream::Close() {
    if (!m_isOpen)
        return;
    Flush();
    // A replacing stream closed without Commit is discarded without a report: Release unlinks its
    // temporary file and the target is untouched.
    if (m_failed && m_temporaryPath.IsEmpty())
        AGReport("Could not write the file %s", m_targetPath.c_str());
    Release();
}

void PCFileStream::Release() {
    // After Commit has closed the descriptor it is already -1, so it is not closed twice.
    if (m_handle >= 0) {
        CountOperation();
        close(m_handle);
    }
    m_handle = -1;
    if (!m_temporaryPath.IsEmpty()) {
        CountOperation();
        unlink(m_temporaryPath.c_str());
    }
    m_temporaryPath = TString<char>();
    m_targetPath = TString<char>();
    m_cache.Close();
    m_size = 0;
    m_position = 0;
    m_mode = 0;
    m_isOpen = 0;
    m_cachedBytes = 0;
    m_dirty = 0;
    m_needsFill = 0;
}
