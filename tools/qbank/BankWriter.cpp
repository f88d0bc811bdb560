/*
 * Serializes a question bank into byte strings in which each text line ends in CRLF and each count
 * is a 4-byte little-endian unsigned value. A local builder appends these pieces and then hands
 * its buffer back to the caller. The question, list and word-pair functions write count-prefixed
 * sequences, and their fixed field order is the format. DictionaryWords collects sorted, unique
 * words from answer wordings plus the extra words. AutocompletionBytes groups such words by their
 * first two characters and writes its counts as decimal text.
 */
#include "tools/qbank/BankWriter.h"

#include <algorithm>
#include <map>
#include <set>

#include "questions/AnswerMatcher.h"

namespace qbank {

namespace {

class Bytes {
public:
    Bytes& Line(const std::string& text) {
        m_s += text;
        m_s += "\r\n";
        return *this;
    }
    // Writes the low byte first, so 258 becomes bytes 02 01 00 00.
    Bytes& U32(u32 v) {
        for (int i = 0; i < 4; ++i)
            m_s.push_back(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    // Moves the buffer out, so call it only once, after all appends.
    std::string Take() { return std::move(m_s); }

private:
    std::string m_s;
};

}  // namespace

std::string QuestionFileBytes(const BankQuestion& question) {
    Bytes b;
    // The text, then the id, then the answer count; each answer follows as points, text, group
    // count and count-prefixed wordings per group.
    b.Line(question.text).Line(question.id).U32(u32(question.answers.size()));
    for (const BankAnswer& answer : question.answers) {
        b.U32(answer.points).Line(answer.text).U32(u32(answer.groups.size()));
        for (const auto& group : answer.groups) {
            b.U32(u32(group.size()));
            for (const std::string& wording : group)
                b.Line(wording);
        }
    }
    // Wrong answers come after all answers, then completion lines, each list prefixed by its
    // count.
    b.U32(u32(question.wrong.size()));
    for (const std::string& wrong : question.wrong)
        b.Line(wrong);
    b.U32(u32(question.completions.size()));
    for (const std::string& line : question.completions)
        b.Line(line);
    return b.Take();
}

std::string ListBytes(const Bank& bank) {
    Bytes b;
    // Writes one id per line in bank order, with no leading count.
    for (const BankQuestion& question : bank.questions)
        b.Line(question.id);
    return b.Take();
}

std::string WordPairBytes(const Bank& bank) {
    Bytes b;
    b.U32(u32(bank.pairs.size()));
    for (const BankPair& pair : bank.pairs) {
        b.Line(pair.key).U32(u32(pair.typed.size()));
        for (const std::string& typed : pair.typed)
            b.Line(typed);
    }
    return b.Take();
}

std::vector<std::string> DictionaryWords(const Bank& bank) {
    std::set<std::string> words(bank.extraWords.begin(), bank.extraWords.end());
    std::vector<std::string> split;
    for (const BankQuestion& question : bank.questions)
        for (const BankAnswer& answer : question.answers)
            for (const auto& group : answer.groups)
                for (const std::string& wording : group) {
                    // Splits each wording with '_' as the separator; empty pieces and pieces
                    // containing a space are dropped.
                    QZ2011::SplitWords(wording, '_', split);
                    for (const std::string& word : split)
                        if (!word.empty() && word.find(' ') == std::string::npos)
                            words.insert(word);
                }
    // The set makes the result sorted and free of duplicates.
    return {words.begin(), words.end()};
}

std::string AutocompletionBytes(const std::vector<std::string>& words) {
    std::map<std::string, std::vector<std::string>> byKey;
    for (const std::string& word : words)
        byKey[word.substr(0, 2)].push_back(word);
    // Counts here are decimal text lines, unlike the binary U32 counts elsewhere.
    std::string s = std::to_string(byKey.size()) + "\r\n";
    for (const auto& [key, list] : byKey) {
        s += key + "\r\n" + std::to_string(list.size()) + "\r\n";
        for (const std::string& word : list)
            s += word + "\r\n";
    }
    return s;
}

}  // namespace qbank
