/*
 * Validates a parsed question bank in two passes. CheckBank first checks ids for uniqueness and
 * equivalence groups for length, and runs each question's shape and size-limit checks and
 * shared-word warnings, collecting every problem in Diagnostics. Only if that pass leaves no
 * errors does it load the bank's word pairs and a dictionary built from the bank into the
 * matcher's globals. It then reparses each question from the bytes the bank writer produces and
 * judges its typed forms and wrong answers. Afterwards it puts the previous matcher dictionary
 * back and clears the word-pair map, so those globals hold the bank's data only during judging.
 */
#include "tools/qbank/BankChecker.h"

#include <map>
#include <set>

#include "questions/AnswerMatcher.h"
#include "questions/Autocompleter.h"
#include "questions/GraphemeEquivalences.h"
#include "questions/HashText.h"
#include "questions/Question.h"
#include "questions/QuestionManager.h"
#include "tools/qbank/BankWriter.h"

namespace qbank {

namespace {

// The error text in CheckShape spells out "1 to 8", so changing this limit means changing that
// message too.
constexpr u32 kMaxAnswers = 8;
// Applies to the key and to each typed group of an equivalence, counted in bytes; the error text
// in CheckBank spells out 5.
constexpr size_t kMaxGroupLength = 5;

// Only lower-case ASCII passes, so a wording such as "Photo" or "t-shirt" fails the shape check.
bool IsWordingChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
}

// Returns the split by value so callers can compare it or loop over it inline.
std::vector<std::string> Words(const std::string& text, char separator) {
    std::vector<std::string> words;
    QZ2011::SplitWords(text, separator, words);
    return words;
}

void CheckShape(const BankQuestion& q, Diagnostics& d) {
    // DecadeOfId reads the decade from the id text; comparing it with the decade of the file the
    // question came from catches an id placed in the wrong file.
    if (QZ2011::QuestionManager::DecadeOfId(q.id.c_str()) != q.decade)
        d.Error(q.place, "id " + q.id + " does not belong to this decade's file");
    if (q.answers.empty() || q.answers.size() > kMaxAnswers)
        d.Error(q.place, q.id + " has " + std::to_string(q.answers.size()) + " answers (1 to 8)");
    if (q.wrong.empty())
        d.Error(q.place, q.id + " has no wrong answer");
    // Points may not rise down the list, but equal neighbours pass: 30, 30, 20 is accepted and 20,
    // 30 is not.
    for (size_t i = 1; i < q.answers.size(); ++i)
        if (q.answers[i].points > q.answers[i - 1].points)
            d.Error(q.answers[i].place, "answers are not ranked by points");
    for (const BankAnswer& a : q.answers) {
        if (a.text.empty())
            d.Error(a.place, "answer without display text");
        for (const auto& group : a.groups)
            for (const std::string& wording : group) {
                // An empty wording starts out false, so it fails even though the loop has no
                // characters to reject.
                bool clean = !wording.empty();
                for (char c : wording)
                    clean = clean && IsWordingChar(c);
                if (!clean)
                    d.Error(a.place, "wording \"" + wording + "\" may hold only a-z, 0-9, spaces and _");
            }
        // The first display form is lower-cased and split on spaces, then compared word by word
        // with each wording split on '_': for "Photos/Photographs" this gives ["photos"], which
        // the wording "photos" matches.
        std::vector<std::string> first = Words(QZ2011::ToLowerCopy(FirstForm(a.text)), ' ');
        bool listed = false;
        for (const auto& group : a.groups)
            for (const std::string& wording : group)
                listed = listed || Words(wording, '_') == first;
        if (!listed)
            d.Error(a.place, "\"" + FirstForm(a.text) + "\" is none of the answer's wordings");
    }
}

void CheckLimits(const BankQuestion& q, Diagnostics& d) {
    size_t wordings = 0;
    std::set<std::string> distinct;
    for (const BankAnswer& a : q.answers)
        for (const auto& group : a.groups)
            for (const std::string& wording : group) {
                ++wordings;
                std::vector<std::string> words = Words(wording, '_');
                if (words.size() > kMaxWordsPerWording)
                    d.Error(a.place, q.id + ": \"" + wording + "\" has " + std::to_string(words.size()) +
                                         " words (at most " + std::to_string(kMaxWordsPerWording) + ")");
                for (const std::string& word : words) {
                    if (word.size() > kMaxWordLength)
                        d.Error(a.place, q.id + ": \"" + word + "\" has " + std::to_string(word.size()) +
                                             " letters (at most " + std::to_string(kMaxWordLength) + ")");
                    // Collects words across all answers of the question, so a word repeated in
                    // several wordings counts once toward the letter total below.
                    distinct.insert(word);
                }
            }
    if (wordings > kMaxWordings)
        d.Error(q.place,
                q.id + " has " + std::to_string(wordings) + " wordings (at most " + std::to_string(kMaxWordings) + ")");
    // For example, distinct words "photo" and "photos" add up to 11 letters against the 256 limit.
    size_t letters = 0;
    for (const std::string& word : distinct)
        letters += word.size();
    if (letters > kMaxDistinctLetters)
        d.Error(q.place, q.id + "'s distinct words have " + std::to_string(letters) + " letters (at most " +
                             std::to_string(kMaxDistinctLetters) + ")");
}

void WarnSharedWords(const BankQuestion& q, Diagnostics& d) {
    // Maps the HashText of each word to the set of answer indices that use it, so an answer using
    // a word twice still counts as one owner.
    std::map<u32, std::set<size_t>> owners;
    for (size_t i = 0; i < q.answers.size(); ++i)
        for (const auto& group : q.answers[i].groups)
            for (const std::string& wording : group)
                for (const std::string& word : Words(wording, '_'))
                    owners[QZ2011::HashText(word)].insert(i);
    for (size_t i = 0; i < q.answers.size(); ++i) {
        // Answers with a single variant group are skipped; only answers with two or more groups
        // can get this warning.
        if (q.answers[i].groups.size() < 2)
            continue;
        // Keeps the warning to one per word per answer, even when the word appears in several of
        // its wordings.
        std::set<std::string> warned;
        for (const auto& group : q.answers[i].groups)
            for (const std::string& wording : group)
                for (const std::string& word : Words(wording, '_'))
                    if (owners[QZ2011::HashText(word)].size() > 1 && warned.insert(word).second)
                        d.Warning(q.answers[i].place,
                                  "\"" + word +
                                      "\" is shared with another answer and never matches in this multi-group answer");
    }
}

// Runs the matcher on a freshly parsed copy of the question file.
int Judge(const std::string& file, const std::string& typed) {
    // A new Question for each call, so no state from an earlier judgement carries over; -2 marks a
    // parse failure, which CheckJudgements counts as naming no answer.
    QZ2011::Question question;
    if (!question.Parse(file.data(), u32(file.size())))
        return -2;
    return question.CheckAnswer(typed);
}

void CheckJudgements(const BankQuestion& q, Diagnostics& d) {
    // The question is serialized once and then reparsed for every typed text.
    std::string file = QuestionFileBytes(q);
    for (size_t i = 0; i < q.answers.size(); ++i) {
        const BankAnswer& a = q.answers[i];
        // The forms tried are the first display form as shown, then every wording with its
        // underscores turned into spaces.
        std::vector<std::string> typed{FirstForm(a.text)};
        for (const auto& group : a.groups)
            for (const std::string& wording : group)
                typed.push_back(TypedForm(wording));
        for (const std::string& t : typed) {
            int got = Judge(file, t);
            // Any other result is an error. If answer 0's wording is judged as 1, the message
            // quotes the text of answer 1; a negative result is reported as "no answer".
            if (got != int(i))
                d.Error(a.place, "typing \"" + t + "\" names " +
                                     (got < 0 ? std::string("no answer") : "\"" + q.answers[size_t(got)].text + "\""));
        }
    }
    for (const std::string& wrong : q.wrong) {
        int got = Judge(file, wrong);
        // A non-negative result means the wrong answer was accepted as a right one.
        if (got >= 0)
            d.Error(q.place, "wrong answer \"" + wrong + "\" names \"" + q.answers[size_t(got)].text + "\"");
    }
}

}  // namespace

// For example, "cowboy_hat" becomes "cowboy hat"; a wording without '_' comes back unchanged.
std::string TypedForm(const std::string& wording) {
    std::string typed = wording;
    for (char& c : typed)
        if (c == '_')
            c = ' ';
    return typed;
}

void CheckBank(const Bank& bank, Diagnostics& d) {
    std::map<std::string, SourcePlace> ids;
    for (const BankQuestion& q : bank.questions) {
        // emplace keeps the first place seen for an id, so every later duplicate points back to
        // that first line.
        auto [it, fresh] = ids.emplace(q.id, q.place);
        if (!fresh)
            d.Error(q.place,
                    "id " + q.id + " is also used at " + it->second.file + ":" + std::to_string(it->second.line));
        CheckShape(q, d);
        CheckLimits(q, d);
        WarnSharedWords(q, d);
    }
    // kMaxQuestions sets the bound; the number in the message is written out as text.
    if (bank.questions.size() > QZ2011::QuestionManager::kMaxQuestions)
        d.Error({"bank", 0}, "more than 2012 questions");
    for (const BankPair& p : bank.pairs) {
        // A pair needs a key of 1 to 5 bytes and at least one typed group, each also 1 to 5 bytes;
        // "ph > f, ff" passes.
        bool ok = !p.key.empty() && p.key.size() <= kMaxGroupLength && !p.typed.empty();
        for (const std::string& t : p.typed)
            ok = ok && !t.empty() && t.size() <= kMaxGroupLength;
        if (!ok)
            d.Error(p.place, "equivalence groups hold 1 to 5 characters");
    }
    // Judging needs well-formed questions and pairs, so any error so far stops the check before
    // the matcher is loaded.
    if (d.HasErrors())
        return;

    // Judge the answers as the game will: with these equivalences and this dictionary.
    std::string pairs = WordPairBytes(bank);
    // Loads into the matcher's global word-pair state; WordPairMap.Clear() at the end empties it
    // again.
    QZ2011::LoadWordPairs(pairs.data(), u32(pairs.size()));
    QZ2011::Autocompleter dictionary;
    std::string words = AutocompletionBytes(DictionaryWords(bank));
    dictionary.LoadFromBytes(words.data(), u32(words.size()));
    // The current dictionary is saved and restored after judging, so later matcher calls see what
    // they saw before.
    const QZ2011::Autocompleter* previous = QZ2011::GetMatcherDictionary();
    SetMatcherDictionary(&dictionary);
    for (const BankQuestion& q : bank.questions)
        CheckJudgements(q, d);
    SetMatcherDictionary(previous);
    WordPairMap.Clear();
}

}  // namespace qbank
