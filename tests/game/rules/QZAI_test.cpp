#include "game/rules/QZAI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/support/MatchHarness.h"
#include "tests/support/MatchStage.h"

using namespace QZ2011;
using namespace match_stage;
using GameServices::Bridge::RandomRange;

namespace {

// The computer family's player on a started context (no level unless a test enters one), its
// team actions and choices recorded; the question "Towel/Towels", "Sun cream", "Kite/Kites",
// "Ball" with three wrong answers.
class QZAITest : public MatchStageTest {
protected:
    struct Recorder : GameServices::KorvoGame::TeamActionListener,
                      IDelegateParam<GameServices::Entities::BaseTeamMember*> {
        Recorder(const char* n, std::vector<std::string>& all) : name(n), names(all) {}
        void Invoke(GameServices::KorvoGame::TeamActionData*) override { names.push_back(name); }
        void Invoke(GameServices::Entities::BaseTeamMember*) override { names.push_back(name); }
        std::string name;
        std::vector<std::string>& names;
    };

    void SetUp() override {
        MatchStageTest::SetUp();
        TestQuestion question;
        question.answers = {{30, "Towel/Towels", {{"towel"}}},
                            {20, "Sun cream", {{"sun_cream"}}},
                            {10, "Kite/Kites", {{"kite"}}},
                            {5, "Ball", {{"ball"}}}};
        question.wrong = {kWrong.begin(), kWrong.end()};
        TestQuestion one = question, none = question;
        one.answers.resize(1);
        none.answers.clear();
        UseQuestions({question, one, none});
        Load(0xF);
        context.GetTeamActionManager()->SetEnabled(true);
        for (Recorder* r : {&buzz, &answer})
            context.GetTeamActionManager()->ListenTeamAction(r, r->name.c_str());
        match().PlayOrPassChosenEvent.AddDelegate(&chosen);
        ai.Initialize(context.m_ComputerFamily, context.m_PlayerOneFamily->m_Members[1]);
        ai.Update(0);  // reads the level data, takes the team actions
    }
    void TearDown() override {
        for (Recorder* r : {&buzz, &answer})
            context.GetTeamActionManager()->UnlistenTeamAction(r, r->name.c_str());
        match().PlayOrPassChosenEvent.RemoveDelegate(&chosen);
        MatchStageTest::TearDown();
    }

    Question& question() { return *context.GetQuestionManager()->CurrentQuestion(); }
    // The question afresh, the answers outside the bit mask found.
    void Load(int unfound) {
        Question* q = context.GetQuestionManager()->LoadQuestion(0);
        for (int i = 0; i < 4; ++i)
            if (!(unfound >> i & 1))
                q->CheckAnswer(std::vector<const char*>{"towel", "sun cream", "kite", "ball"}[i]);
    }
    void Situation(i32 phase, i32 family = 0, i32 round = 1, i32 winner = -1) {
        context.m_GamePhase = phase, context.m_CurrentFamily = family, context.m_AIMayAct = 1;
        context.m_RoundCounter = round, context.m_FaceOffWinner = winner, context.m_BuzzOwner = -1;
        context.m_AIAnswerStarted = context.m_AIBusy = 0;
        names.clear();
    }
    // The watch step and a wait long enough for any action: the chosen answer.
    i32 Answer(i32 phase, i32 round = 1) {
        Situation(phase, 0, round);
        ai.Update(1);
        ai.Update(10000);
        return context.m_ChosenAnswerIndex;
    }
    // Both generators restarted from the seed, as the harness seeds a match.
    static constexpr auto Seed = &match::MatchHarness::Seed;

    const std::set<std::string> kWrong = {"Snow", "Piano", "Tax forms"};
    std::vector<std::string> names;
    Recorder buzz{"BuzzSinglePlayer", names}, answer{"EnterAIAnswer", names}, chosen{"PlayOrPass", names};
    QZAI ai;
};

}  // namespace

// Each wait starts in its phase and turn only and acts after its drawn delay, base + step x
// draw(0, n) (replaying the seed gives the draw); after acting, no second action in the turn.
// The chances of a right answer follow the tuning.
TEST_F(QZAITest, DelaysFollowTheirFormulasAndChancesTheTuning) {
    const i32 length = i32(std::strlen(question().Text()));
    struct Case {
        i32 phase, family = 0, round, winner = -1, speed, base = -1, step = 0;
        u32 n = 0;
        const char* action = nullptr;
    };
    // clang-format off
    const Case cases[] = {
        {.phase = PhaseFaceOffBuzz, .family = 3, .round = 1, .speed = 9, .base = 50 * length, .step = 500, .n = 4,
         .action = "BuzzSinglePlayer"},
        {.phase = PhaseSuddenDeathBuzz, .family = 3, .round = 5, .speed = 5, .base = 50 * (length + 80), .step = 500,
         .n = 4, .action = "BuzzSinglePlayer"},
        {.phase = PhaseFaceOffFirstAnswer, .round = 1, .speed = 9, .base = 5013, .step = 200, .n = 7,
         .action = "EnterAIAnswer"},
        {.phase = PhaseFaceOffWon, .round = 1, .winner = 1, .speed = 9, .base = 3500, .step = 100, .n = 8,
         .action = "PlayOrPass"},
        {.phase = PhaseSuddenDeathSecondAnswer, .round = 5, .speed = 9, .base = 4013, .step = 200, .n = 7,
         .action = "EnterAIAnswer"},
        {.phase = PhaseSteal, .round = 3, .winner = 0, .speed = 9, .base = 8013, .action = "EnterAIAnswer"},
        {.phase = PhaseRoundAnswers, .round = 4, .winner = 1, .speed = 9, .base = 6013, .step = 100, .n = 11,
         .action = "EnterAIAnswer"},
        // Not its turn, not sudden death, the face-off decided, no turn phase.
        {.phase = PhaseFaceOffSecondAnswer, .family = 1, .round = 1, .speed = 9},
        {.phase = PhaseSuddenDeathFirstAnswer, .round = 4, .speed = 9},
        {.phase = PhaseFaceOffBuzz, .round = 1, .winner = 0, .speed = 9},
        {.phase = PhaseFaceOffFirstAnswer, .round = 1, .winner = 1, .speed = 9},
        {.phase = PhasePlayOrPass, .round = 1, .winner = 1, .speed = 9}};
    // clang-format on
    for (const Case& c : cases)
        for (u32 seed : {1u, 99u}) {
            SCOPED_TRACE("phase " + std::to_string(c.phase) + " seed " + std::to_string(seed));
            Seed(seed);
            const i32 expected = c.base + c.step * (c.n ? i32(RandomRange(0, c.n)) : 0);
            const bool buzz = c.phase == PhaseFaceOffBuzz || c.phase == PhaseSuddenDeathBuzz;
            Seed(seed);
            ai.m_BuzzerSpeed = c.speed;
            Situation(c.phase, c.family, c.round, c.winner);
            i32 ms = -1;
            for (i32 t = 0; t <= 12000 && ms < 0; ++t) {
                ai.Update(1);
                ms = names.empty() ? -1 : t;
            }
            EXPECT_EQ(ms, expected);
            if (buzz)  // the buzz moves the match on
                context.m_GamePhase = c.phase + 1;
            for (int t = 0; t < 100; ++t)
                ai.Update(100);
            EXPECT_EQ(names, c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{});
            EXPECT_EQ(context.m_BuzzOwner, buzz && c.action ? 1 : -1);
        }

    // Right with chance tuning / 9 (the steal's counting the answers left, bounded; sudden death
    // 2 / 9 whatever the tuning), judged by the published pick over seeded runs.
    struct Row {
        i32 phase, round, accuracy, strength, steal, unfound, trials;
        double share, tolerance = 0.0;
    };
    // clang-format off
    const Row rows[] = {
        {.phase = PhaseFaceOffFirstAnswer, .round = 1, .accuracy = 0, .strength = 9, .steal = 9, .unfound = 0xF,
         .trials = 900, .share = 0.0},
        {.phase = PhaseFaceOffSecondAnswer, .round = 1, .accuracy = 9, .strength = 0, .steal = 0, .unfound = 0xF,
         .trials = 900, .share = 1.0},
        {.phase = PhaseFaceOffSecondAnswer, .round = 1, .accuracy = 6, .strength = 0, .steal = 0, .unfound = 0xF,
         .trials = 9000, .share = 6 / 9.0, .tolerance = 0.02},
        {.phase = PhaseRoundAnswers, .round = 1, .accuracy = 9, .strength = 0, .steal = 9, .unfound = 0xF,
         .trials = 900, .share = 0.0},
        {.phase = PhaseRoundAnswers, .round = 1, .accuracy = 9, .strength = 5, .steal = 9, .unfound = 0xF,
         .trials = 9000, .share = 5 / 9.0, .tolerance = 0.02},
        {.phase = PhaseSteal, .round = 1, .accuracy = 9, .strength = 9, .steal = 4, .unfound = 0x8, .trials = 9000,
         .share = 1 / 9.0, .tolerance = 0.02},
        {.phase = PhaseSteal, .round = 1, .accuracy = 9, .strength = 9, .steal = 2, .unfound = 0x8, .trials = 900,
         .share = 0.0},
        {.phase = PhaseSuddenDeathFirstAnswer, .round = 5, .accuracy = 9, .strength = 9, .steal = 9, .unfound = 0xF,
         .trials = 9000, .share = 2 / 9.0, .tolerance = 0.02},
        {.phase = PhaseSteal, .round = 1, .accuracy = 0, .strength = 0, .steal = INT32_MAX, .unfound = 0x8,
         .trials = 90, .share = 1.0}};
    // clang-format on
    for (const Row& c : rows) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + " share " + std::to_string(c.share));
        Seed(5);
        ai.m_AnswerAccuracy = c.accuracy, ai.m_BasicRoundStrength = c.strength, ai.m_Steal = c.steal;
        int right = 0;
        for (int i = 0; i < c.trials; ++i) {
            Load(c.unfound);
            right += Answer(c.phase, c.round) >= 0;
            ASSERT_EQ(names, std::vector<std::string>{"EnterAIAnswer"});
        }
        EXPECT_NEAR(double(right) / c.trials, c.share, c.tolerance);
    }
    // A hostile tuning value neither wraps the delay round nor overflows; no question is no text.
    context.GetQuestionManager()->UnloadQuestion();
    ai.m_BuzzerSpeed = INT32_MIN;
    Situation(PhaseFaceOffBuzz, 3);
    ai.Update(1);
    EXPECT_EQ(ai.m_BuzzCountdown, INT32_MAX);
}

// A right pick is typed up to its first "/" (whole without one) and found; with nothing left a
// wrong answer.
TEST_F(QZAITest, RightPicksAreTypedAndFound) {
    ai.m_AnswerAccuracy = ai.m_BasicRoundStrength = 9;
    struct Case {
        i32 phase, unfound;
        const char* typed;
    };
    for (const Case& c : {Case{8, 0, "Towel"}, Case{12, 3, "Ball"}, Case{9, 2, "Kite"}, Case{12, -1, nullptr}}) {
        Load(c.unfound < 0 ? 0 : 1 << c.unfound);
        context.m_ChosenAnswerIndex = 1;
        EXPECT_EQ(Answer(c.phase), c.unfound);
        const std::string typed = context.m_TypedAnswer.c_str();
        EXPECT_TRUE(c.typed ? typed == c.typed : kWrong.count(typed) == 1) << typed;
        EXPECT_EQ(question().RemainingRightAnswers(), 0u);
    }
}

// The sudden-death top answer as stored and left unfound.
TEST_F(QZAITest, SuddenDeathTypesTheTopAnswerAsStored) {
    ai.m_AnswerAccuracy = ai.m_BasicRoundStrength = 9;
    u32 seed = 0;  // one whose sudden-death draw is right
    do {
        Seed(++seed);
        RandomRange(0, 7);
    } while (RandomRange(1, 10) > 2);
    for (u32 n : {0u, 1u, 2u}) {  // four answers, one, none
        context.GetQuestionManager()->LoadQuestion(n);
        Seed(seed);
        EXPECT_EQ(Answer(PhaseSuddenDeathFirstAnswer, 5), n < 2 ? 0 : -1);
        const std::string typed = context.m_TypedAnswer.c_str();
        EXPECT_TRUE(n < 2 ? typed == "Towel/Towels" : kWrong.count(typed) == 1) << typed;
        EXPECT_EQ(question().RemainingRightAnswers(), question().AnswerCount());
    }
}

TEST_F(QZAITest, WrongAnswersComeOnceBeforeRepeats) {
    Load(0xF);
    ai.m_AnswerAccuracy = 0;
    std::set<std::string> given;
    for (size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(Answer(PhaseFaceOffFirstAnswer), -1);
        given.insert(context.m_TypedAnswer.c_str());
        EXPECT_EQ(given.size(), std::min<size_t>(i, 3));
    }
    EXPECT_EQ(given, kWrong);
}

// Play or pass: d of 1 or 2 passes (the turn goes to player one's family), any other d plays; the
// choice is announced once and the turn used up.
TEST_F(QZAITest, PlayOrPassFollowsTheDecisionDraw) {
    ai.m_AnswerAccuracy = 0, ai.m_BasicRoundStrength = 9;
    std::set<bool> passed;
    for (u32 seed = 1; seed <= 40; ++seed) {
        Seed(seed);
        RandomRange(0, 8);
        const i32 d = i32(RandomRange(1, 10));
        passed.insert(d <= 2);
        Seed(seed);
        context.m_PlayChosen = d <= 2;
        Answer(PhaseFaceOffWon);
        EXPECT_EQ(Values(context.m_PlayChosen, context.m_CurrentFamily, context.m_AIMayAct,
                         names == std::vector<std::string>{"PlayOrPass"}),
                  Values(d > 2, d <= 2, 0, true));
    }
    EXPECT_EQ(passed.size(), 2u);
}

// Every wait: busy while it runs; a skip makes it act at the next update; a turn taken away (time
// up) drops the wait there without acting. The buzz countdown: player one's buzz stops it;
// outliving the buzz phase with nobody buzzing, it still buzzes.
TEST_F(QZAITest, WaitsEndOnTimeOnSkipOrTimeUp) {
    ai.m_AnswerAccuracy = 0, ai.m_BasicRoundStrength = 9;
    enum Event { None, Skip, TimeUp, PlayerOneBuzz, BuzzPhaseOver };
    struct Wait {
        i32 phase, round, winner = -1;
        Event event;
        bool actsNext = false, acts;
    };
    std::vector<Wait> waits = {{.phase = PhaseFaceOffBuzz, .round = 1, .event = PlayerOneBuzz, .acts = false},
                               {.phase = PhaseFaceOffBuzz, .round = 1, .event = BuzzPhaseOver, .acts = true}};
    for (i32 phase :
         {PhaseFaceOffFirstAnswer, PhaseFaceOffWon, PhaseRoundAnswers, PhaseSteal, PhaseSuddenDeathSecondAnswer})
        for (Event event : {None, Skip, TimeUp})
            waits.push_back({.phase = phase,
                             .round = phase == PhaseSuddenDeathSecondAnswer ? 5 : 1,
                             .winner = phase < PhaseFaceOffWon || phase > PhaseSuddenDeathFirstAnswer ? -1 : 1,
                             .event = event,
                             .actsNext = event == Skip,
                             .acts = event != TimeUp});
    for (const Wait& c : waits) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + " event " + std::to_string(c.event));
        Situation(c.phase, c.phase == PhaseFaceOffBuzz ? 3 : 0, c.round, c.winner);
        ai.Update(1);
        ai.Update(10);
        EXPECT_EQ(context.m_AIBusy, c.phase != PhaseFaceOffBuzz);
        context.m_AIAnswerStarted = c.event == Skip || c.event == TimeUp;  // the time may run out after a skip
        context.m_AIMayAct = c.event != TimeUp, context.m_BuzzOwner = c.event == PlayerOneBuzz ? 0 : -1;
        context.m_GamePhase = c.event == BuzzPhaseOver ? 8 : c.phase;
        ai.Update(1);
        EXPECT_EQ(
            Values(!names.empty(), ai.m_State == QZAI::StateWatch, context.m_AIBusy + context.m_AIAnswerStarted),
            Values(c.actsNext, c.event == Skip || c.event == TimeUp || c.event == PlayerOneBuzz, c.event == None));
        for (int t = 0; t < 200; ++t)
            ai.Update(100);
        EXPECT_EQ(names.size(), c.acts ? 1u : 0u);
    }
}

// The tuning of the chosen decade and difficulty is read at the first update after a Reset:
// numbers, the family's name, the context's member names (men first); a level without the record
// is reported once per Reset and the values held stay.
TEST_F(QZAITest, TheTuningIsReadOncePerReset) {
    std::string tuning;
    for (const char* v : {"BuzzerSpeed_Medium80>6", "AnswerAccuracy_Medium80>5", "AnswerDifficulty_Medium80>4",
                          "BasicRoundStrength_Medium80>3", "Steal_Medium80>2", "String_FamilyName_Medium80>Olvira",
                          "String_male1_Medium80>Glenn", "String_male2_Medium80>Troy",
                          "String_female1_Medium80>Deborah", "String_female2_Medium80>Kimberly"})
        tuning += std::string("<") + v + "</" + std::string(v, std::strchr(v, '>')) + ">";
    home.Write("-xml/levels/stage_0.xml",
               "<root><Level><ApplicationData>" + tuning + "</ApplicationData></Level></root>");
    home.Write("-xml/levels/stage_1.xml", "<root><Level/></root>");
    context.m_Decade = context.m_Difficulty = 1;
    for (const char* level : {"stage_0", "stage_1"}) {
        Go(level, 30);
        const bool missing = level[6] == '1';
        for (int reset = 0; reset < 2; ++reset) {
            log.Clear();
            ai.m_TeamActionManager = nullptr;
            ai.Reset();
            ai.m_BuzzerSpeed = 1;
            ai.Update(16);
            EXPECT_TRUE(ai.m_RoundAnswerCountdown == 4013 && ai.m_TeamActionManager == context.GetTeamActionManager());
            for (int i = 0; i < 5; ++i)
                ai.Update(16);
            EXPECT_EQ(Values(LogCount("Missing applicationData  for the level !"), ai.m_BuzzerSpeed,
                             ai.m_AnswerAccuracy, ai.m_AnswerDifficulty, ai.m_BasicRoundStrength, ai.m_Steal),
                      Values(missing, missing ? 1 : 6, 5, 4, 3, 2));
            std::string family = context.m_ComputerFamily->m_Name.c_str();
            for (const TString<char>& name : context.m_SecondFamilyMemberNames)
                family += std::string(" ") + name.c_str();
            EXPECT_EQ(family, "Olvira Glenn Troy Deborah Kimberly");
        }
    }
}
