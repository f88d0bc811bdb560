/*
 * Builds the answer matcher's dictionary from "autocompletion.txt": a decimal key count, then per
 * key a key line, a decimal word count and that many word lines. Words are kept as views into the
 * reader's bytes, which the autocompleter then holds, grouped under HashText of their key. IsWord
 * looks in the group of the word's first two characters, and Load empties the dictionary when the
 * file is missing.
 */
#include "questions/Autocompleter.h"

#include <cstring>

#include "engine/core/AGLog.h"
#include "questions/HashText.h"
#include "questions/LineReader.h"

namespace QZ2011 {

Autocompleter::~Autocompleter() = default;

bool Autocompleter::LoadFromBytes(const void* bytes, u32 size) {
    m_index.clear();
    LineReader reader(bytes, size);
    i64 entries = reader.ReadDecimalLine();
    // A zero or negative count reads no key.
    for (i64 e = 0; e < entries && !reader.Failed(); ++e) {
        const char* key = reader.CutLine();
        i64 n = reader.ReadDecimalLine();
        if (reader.Failed())
            break;
        std::vector<std::string_view> words;
        for (i64 i = 0; i < n; ++i) {
            const char* word = reader.CutLine();
            if (!word)
                break;
            // The view points into the reader's copy; it stays valid because that buffer becomes
            // m_bytes below.
            words.emplace_back(word, strlen(word));
        }
        // A key whose hash equals an earlier one replaces that key's word list.
        m_index[HashText(key)] = std::move(words);
    }
    bool complete = !reader.Failed();
    if (!complete)
        AGReport("autocompletion.txt is truncated: kept %u keys", u32(m_index.size()));
    m_bytes = reader.TakeBytes();
    return complete;
}

bool Autocompleter::IsWord(std::string_view word) const {
    // A word shorter than two characters is looked up under itself.
    std::string_view key = word.substr(0, 2);
    auto it = m_index.find(HashText(key));
    if (it == m_index.end())
        return false;
    for (std::string_view listed : it->second)
        if (listed == word)
            return true;
    return false;
}

}  // namespace QZ2011

#include "questions/QuestionData.h"

namespace QZ2011 {

bool Autocompleter::Load() {
    bool found =
        ReadQuestionDataFile("autocompletion.txt", [this](const void* bytes, u32 size) { LoadFromBytes(bytes, size); });
    if (!found) {
        m_index.clear();
        m_bytes.clear();
        AGReport("autocompletion.txt is missing: the answer matcher has no dictionary");
    }
    // Returns true even when the file is missing, in which case IsWord returns false for every
    // word.
    return true;
}

}  // namespace QZ2011
