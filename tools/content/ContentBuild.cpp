/*
 * Holds the build side of content generation. SourceFile reads a text source into numbered,
 * whitespace-split lines and drops blank lines and lines starting with '#'. Generators put entries
 * into an Output through Add and AddLoose; each entry is kept in memory per package, and problems
 * are recorded as messages instead of stopping the build. Output::Write then writes each package
 * either as an archive or as a fresh folder, with a tab-separated map from entry to source,
 * followed by the loose files. Entry names pass through EntryName when they are added, so the
 * duplicate check and the written names use the same form.
 */
#include "tools/content/ContentBuild.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Crc32Hash.h"
#include "tools/authoring/PackageWriter.h"

namespace content {

namespace {

// Strips spaces, tabs, CR and LF from both ends. An all-blank string returns "" because
// find_first_not_of gives npos there.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Missing parent folders are created first, and that error is ignored. A folder that cannot be
// made shows up as a failed open, which the stream state reports as false.
bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

// Builds "<from.Text()> (<entry>): <kind>: <text>". The bracketed part is left out when entry is
// empty, which is the default for Output messages.
std::string Message(const SourceRef& from, const std::string& entry, const char* kind, const std::string& text) {
    std::string line = from.Text();
    if (!entry.empty())
        line += " (" + entry + ")";
    return line + ": " + kind + ": " + text;
}

}  // namespace

// m_ok only records whether the file opened. A missing file leaves no lines. Each kept line has
// its 1-based number in the file even though blank and '#' lines are dropped, so messages point at
// the real line.
SourceFile::SourceFile(const std::string& dataRoot, const std::string& relativePath) : m_path(relativePath) {
    std::ifstream in(std::filesystem::path(dataRoot) / relativePath, std::ios::binary);
    m_ok = bool(in);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string text = Trim(raw);
        // Because blank lines are skipped here, every kept line has at least one field, so callers
        // may read fields[0].
        if (text.empty() || text[0] == '#')
            continue;
        SourceLine line{number, text, {}};
        std::istringstream words(text);
        for (std::string word; words >> word;)
            line.fields.push_back(word);
        m_lines.push_back(std::move(line));
    }
}

// A name ending in .xml, .xaml, .flow or .snd, in any letter case, is returned in its LowerName
// form. Every other name keeps its case. For example, "Menu.XML" becomes lower-cased, while a
// picture name stays as given.
std::string EntryName(const std::string& name) {
    const std::string lower = authoring::LowerName(name);
    for (const char* suffix : {".xml", ".xaml", ".flow", ".snd"})
        if (lower.ends_with(suffix))
            return lower;
    return name;
}

// Always yields at least one field, each trimmed. Splitting "a| b|" on '|' gives "a", "b" and "".
// An empty text gives one empty field.
std::vector<std::string> SplitFields(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        out.push_back(Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

// Replaces the five XML special characters. Because it works one character at a time, an '&' it
// has written is never escaped a second time.
std::string XmlText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only the packages named here accept entries. m_packages[package] creates an empty entry map for
// each one, so Write also writes a package that received no entries.
Output::Output(std::string dataRoot, std::vector<std::string> packages) : m_dataRoot(std::move(dataRoot)) {
    for (const std::string& package : packages)
        m_packages[package];
}

// The duplicate check runs on the EntryName form, so "A.xml" and "a.xml" collide. On a second add,
// the first bytes stay and an error is recorded. A typeId of 0 falls back to TypeKey::Data.
void Output::Add(const std::string& package, const std::string& name, std::string bytes, const SourceRef& from,
                 uint32_t typeId) {
    const auto found = m_packages.find(package);
    const std::string entry = EntryName(name);
    if (found == m_packages.end()) {
        Error(from, "\"" + entry + "\" is written to \"" + package + "\", which this step does not build");
        return;
    }
    if (!found->second.emplace(entry, Item{std::move(bytes), from, typeId ? typeId : TypeKey::Data}).second)
        Error(from, "\"" + entry + "\" is written twice to \"" + package + "\"");
}

void Output::AddLoose(const std::string& relativePath, std::string bytes, const SourceRef& from) {
    // Refuses an empty path, a path starting with '/', and any path that contains ".." anywhere.
    if (relativePath.empty() || relativePath[0] == '/' || relativePath.find("..") != std::string::npos) {
        Error(from, "loose file \"" + relativePath + "\" is outside the output folder");
        return;
    }
    if (!m_loose.emplace(relativePath, Item{std::move(bytes), from, 0}).second)
        Error(from, "loose file \"" + relativePath + "\" is written twice");
}

void Output::Error(const SourceRef& from, const std::string& text, const std::string& entry) {
    m_errors.push_back(Message(from, entry, "error", text));
}

void Output::Warning(const SourceRef& from, const std::string& text, const std::string& entry) {
    m_warnings.push_back(Message(from, entry, "warning", text));
}

// Returns false if any package, map or loose file failed to write. Each result is combined as
// `write && ok` with the write evaluated first, so one failure does not stop the writes after it.
bool Output::Write(const std::string& outRoot, bool archive, const std::string& mapRoot) const {
    namespace fs = std::filesystem;
    bool ok = true;
    for (const auto& [package, entries] : m_packages) {
        authoring::PackageWriter writer;
        std::string map;
        for (const auto& [name, item] : entries) {
            writer.Add(name, item.typeId, item.bytes);
            // One map line per entry: the entry name, a tab, then its source text.
            map += name + "\t" + item.from.Text() + "\n";
        }
        const std::string mount = (fs::path(outRoot) / package).string();
        if (archive) {
            ok = writer.WriteArchive(mount) && ok;
        } else {
            // A folder keeps no stale entry of an earlier build.
            std::error_code ec;
            // The old folder is removed before writing. The error_code overload means a folder
            // that does not exist yet is not a failure.
            fs::remove_all(authoring::PackageWriter::FolderOf(mount), ec);
            ok = writer.WriteFolder(mount) && ok;
        }
        // Maps are written only when a map folder is given, as one <package>.map file per package.
        if (!mapRoot.empty())
            ok = WriteBytes(fs::path(mapRoot) / (package + ".map"), map) && ok;
    }
    for (const auto& [path, item] : m_loose)
        ok = WriteBytes(fs::path(outRoot) / path, item.bytes) && ok;
    return ok;
}

}  // namespace content
