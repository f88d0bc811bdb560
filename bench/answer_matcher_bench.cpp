// The answer matcher: whole checks (exact, misspelt listed and unlisted words, longer texts,
// no match, a 60-character near-miss word, a wrong 40-character answer to a 10-answer
// question), the grapheme search, dictionary lookups, and
// the question bank's start-up plus the loading of every question of the sample bank.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/AGData.h"
#include "engine/core/AGResourceManager.h"
#include "engine/core/PcDirectory.h"
#include "questions/AnswerMatcher.h"
#include "questions/Autocompleter.h"
#include "questions/GraphemeEquivalences.h"
#include "questions/QuestionManager.h"
#include "tools/qbank/BankSource.h"
#include "tools/qbank/BankWriter.h"

namespace {

// The six-answer question most CheckAnswer cases run against; 'microwave' is one of its listed
// spellings, while 'toasted' and 'fotograf' are not listed, so those cases test near misses.
const char* const kQuestionSource =
    "? 80-9001 Name something you would find on a kitchen counter.\n"
    "= 30 Microwave: microwave, microwave_oven, microwaves\n"
    "= 24 Toaster: toaster, toasters, four_slice_toaster\n"
    "= 16 Food processor/Blender: food_processor, blender, mixer\n"
    "= 12 Photograph/Photo: photograph, photo, family_photograph\n"
    "= 10 Kettle: kettle, electric_kettle\n"
    "= 8 Spice rack/Herbs: spice_rack, herbs, spices\n"
    "- a bean to cup machine\n"
    "- a smart display\n";

// Ten answers, as many as a question may need when the board is full.
const char* const kTenAnswerSource =
    "? 80-9002 Name something you keep in a kitchen drawer.\n"
    "= 22 Cutlery/Knives and forks: cutlery, knives_and_forks, knives, forks, spoons, teaspoons\n"
    "= 16 Tea towel: tea_towel, tea_towels, dish_cloth, dishcloth\n"
    "= 12 Scissors: scissors, kitchen_scissors\n"
    "= 10 Bottle opener/Opener: bottle_opener, opener, corkscrew, cork_screw\n"
    "= 9 Batteries: batteries, battery\n"
    "= 8 Takeaway menus/Menus: takeaway_menus, takeaway_menu, menus, leaflets\n"
    "= 7 Sellotape/Tape: sellotape, tape, sticky_tape\n"
    "= 6 Tin opener: tin_opener, can_opener\n"
    "= 5 Rubber bands/Elastic bands: rubber_bands, elastic_bands, rubber_band\n"
    "= 5 Matches: matches, matchbox, lighter\n"
    "- a toaster\n";

// Sixty 'm' characters; adversarial_60 keeps its last 51 after 'microwave', giving a 60-character
// word that starts with a listed answer, and IsWord word_60 looks it up whole.
const std::string k60 = std::string(60, 'm');

// Returns the file's bytes unchanged, since binary mode does no line-ending conversion; a file
// that cannot be opened gives an empty string, so a missing source reads as an empty one.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bench question with the sample bank's equivalences and a dictionary of its words, the
// sample bank's extra words and "toasted" (a real word one slip from "toaster").
struct Fixture {
    // The two questions are read in this order, so questions[0] is the six-answer one and
    // questions[1] the ten-answer one; the diagnostics are collected but not checked.
    Fixture() {
        qbank::Bank bank;
        qbank::Diagnostics d;
        qbank::ReadDecadeSource(kQuestionSource, "bench", 1, bank, d);
        qbank::ReadEquivalenceSource(ReadText(TALLYVOX_QUESTION_SOURCES "/equivalences.txt"), "eq", bank, d);
        // Appending ' toasted' makes it a dictionary word, which the misspelt_known_word cases
        // rely on.
        qbank::ReadDictionarySource(ReadText(TALLYVOX_QUESTION_SOURCES "/dictionary.txt") + " toasted", bank);
        qbank::ReadDecadeSource(kTenAnswerSource, "bench", 1, bank, d);
        // The bank is turned into byte forms that are kept as members, so Use can load them again
        // at any later time.
        question = qbank::QuestionFileBytes(bank.questions[0]);
        tenAnswers = qbank::QuestionFileBytes(bank.questions[1]);
        pairs = qbank::WordPairBytes(bank);
        words = qbank::AutocompletionBytes(qbank::DictionaryWords(bank));
        Use();
    }
    // Installs this fixture's word pairs and dictionary in the matcher, whose state is shared by
    // every benchmark in the binary.
    void Use() {
        QZ2011::LoadWordPairs(pairs.data(), u32(pairs.size()));
        dictionary.LoadFromBytes(words.data(), u32(words.size()));
        SetMatcherDictionary(&dictionary);
    }
    std::string question;
    std::string tenAnswers;
    std::string pairs;
    std::string words;
    QZ2011::Autocompleter dictionary;
};

// Builds the fixture once, on the first call, then reruns Use on every call, because
// GraphemeDistanceAdversarial loads its own word pairs and each benchmark must start from the
// sample bank's.
Fixture& Shared() {
    static Fixture fixture;
    fixture.Use();
    return fixture;
}

// Parses and checks once before timing to learn whether the typed text matches (a non-negative
// answer index); only a match makes the loop reparse, so no-match cases time the check alone.
void CheckAnswerOf(benchmark::State& state, const std::string& file, const std::string& typed) {
    QZ2011::Question q;
    q.Parse(file.data(), u32(file.size()));
    int result = q.CheckAnswer(typed);
    const bool matches = result >= 0;
    for (auto _ : state) {
        if (matches) {
            // A match marks its answer found: start each round from a fresh question.
            state.PauseTiming();
            q.Parse(file.data(), u32(file.size()));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(result = q.CheckAnswer(typed));
    }
    // The label shows the answer the last check returned, negative for none, and how many answers
    // the question has.
    state.SetLabel("answer " + std::to_string(result) + " of " + std::to_string(q.AnswerCount()));
}

void CheckAnswer(benchmark::State& state, const std::string& typed) {
    CheckAnswerOf(state, Shared().question, typed);
}
BENCHMARK_CAPTURE(CheckAnswer, exact, std::string("microwave"));
BENCHMARK_CAPTURE(CheckAnswer, misspelt_known_word, std::string("toasted"));
BENCHMARK_CAPTURE(CheckAnswer, misspelt_unknown_word, std::string("fotograf"));
BENCHMARK_CAPTURE(CheckAnswer, three_words, std::string("a food processor"));
BENCHMARK_CAPTURE(CheckAnswer, fifteen_words,
                  std::string("i think it would have to be the food processor or maybe the kettle then"));
BENCHMARK_CAPTURE(CheckAnswer, no_match, std::string("giraffe"));
BENCHMARK_CAPTURE(CheckAnswer, adversarial_60, std::string("microwave") + k60.substr(9));

void CheckAnswerTen(benchmark::State& state, const std::string& typed) {
    CheckAnswerOf(state, Shared().tenAnswers, typed);
}
BENCHMARK_CAPTURE(CheckAnswerTen, exact, std::string("rubber bands"));
BENCHMARK_CAPTURE(CheckAnswerTen, wrong_40, std::string("a wooden bread bin with a broken old lid"));

// Shared loads the sample bank's word pairs that the distances use; the words carry '!' at each
// end, as the adversarial case builds them too.
void GraphemeDistanceBench(benchmark::State& state, const std::string& a, const std::string& b) {
    Shared();
    int d = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(d = QZ2011::GraphemeDistance(a, b));
    state.SetLabel("distance " + std::to_string(d));
}
BENCHMARK_CAPTURE(GraphemeDistanceBench, exact, std::string("!microwave!"), std::string("!microwave!"));
BENCHMARK_CAPTURE(GraphemeDistanceBench, misspelt, std::string("!photograph!"), std::string("!fotograf!"));
BENCHMARK_CAPTURE(GraphemeDistanceBench, no_match, std::string("!microwave!"), std::string("!giraffe!"));

// Two 60-character words that differ in their last letter, with 40 pairs that regroup runs
// of one letter: without remembering failed positions this search is exponential.
void GraphemeDistanceAdversarial(benchmark::State& state) {
    // Every ordered pair of different runs of 1 to 5 'a's gives 5 × 4 = 20 pairs; the loop below
    // adds the single-letter pairs b→c, c→d and so on up to u→v to reach 40.
    qbank::Bank bank;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            if (i != j)
                bank.pairs.push_back({std::string(i, 'a'), {std::string(j, 'a')}, {}});
    for (char c = 'b'; bank.pairs.size() < 40; ++c)
        bank.pairs.push_back({std::string(1, c), {std::string(1, char(c + 1))}, {}});
    const std::string pairs = qbank::WordPairBytes(bank);
    QZ2011::LoadWordPairs(pairs.data(), u32(pairs.size()));
    // Both strings are 60 characters: '!', 57 'a's, one differing letter and '!'.
    const std::string a = "!" + std::string(57, 'a') + "x!";
    const std::string b = "!" + std::string(57, 'a') + "z!";
    int d = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(d = QZ2011::GraphemeDistance(a, b));
    state.SetLabel("distance " + std::to_string(d));
    // Loads the sample bank's word pairs again, replacing the ones loaded above, so the matcher's
    // shared state is the fixture's afterwards.
    Shared();
}
BENCHMARK(GraphemeDistanceAdversarial);

void IsWord(benchmark::State& state, const std::string& word) {
    Fixture& f = Shared();
    bool listed = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(listed = f.dictionary.IsWord(word));
    state.SetLabel(listed ? "listed" : "not listed");
}
BENCHMARK_CAPTURE(IsWord, exact, std::string("microwave"));
BENCHMARK_CAPTURE(IsWord, misspelt_known_word, std::string("toasted"));
BENCHMARK_CAPTURE(IsWord, misspelt_unknown_word, std::string("mikrowave"));
BENCHMARK_CAPTURE(IsWord, no_match, std::string("zzyzx"));
BENCHMARK_CAPTURE(IsWord, word_60, k60);

// Start-up of the question bank (equivalences and index) and the loading of every question
// of the sample bank compiled by the build.
void InitializeAndLoadBank(benchmark::State& state) {
    // The manager reads through a local resource manager installed as the instance, with a data
    // provider and the build's compiled bank mounted as a folder; all of it is undone after the
    // loop, so later benchmarks find no instance set.
    AGResourceManager resources;
    AGResourceManager::SetInstance(&resources);
    resources.RegisterProvider(new AGProvider<AGData>(TypeKey::Data));
    PcDirectory package;
    package.Mount(TALLYVOX_QUESTION_BANK ".dir", false);
    u32 loaded = 0;
    for (auto _ : state) {
        // A fresh manager each round, so every iteration times Initialize plus every LoadQuestion;
        // a question counts only when its load returns non-null.
        QZ2011::QuestionManager manager({});
        manager.Initialize();
        loaded = 0;
        for (u32 n = 0; n < manager.QuestionCount(); ++n)
            loaded += manager.LoadQuestion(n) != nullptr;
    }
    package.Unmount();
    AGResourceManager::SetInstance(nullptr);
    // No question loaded means the mount found no bank, so the run is reported as an error rather
    // than as a time for nothing.
    if (loaded == 0)
        state.SkipWithError("the sample bank is missing: build the question_bank target");
    // Items are iterations × questions, so the report gives questions loaded per second.
    state.SetItemsProcessed(state.iterations() * int64_t(loaded));
    state.SetLabel(std::to_string(loaded) + " questions");
    Shared();
}
BENCHMARK(InitializeAndLoadBank)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
