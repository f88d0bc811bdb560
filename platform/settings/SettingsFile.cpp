/*
 * Keeps a settings file as its list of lines, so that a load, a few reads and writes by name, and
 * a save give back every other line unchanged. Load reads at most kMaxFileSize bytes of a regular
 * file and splits them on newlines. Get, GetU32 and SetU32 locate a line through Find, which
 * parses each line with SplitLine as it searches. Save joins the lines with Text and replaces the
 * file through a temporary file and a rename. Nothing is parsed ahead of time, so blank lines and
 * lines without '=' pass through untouched.
 */
#include "platform/settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/FdIo.h"
#include "platform/core/XdgPaths.h"

namespace platform::settings {

namespace {

// Spaces and tabs go from both ends, a carriage return only from the end; blanks inside the text
// stay.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Splits "Name=value"; false for a line without '=' or with an empty name.
bool SplitLine(std::string_view line, std::string_view& name, std::string_view& value) {
    // The first '=' splits the line, so "A=b=c" gives name "A" and value "b=c", and " Volume =
    // 3\r" gives name "Volume" and value "3".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    name = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return !name.empty();
}

std::string Describe(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + strerror(errno);
}

}  // namespace

// Empty when ConfigHome gives nothing or the program name is empty, so callers get no path rather
// than a relative one.
std::string SettingsPath(const std::string& program) {
    std::string base = ConfigHome();
    if (base.empty() || program.empty())
        return std::string();
    return base + "/Korvo Inc./" + program + "/settings";
}

bool ParseU32(std::string_view text, uint32_t& out) {
    text = Trim(text);
    // More than ten characters are refused before the sum is built, which keeps the 64-bit value
    // from overflowing. Ten digits can still exceed 32 bits, as in "4294967296", and the range
    // check below rejects that.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > 0xFFFFFFFFull)
        return false;
    out = uint32_t(value);
    return true;
}

SettingsFile::LoadResult SettingsFile::Load(const std::string& path, std::string* error) {
    // Cleared first, so every return below, including each failure, leaves only what this call
    // read.
    m_lines.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hold the game up in open; only a
    // regular file is read.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return LoadResult::Missing;
        if (error)
            *error = Describe("cannot open", path);
        return LoadResult::Failed;
    }
    struct stat info;
    const bool statted = fstat(fd, &info) == 0;
    // Setting the flags to O_RDONLY clears O_NONBLOCK, so reads of the regular file block
    // normally. A directory, device or FIFO is Failed rather than Missing.
    if (!statted || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        if (error)
            *error =
                statted && !S_ISREG(info.st_mode) ? path + " is not a regular file" : Describe("cannot open", path);
        close(fd);
        return LoadResult::Failed;
    }
    // One byte more than the limit tells an oversized file.
    std::string bytes(kMaxFileSize + 1, '\0');
    const int64_t n = ReadAll(fd, bytes.data(), bytes.size());
    if (n < 0 && error)
        *error = Describe("cannot read", path);
    close(fd);
    if (n < 0)
        return LoadResult::Failed;
    // An oversized file is rejected whole rather than cut short, and the store stays empty.
    if (uint64_t(n) > kMaxFileSize) {
        if (error)
            *error = "settings file " + path + " is too large";
        return LoadResult::Failed;
    }
    bytes.resize(size_t(n));
    size_t start = 0;
    // A final newline adds no empty line, because the loop stops once start reaches the end:
    // "a=1\n\nb=2\n" gives "a=1", "" and "b=2". Text ends every line with '\n', so a file without
    // a final newline gains one on save.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // CRLF endings lose the '\r' here, so a later save writes LF endings only.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        start = end + 1;
    }
    return LoadResult::Loaded;
}

// Linear scan for the first line whose trimmed name matches exactly. Later lines with the same
// name are never read or changed. Returns -1 when no line matches.
int SettingsFile::Find(std::string_view name) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string_view key, value;
        if (SplitLine(m_lines[i], key, value) && key == name)
            return int(i);
    }
    return -1;
}

bool SettingsFile::Get(std::string_view name, std::string& out) const {
    int index = Find(name);
    if (index < 0)
        return false;
    std::string_view key, value;
    // Split again because Find returns only the index. This cannot fail, since Find matched this
    // same line.
    SplitLine(m_lines[size_t(index)], key, value);
    out.assign(value);
    return true;
}

bool SettingsFile::GetU32(std::string_view name, uint32_t& out) const {
    std::string text;
    return Get(name, text) && ParseU32(text, out);
}

void SettingsFile::SetU32(std::string_view name, uint32_t value) {
    // The whole line is rebuilt, so the old spacing around '=' is lost. A name not yet present is
    // appended at the end of the file.
    std::string line = std::string(name) + "=" + std::to_string(value);
    int index = Find(name);
    if (index >= 0)
        m_lines[size_t(index)] = std::move(line);
    else
        m_lines.push_back(std::move(line));
}

std::vector<std::string> SettingsFile::UnknownNames(const std::vector<std::string_view>& known) const {
    std::vector<std::string> unknown;
    for (const std::string& line : m_lines) {
        std::string_view name, value;
        // Names starting with '#' are treated as comments. name.front() is read only after
        // SplitLine has ensured the name is not empty.
        if (!SplitLine(line, name, value) || name.front() == '#')
            continue;
        // Both searches are linear, which the small file size allows. The second one keeps each
        // unknown name only once.
        if (std::find(known.begin(), known.end(), name) == known.end() &&
            std::find(unknown.begin(), unknown.end(), name) == unknown.end())
            unknown.emplace_back(name);
    }
    return unknown;
}

std::string SettingsFile::Text() const {
    std::string text;
    for (const std::string& line : m_lines) {
        text += line;
        text += '\n';
    }
    return text;
}

bool SettingsFile::Save(const std::string& path, std::string* error) const {
    size_t slash = path.find_last_of('/');
    // A path without '/' saves in the current folder. A path directly under the root, with its
    // slash at position 0, skips MakeFolders.
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder)) {
        if (error)
            *error = Describe("cannot create folder", folder);
        return false;
    }
    std::string temp = path + ".XXXXXX";
    // mkostemp replaces the six X's and creates a new file next to the target, so the rename below
    // stays within one folder.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = Describe("cannot create", temp);
        return false;
    }
    // Holds the first stage that failed. Each later stage runs only while it is still null.
    const char* step = nullptr;
    const std::string text = Text();
    if (!WriteAll(fd, text.data(), text.size()))
        step = "cannot write";
    else if (fsync(fd) != 0)
        step = "cannot sync";
    int closed = close(fd);
    if (!step && closed != 0)
        step = "cannot close";
    if (!step && rename(temp.c_str(), path.c_str()) != 0)
        step = "cannot replace";
    // The temporary file is removed on any failure, including a failed rename, so the target keeps
    // its old contents.
    if (step) {
        if (error)
            *error = Describe(step, path);
        unlink(temp.c_str());
        return false;
    }
    // Makes the rename itself durable.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace platform::settings
