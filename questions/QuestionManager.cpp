/*
 * Keeps the question bank: an index of question ids read from `list.txt`, one loaded question at a
 * time, and a saved position per decade. `Initialize` loads the spelling pairs and the index,
 * which splits the list into one run per decade, from the first to the last line whose id belongs
 * to it. `NextQuestion` steps through the current decade's run, wraps at its end and loads
 * `<prefix><n>.bin`. `SaveProgress` folds the questions asked since the last save or wrap into the
 * stored position. Positions and wrap counts live in settings attributes that
 * `RegisterProgressAttributes` declares.
 */
#include "questions/QuestionManager.h"

#include "engine/core/AGLog.h"
#include "questions/GraphemeEquivalences.h"
#include "questions/HashText.h"
#include "questions/LineReader.h"
#include "questions/QuestionData.h"

namespace QZ2011 {

namespace {

// These strings are the keys written to the settings, indexed by the decade constants.
const char* const kPositionNames[kDecadeCount] = {"CurrectQuestionDecade70", "CurrectQuestionDecade80",
                                                  "CurrectQuestionDecade90", "CurrectQuestionDecade00"};
const char* const kWrapCountNames[kDecadeCount] = {"NumberOfTimesWeLoopedDecade70", "NumberOfTimesWeLoopedDecade80",
                                                   "NumberOfTimesWeLoopedDecade90", "NumberOfTimesWeLoopedDecade00"};
// Used only in reports.
const char* const kDecadeNames[kDecadeCount] = {"70s", "80s", "90s", "00s"};

}  // namespace

QuestionManager::QuestionManager(const QuestionServices& services) : m_services(services) {}

QuestionManager::~QuestionManager() {
    Cleanup();
}

// A missing file degrades the bank instead of failing, so this always returns true.
bool QuestionManager::Initialize(const char* prefix) {
    UnloadQuestion();
    m_questionCount = kMaxQuestions;
    m_upperBound = kMaxQuestions;
    m_prefix = prefix ? prefix : "";
    m_table.assign(kMaxQuestions, 0);

    std::string pairsName = m_prefix + "graphtograph.bin";
    if (!ReadQuestionDataFile(pairsName.c_str(), [](const void* bytes, u32 size) { LoadWordPairs(bytes, size); })) {
        WordPairMap.Clear();
        AGReport("%s is missing: answers are matched without spelling equivalences", pairsName.c_str());
    }

    std::string listName = m_prefix + "list.txt";
    if (!ReadQuestionDataFile(listName.c_str(), [this](const void* bytes, u32 size) { LoadIndex(bytes, size); })) {
        // Run with no bytes, so every decade run is reset to -1 and the id map is cleared, as for
        // an empty list.
        LoadIndex(nullptr, 0);
        AGReport("%s is missing: the question bank is empty", listName.c_str());
    }

    RegisterProgressAttributes();
    return true;
}

void QuestionManager::Cleanup() {
    UnloadQuestion();
    m_table.clear();
    m_prefix.clear();
}

// Each line is an id, and its line position is the question number used for `<n>.bin`. A repeated
// id keeps its later position. For example, ids "712", "715", "801" give the 70s run 0..1 and the
// 80s run 2..2. Lines past kMaxQuestions are ignored.
void QuestionManager::LoadIndex(const void* bytes, u32 size) {
    LineReader reader(bytes, size);
    for (int d = 0; d < kDecadeCount; ++d)
        m_first[d] = m_last[d] = -1;
    m_idIndex.clear();
    u32 count = 0;
    while (count < kMaxQuestions && !reader.AtEnd()) {
        const char* id = reader.CutLine();
        m_idIndex[HashText(id)] = count;
        int d = DecadeOfId(id);
        if (m_first[d] == -1)
            m_first[d] = i32(count);
        m_last[d] = i32(count);
        ++count;
    }
    m_questionCount = count;
}

// Only the first character decides. Anything other than '7', '8' or '9', including a null or empty
// id, counts as the 00s.
int QuestionManager::DecadeOfId(const char* id) {
    switch (id ? id[0] : '\0') {
    case '7':
        return kDecade70s;
    case '8':
        return kDecade80s;
    case '9':
        return kDecade90s;
    default:
        return kDecade00s;
    }
}

// -1 when the id was not in the list.
i32 QuestionManager::IndexOfId(const char* id) const {
    auto it = m_idIndex.find(HashText(id));
    return it == m_idIndex.end() ? -1 : i32(it->second);
}

// The previous question is unloaded first, so a failed load leaves none loaded. `m_currentIndex`
// is set even on failure, so the next advance moves past an unreadable file. For example, with
// prefix "q/" and n = 12, the file read is "q/12.bin".
Question* QuestionManager::LoadQuestion(u32 n) {
    UnloadQuestion();
    if (n >= m_questionCount)
        return nullptr;
    m_currentIndex = i32(n);
    std::string name = m_prefix + std::to_string(n) + ".bin";
    auto question = std::make_unique<Question>();
    bool parsed = false;
    bool found =
        ReadQuestionDataFile(name.c_str(), [&](const void* bytes, u32 size) { parsed = question->Parse(bytes, size); });
    if (!found || !parsed) {
        AGReport("Question file %s is %s", name.c_str(), found ? "unreadable" : "missing");
        return nullptr;
    }
    question->SetIndex(n);
    question->SetServices(&m_services);
    m_question = std::move(question);
    return m_question.get();
}

void QuestionManager::UnloadQuestion() {
    m_question.reset();
}

int QuestionManager::CurrentDecade() const {
    int d = m_services.context ? m_services.context->CurrentDecade() : -1;
    if (d < 0 || d >= kDecadeCount) {
        AGReport("No valid current decade (%d) for the question bank", d);
        return -1;
    }
    return d;
}

// Steps one place within decade d's run. For example, with first = 3, last = 5 and current = 5,
// the index becomes 6, which is past the run, so it goes back to 3. The wrap count rises by one, 3
// is stored as the position, and the save is written at once.
void QuestionManager::Advance(int d) {
    m_upperBound = u32(m_last[d]);
    ++m_currentIndex;
    ++m_questionsAsked;
    if (m_currentIndex <= m_last[d])
        return;
    // The run is exhausted: start it again. The questions asked before the wrap are
    // already behind the stored position, so the count restarts with it.
    m_currentIndex = m_first[d];
    m_questionsAsked = 0;
    int wraps = 0;
    // `wraps` stays 0 when the attribute is absent.
    GetProgressValue(kWrapCountNames[d], wraps);
    SetProgressValue(kWrapCountNames[d], wraps + 1);
    SetProgressValue(kPositionNames[d], m_currentIndex);
    if (m_services.saves)
        m_services.saves->WriteSavedGame();
}

Question* QuestionManager::NextQuestion() {
    int d = CurrentDecade();
    if (d < 0)
        return nullptr;
    // No id of this decade was in the list.
    if (m_last[d] < 0) {
        UnloadQuestion();
        AGReport("The question bank has no questions of the %s", kDecadeNames[d]);
        return nullptr;
    }
    // Bounds the attempts to one pass over the run, so a run of only unreadable files ends instead
    // of looping. Each skipped file still counts in `m_questionsAsked`.
    i32 runLength = m_last[d] - m_first[d] + 1;
    for (i32 attempt = 0; attempt < runLength; ++attempt) {
        Advance(d);
        if (m_currentIndex >= 0)
            if (Question* question = LoadQuestion(u32(m_currentIndex)))
                return question;
    }
    AGReport("No readable question of the %s", kDecadeNames[d]);
    return nullptr;
}

// The default, used when no position is stored, is the index just before the run, so the next
// `Advance` lands on its first question. For example, a stored 10 with 3 questions asked becomes
// 13, and the current index becomes 13.
void QuestionManager::SaveProgress() {
    int d = CurrentDecade();
    if (d < 0)
        return;
    int position = m_first[d] >= 0 ? m_first[d] - 1 : -1;
    GetProgressValue(kPositionNames[d], position);
    position += int(m_questionsAsked);
    SetProgressValue(kPositionNames[d], position);
    m_questionsAsked = 0;
    m_currentIndex = position;
    if (m_services.saves)
        m_services.saves->WriteSavedGame();
}

// Must run before the get and set calls, or their `HasAttribute` check reports.
void QuestionManager::RegisterProgressAttributes() {
    if (!m_services.settings)
        return;
    for (const char* name : kPositionNames)
        m_services.settings->AddIntegerAttributeName(name);
    for (const char* name : kWrapCountNames)
        m_services.settings->AddIntegerAttributeName(name);
}

// Leaves `value` untouched when the attribute is absent, so callers preset their default.
void QuestionManager::GetProgressValue(const char* name, int& value) {
    if (!m_services.settings || !m_services.settings->HasAttribute(name)) {
        AGReport("This achievement doesn't exist.");
        return;
    }
    m_services.settings->GetAttributeValue(name, value);
}

// Writes even when the name was not registered, only reporting it. Without settings nothing is
// written.
void QuestionManager::SetProgressValue(const char* name, int value) {
    if (!m_services.settings) {
        AGReport("This achievement doesn't exist.");
        return;
    }
    if (!m_services.settings->HasAttribute(name))
        AGReport("This achievement doesn't exist.");
    m_services.settings->SetAttributeValue(name, value);
}

// An out-of-range decade yields an empty name.
const char* QuestionManager::PositionAttribute(int decade) {
    return decade >= 0 && decade < kDecadeCount ? kPositionNames[decade] : "";
}

const char* QuestionManager::WrapCountAttribute(int decade) {
    return decade >= 0 && decade < kDecadeCount ? kWrapCountNames[decade] : "";
}

}  // namespace QZ2011
