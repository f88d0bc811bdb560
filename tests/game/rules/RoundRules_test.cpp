#include "game/rules/RoundRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MatchStage.h"

using namespace QZ2011;
using namespace match_stage;

namespace {

constexpr i32 C = QZ2011GameContext::kComputerFamily;
constexpr i32 P1 = QZ2011GameContext::kPlayerOneFamily;
constexpr i32 P2 = QZ2011GameContext::kPlayerTwoFamily;
using B = QZBehaviorCharacter;
constexpr u8 B::*kGestures[] = {&B::WinMedRequest, &B::WinMedFamilyRequest, &B::LoseSmallRequest,
                                &B::LoseSmallFamilyRequest};

// The rules on the entered stage level, with one question of eight answers ranked 80 down to
// 73 points ("word<n>" names answer n), and the show's 100 ms sequences.
class RoundRulesTest : public MatchStageTest {
protected:
    void SetUp() override {
        MatchStageTest::SetUp();
        Enter(StageLevel());
        UseQuestions({WordQuestion(8)});
    }
    // A one- or two-player match in a phase, round and decade, the buzz owner and the family at the turn, the
    // bank; scores 0; the question afresh with its first `found` answers found.
    struct Match {
        bool two = false;
        i32 phase = PhaseShowStart, round = 1, buzz = 0, family = P1;
        u32 decade = 0, bank = 0;
        int found = 0;
    };
    Question* Set(const Match& m) {
        StopShow();
        context.m_TwoPlayers = m.two ? 1 : 0;
        context.m_GamePhase = m.phase;
        context.m_RoundCounter = m.round;
        context.m_BuzzOwner = m.buzz;
        context.m_FaceOffWinner = -1;
        context.m_CurrentFamily = m.family;
        context.m_Decade = m.decade;
        context.m_RoundBank = m.bank;
        context.m_TimeUp = context.m_AnswerAgain = context.m_WentToSuddenDeath = context.m_AnswerPending = 0;
        context.m_AnswerTurnPending = context.m_StruckOutAnswers = 0;
        context.m_AIMayAct = 1;
        for (Family* f : {context.m_PlayerOneFamily, context.m_ComputerFamily, context.m_PlayerTwoFamily})
            f->m_Score = f->m_Strikes = 0;
        context.m_PlayerOneFamily->m_Side = 0;
        context.m_ComputerFamily->m_Side = context.m_PlayerTwoFamily->m_Side = 1;
        record() = AnswerResult{};
        for (int i = 0; i < 8; ++i) {
            match().GetContestant(i)->SetVisible(true);
            for (u8 B::*request : kGestures)
                match().GetContestant(i)->m_Behavior.*request = 0;
        }
        log.Clear();
        events.Attach(match());
        return bank->Reload(m.found);
    }
    RoundRules& rules() { return context.GetRoundRules(); }
    AnswerResult& record() { return *context.m_AnswerRecord; }
    void Dispatch(i32 index) {
        record().m_AnswerIndex = index;
        rules().DispatchAnswerResult(record());
    }
    Family& Of(i32 slot) {
        return *(slot == C    ? context.m_ComputerFamily
                 : slot == P1 ? context.m_PlayerOneFamily
                              : context.m_PlayerTwoFamily);
    }
    // Each award check made without a profile for player 0 reports this once.
    size_t Awards() const { return LogCount("No profile was found assigned to player id = 0"); }
    // The contestants with that request set (shown with none): 10 for each on the left, 1 for
    // each on the right.
    int Gestures(u8 B::*request = nullptr) {
        int n = 0;
        for (int i = 0; i < 8; ++i) {
            const QZCharacter* member = match().GetContestant(i);
            n += (request ? member->m_Behavior.*request : member->Visible) ? (i < 4 ? 10 : 1) : 0;
        }
        return n;
    }
};

// Runs the body once for each row of a table; a failure names the row's index.
#define FOR_EACH_ROW(r, rows)  \
    for (const auto& r : rows) \
        if (::testing::ScopedTrace trace(__FILE__, __LINE__, std::to_string(&r - rows)); true)

}  // namespace

// The face-off rows, one- and two-player: the buzzing family's top answer (or any right one in a
// replay) wins at once; else the other family answers and the better rank wins, ties to the second
// family; both missing replays once, then opens the round. Player one's win in the 00s is an award check.
TEST_F(RoundRulesTest, FaceOffDecidesTheWinner) {
    // clang-format off
    const struct Row {
        bool two = false;
        i32 phase, decade = 0, replay = 0, buzz = 0, family = P1, first = -1, index;
        i32 nextPhase, winner = -1, nextFamily = P1, nextReplay = 0;
        const char* sequence = "";
        size_t awards = 0;
    } rows[] = {
        {.phase = PhaseFaceOffFirstAnswer, .index = 0, .nextPhase = PhaseFaceOffWon, .winner = 0, .awards = 1},
        {.phase = PhaseFaceOffFirstAnswer, .index = 3, .nextPhase = PhaseFaceOffSecondAnswer, .nextFamily = C},
        {.phase = PhaseFaceOffFirstAnswer, .decade = 1, .index = 1, .nextPhase = PhaseFaceOffSecondAnswer,
         .nextFamily = C, .awards = 1},
        {.phase = PhaseFaceOffFirstAnswer, .replay = 1, .buzz = 1, .family = C, .index = 4,
         .nextPhase = PhaseFaceOffWon, .winner = 1, .nextFamily = C, .nextReplay = 1},
        {.phase = PhaseFaceOffFirstAnswer, .buzz = 1, .family = C, .index = -1, .nextPhase = PhaseFaceOffSecondAnswer},
        {.phase = PhaseFaceOffFirstAnswer, .decade = 1, .buzz = -1, .index = 2, .nextPhase = PhaseFaceOffSecondAnswer,
         .nextFamily = C},
        {.phase = PhaseFaceOffSecondAnswer, .decade = 3, .family = C, .first = 1, .index = 0,
         .nextPhase = PhaseFaceOffWon, .winner = 1, .nextFamily = C},
        {.phase = PhaseFaceOffSecondAnswer, .decade = 3, .family = C, .first = 1, .index = 3,
         .nextPhase = PhaseFaceOffWon, .winner = 0, .awards = 1},
        {.phase = PhaseFaceOffSecondAnswer, .decade = 1, .buzz = 1, .index = 2, .nextPhase = PhaseFaceOffWon,
         .winner = 0, .awards = 1},
        {.phase = PhaseFaceOffSecondAnswer, .buzz = 1, .first = 2, .index = 0, .nextPhase = PhaseFaceOffWon,
         .winner = 0, .awards = 1},
        {.phase = PhaseFaceOffSecondAnswer, .buzz = 1, .first = 2, .index = -1, .nextPhase = PhaseFaceOffWon,
         .winner = 1, .nextFamily = C},
        {.phase = PhaseFaceOffSecondAnswer, .family = C, .index = -1, .nextPhase = PhaseFaceOffFirstAnswer,
         .nextReplay = 1},
        {.phase = PhaseFaceOffSecondAnswer, .replay = 1, .family = C, .index = -1, .nextPhase = PhaseRoundIntro,
         .nextFamily = C, .sequence = "faceoff_round1"},
        {.phase = PhaseFaceOffSecondAnswer, .replay = 1, .family = C, .index = 5, .nextPhase = PhaseFaceOffWon,
         .winner = 1, .nextFamily = C, .nextReplay = 1},
        {.two = true, .phase = PhaseFaceOffFirstAnswer, .buzz = 1, .family = P2, .index = 0,
         .nextPhase = PhaseFaceOffWon, .winner = 1, .nextFamily = P2},
        {.two = true, .phase = PhaseFaceOffSecondAnswer, .buzz = 1, .first = 2, .index = 2,
         .nextPhase = PhaseFaceOffWon, .winner = 0}};
    // clang-format on
    FOR_EACH_ROW(r, rows) {
        Set({.two = r.two, .phase = r.phase, .buzz = r.buzz, .family = r.family, .decade = u32(r.decade)});
        record().m_FaceOffReplay = u8(r.replay);
        record().m_FirstFaceOffAnswer = r.first;
        record().m_StruckOut = 2;
        Dispatch(r.index);
        // The face-off-won event follows every decision; the first answer opens the next entry afresh.
        EXPECT_EQ(Values(context.m_GamePhase, context.m_FaceOffWinner, context.m_CurrentFamily,
                         record().m_FaceOffReplay, Awards(), events.recorders[8].count, record().m_StruckOut),
                  Values(r.nextPhase, r.winner, r.nextFamily, r.nextReplay, r.awards, r.nextPhase == PhaseFaceOffWon,
                         r.phase == PhaseFaceOffFirstAnswer ? 0 : 2));
        EXPECT_EQ(Playing(), r.sequence);
        EXPECT_TRUE(r.phase != PhaseFaceOffFirstAnswer || r.nextPhase != PhaseFaceOffSecondAnswer ||
                    record().m_FirstFaceOffAnswer == r.index);
    }
}

// The check of an entered answer: the typed text, or the computer family's pick (a wrong
// answer once its time ran out, whatever it picked before); in the main game's rounds 3 and 4
// the seventh and eighth answers are struck out, in fast money they count.
TEST_F(RoundRulesTest, EnteredAnswerChecked) {
    // clang-format off
    const struct Entered {
        i32 phase, round, family = P1, chosen = -1;
        u8 timeUp = 0;
        const char* typed;
        i32 index = -1, struckOut;
    } entered[] = {
        {.phase = PhaseRoundAnswers, .round = 2, .typed = "word7", .index = 7, .struckOut = 2},
        {.phase = PhaseRoundAnswers, .round = 3, .typed = "word6", .struckOut = 3},
        {.phase = PhaseRoundAnswers, .round = 4, .typed = "word5", .index = 5, .struckOut = 2},
        {.phase = PhaseFastMoneyFirstPlayer, .round = 3, .typed = "word6", .index = 6, .struckOut = 2},
        {.phase = PhaseFastMoneySecondPlayer, .round = 1, .typed = "word0", .struckOut = 2},
        {.phase = PhaseRoundAnswers, .round = 1, .family = C, .chosen = 2, .timeUp = 1, .typed = "word2",
         .struckOut = 2},
        {.phase = PhaseRoundAnswers, .round = 1, .family = C, .chosen = 2, .typed = "", .index = 2, .struckOut = 2},
        {.phase = PhaseRoundAnswers, .round = 4, .family = C, .chosen = 6, .typed = "", .struckOut = 3},
        {.phase = PhaseRoundAnswers, .round = 1, .family = C, .chosen = 8, .typed = "word1", .struckOut = 2}};
    // clang-format on
    FOR_EACH_ROW(r, entered) {
        Set({.phase = r.phase, .round = r.round, .family = r.family});
        context.m_ChosenAnswerIndex = r.chosen;
        context.m_TimeUp = r.timeUp;
        context.m_TypedAnswer = r.typed;
        record().m_StruckOut = 2;
        rules().CheckTypedAnswer(record());
        EXPECT_EQ(
            Values(record().m_AnswerIndex, context.m_LastAnswerIndex, record().m_StruckOut, context.m_StruckOutAnswers),
            Values(r.index, r.index, r.struckOut, r.struckOut == 2 ? 0 : r.struckOut));
    }
}

// The time runs out on the computer family's round turn while its pick of an earlier turn
// names a hidden answer: checked, shown and ruled as the screen does, it is one wrong answer.
TEST_F(RoundRulesTest, TimeUpOnAnEarlierComputerPickIsOneStrike) {
    Question* timedOut = Set({.phase = PhaseRoundAnswers, .buzz = 1, .family = C});
    context.m_ChosenAnswerIndex = 2;
    context.m_TimeUp = 1;
    rules().CheckTypedAnswer(record());
    rules().ScoreRevealedAnswer(record());
    rules().DispatchAnswerResult(record());
    EXPECT_EQ(Playing(), "strike1_TimeUp");
    EXPECT_EQ(Values(context.m_ComputerFamily->m_Strikes, context.m_RoundBank, timedOut->GetAnswer(2).IsRevealed()),
              Values(1, 0, false));
}

// An answer shown goes to the bank times the round's multiplier, except in the steal; one
// already on the board, or anything but the top answer in sudden death, is wrong.
TEST_F(RoundRulesTest, ShownAnswerBankedTimesTheMultiplier) {
    const struct Shown {
        i32 phase, round, index;
        bool revealed = false;
        i32 shown = -1;
        u32 bank = 0;
    } showns[] = {{.phase = PhaseFaceOffFirstAnswer, .round = 1, .index = 2, .shown = 2, .bank = 78},
                  {.phase = PhaseRoundAnswers, .round = 3, .index = 1, .shown = 1, .bank = 158},
                  {.phase = PhaseRoundAnswers, .round = 4, .index = 7, .shown = 7, .bank = 219},
                  {.phase = PhaseSuddenDeathFirstAnswer, .round = 5, .index = 0, .shown = 0, .bank = 240},
                  {.phase = PhaseSuddenDeathSecondAnswer, .round = 5, .index = 1},
                  {.phase = PhaseSteal, .round = 2, .index = 3, .shown = 3},
                  {.phase = PhaseRoundAnswers, .round = 1, .index = 2, .revealed = true},
                  {.phase = PhaseRoundAnswers, .round = 1, .index = 8},
                  {.phase = PhaseRoundAnswers, .round = 1, .index = -1}};
    FOR_EACH_ROW(r, showns) {
        Question* question = Set({.phase = r.phase, .round = r.round, .bank = 5});
        if (r.revealed)
            question->GetAnswer(u32(r.index)).SetRevealed(true);
        record().m_AnswerIndex = r.index;
        rules().ScoreRevealedAnswer(record());
        EXPECT_EQ(Values(record().m_AnswerIndex, context.m_RoundBank), Values(r.shown, 5 + r.bank));
        // The shown answer is on the board; a wrong one stays hidden.
        EXPECT_EQ(question->GetAnswer(u32(r.index < 0 || r.index > 7 ? 0 : r.index)).IsRevealed(),
                  r.shown >= 0 || r.revealed);
    }
}

// Round answers: strikes one to three (the time-up forms clear the flag they use), the third
// opening the steal; a miss past the third, or with no family at the turn (strikes -1), asks for
// no strike; a right answer keeps the turn; the board completes when every answer, or in rounds
// 3 and 4 six valid ones, are found.
TEST_F(RoundRulesTest, RoundAnswerStrikesAndFullBoard) {
    // clang-format off
    const struct Strike {
        i32 round, strikes = 0, index = -1;
        u8 timeUp = 0;
        int found, struckOut = 0;
        const char* sequence;
        i32 phase, strikesAfter = 0, family = P1;
        u8 again, timeUpAfter = 0;
        size_t awards = 0;
        bool passed = false;
    } strikes[] = {
        {.round = 1, .found = 1, .sequence = "strike1", .phase = PhaseRoundAnswers, .strikesAfter = 1, .again = 1},
        {.round = 1, .strikes = 1, .timeUp = 1, .found = 1, .sequence = "strike2_TimeUp", .phase = PhaseRoundAnswers,
         .strikesAfter = 2, .again = 1},
        {.round = 1, .strikes = 2, .found = 1, .sequence = "strike3", .phase = PhaseSteal, .family = C, .again = 0},
        {.round = 1, .strikes = 2, .timeUp = 1, .found = 1, .sequence = "strike3_TimeUp", .phase = PhaseSteal,
         .family = C, .again = 0},
        {.round = 1, .strikes = 3, .found = 1, .sequence = "", .phase = PhaseRoundAnswers, .strikesAfter = 4,
         .again = 1},
        {.round = 1, .strikes = -1, .found = 1, .sequence = "", .phase = PhaseRoundAnswers, .strikesAfter = -1,
         .family = QZ2011GameContext::kNoFamily, .again = 1},
        {.round = 1, .index = 3, .timeUp = 1, .found = 2, .sequence = "right_answer_round", .phase = PhaseRoundAnswers,
         .again = 1},
        {.round = 4, .found = 7, .struckOut = 1, .sequence = "strike1", .phase = PhaseRoundComplete, .strikesAfter = 1,
         .again = 0},
        {.round = 1, .strikes = 1, .index = 7, .found = 8, .sequence = "right_answer_round",
         .phase = PhaseRoundComplete, .strikesAfter = 1, .again = 0},
        {.round = 1, .found = 7, .struckOut = 1, .sequence = "strike1", .phase = PhaseRoundAnswers, .strikesAfter = 1,
         .again = 1},
        {.round = 1, .index = 7, .found = 8, .sequence = "right_answer_round", .phase = PhaseRoundComplete, .again = 0,
         .awards = 1},
        {.round = 3, .index = 5, .found = 6, .sequence = "right_answer_round", .phase = PhaseRoundComplete, .again = 0,
         .awards = 1},
        {.round = 2, .index = 5, .found = 6, .sequence = "right_answer_round", .phase = PhaseRoundAnswers, .again = 1},
        // Player one won the face-off and passed: the computer family's full board earns no award.
        {.round = 1, .index = 7, .found = 8, .sequence = "right_answer_round", .phase = PhaseRoundComplete, .family = C,
         .again = 0, .passed = true}};
    // clang-format on
    FOR_EACH_ROW(r, strikes) {
        // After a pass the computer family has the turn.
        const i32 family = r.passed ? C : r.strikes < 0 ? QZ2011GameContext::kNoFamily : P1;
        Set({.phase = PhaseRoundAnswers, .round = r.round, .family = family, .found = r.found});
        context.m_FaceOffWinner = 0;
        context.m_PlayerOneFamily->m_Strikes = r.strikes;
        context.m_TimeUp = r.timeUp;
        record().m_StruckOut = r.struckOut;
        Dispatch(r.index);
        EXPECT_EQ(Playing() + (log.Contains("Invalid sequence name !!!") ? "?" : ""), r.sequence);
        EXPECT_EQ(Values(context.m_GamePhase, context.m_PlayerOneFamily->m_Strikes, context.m_CurrentFamily,
                         context.m_AnswerAgain, context.m_TimeUp, context.m_AIMayAct, Awards()),
                  Values(r.phase, r.strikesAfter, r.family, r.again, r.timeUpAfter, r.phase != PhaseSteal, r.awards));
    }
}

// The steal: a right answer takes the bank for the stealing family, a wrong one gives it to the
// family that played; the sequence and the gestures belong to the stealing family's side.
TEST_F(RoundRulesTest, StealGivesTheBankToOneFamily) {
    const struct Steal {
        bool two = false;
        i32 stealer, index = -1;
        const char* sequence;
        i32 family = P1, stealerScore = 0, otherScore;
        bool leftGestures = false;
        size_t awards = 0;
    } steals[] = {
        {.stealer = C, .index = 2, .sequence = "steal_ok", .family = C, .stealerScore = 150, .otherScore = 0},
        {.stealer = C, .sequence = "steal_fail_right", .otherScore = 150},
        {.stealer = P1, .index = 4, .sequence = "steal_ok", .stealerScore = 150, .otherScore = 0, .awards = 1},
        {.stealer = P1, .sequence = "steal_fail_left", .family = C, .otherScore = 150, .leftGestures = true},
        {.two = true, .stealer = P2, .sequence = "steal_fail_right", .otherScore = 150}};
    FOR_EACH_ROW(r, steals) {
        Set({.two = r.two, .phase = PhaseSteal, .family = r.stealer, .bank = 150});
        const i32 other = r.stealer == P1 ? (r.two ? P2 : C) : P1;
        Of(other).m_Strikes = 3;
        context.m_FaceOffWinner = 1;
        Dispatch(r.index);
        EXPECT_EQ(Playing(), r.sequence);
        EXPECT_EQ(Values(context.m_GamePhase, Of(r.stealer).m_Score, Of(other).m_Score, context.m_RoundBank,
                         context.m_FaceOffWinner, Of(r.family).m_Strikes, events.recorders[15].count, Awards(),
                         context.m_CurrentFamily),
                  Values(PhaseStealResult, r.stealerScore, r.otherScore, 0, -1, 0, 1, r.awards, r.family));
        const bool failed = r.index < 0;
        EXPECT_EQ(Values(Gestures(&B::LoseSmallFamilyRequest), Gestures(&B::LoseSmallRequest), Gestures()),
                  Values(failed && r.leftGestures ? 40 : 0, failed && !r.leftGestures ? 4 : 0,
                         !failed          ? 44
                         : r.leftGestures ? 40
                                          : 4));
    }
}

// The round won: the bank to the family with the turn, with its side's show, or "blank" when
// the score reaches 300 (exactly 300 included).
// The rival is the other family of the match.
TEST_F(RoundRulesTest, RoundWonBanksForTheFamilyAtTheTurn) {
    const struct Won {
        bool two = false;
        i32 family = P1, round, score, rival = 0;
        u32 decade = 0;
        const char* sequence;
        size_t awards = 0;
    } wons[] = {{.round = 1, .score = 100, .sequence = "round_won_left"},
                {.round = 1, .score = 250, .sequence = "blank"},
                {.family = C, .round = 1, .score = 249, .sequence = "round_won_right"},
                {.two = true, .family = P2, .round = 1, .score = 100, .sequence = "round_won_right"},
                {.round = 3, .score = 100, .sequence = "round_won_left", .awards = 1},
                {.round = 3, .score = 100, .rival = 150, .sequence = "round_won_left"},
                {.round = 1, .score = 100, .rival = 149, .decade = 3, .sequence = "round_won_left", .awards = 1},
                {.family = C, .round = 1, .score = 100, .decade = 3, .sequence = "round_won_right"},
                {.two = true, .round = 3, .score = 100, .sequence = "round_won_left"}};
    FOR_EACH_ROW(r, wons) {
        Set({.two = r.two,
             .phase = PhaseRoundComplete,
             .round = r.round,
             .family = r.family,
             .decade = r.decade,
             .bank = 50});
        Of(r.family).m_Score = r.score;
        Of(r.family == P1 ? (r.two ? P2 : C) : P1).m_Score = r.rival;
        Of(r.family).m_Strikes = 2;
        context.m_FaceOffWinner = 0;
        match().OnSequenceEnd();
        EXPECT_EQ(Playing(), r.sequence);
        EXPECT_EQ(Values(context.m_GamePhase, Of(r.family).m_Score, Of(r.family).m_Strikes, context.m_RoundBank,
                         context.m_FaceOffWinner, Awards()),
                  Values(PhaseRoundWon, r.score + 50, 0, 0, -1, r.awards));
        // Only the winning family stands on the stage, with its gesture.
        const bool left = std::string(r.sequence) == "round_won_left";
        EXPECT_EQ(Gestures(&B::WinMedFamilyRequest), left ? 40 : 0);
        const std::vector<i64> stage = {Gestures(), Gestures(&B::WinMedRequest)};
        EXPECT_TRUE(std::string(r.sequence) == "blank" || stage == Values(left ? 40 : 4, left ? 0 : 4));
    }
}

// The reveal after a steal: unrevealed answers in rank order, six at most in the 90s and 00s
// rounds 3 and 4, eight at most for a longer question (even one of ten answers); then "blank" and
// the banking.
TEST_F(RoundRulesTest, RevealShowsHiddenAnswersInRankOrder) {
    const struct Hidden {
        u32 decade = 0;
        i32 round;
        int revealed;
        int skipped = -1;
        const char* sequence;
    } hidden[] = {{.round = 3, .revealed = 6, .sequence = "reveal_answer7"},
                  {.decade = 2, .round = 3, .revealed = 6, .sequence = "blank"},
                  {.decade = 3, .round = 4, .revealed = 6, .sequence = "blank"},
                  {.decade = 2, .round = 2, .revealed = 6, .sequence = "reveal_answer7"},
                  {.decade = 1, .round = 4, .revealed = 7, .sequence = "reveal_answer8"},
                  {.round = 1, .revealed = 3, .skipped = 1, .sequence = "reveal_answer2"},
                  {.round = 1, .revealed = 8, .sequence = "blank"}};
    FOR_EACH_ROW(r, hidden) {
        Question* question = Set({.phase = PhaseRevealOthers, .round = r.round, .decade = r.decade, .bank = 30});
        for (int i = 0; i < r.revealed; ++i)
            question->GetAnswer(u32(i)).SetRevealed(i != r.skipped);
        context.m_AnswerAgain = 1;
        rules().RevealNextHiddenAnswer(record());
        const bool done = std::string(r.sequence) == "blank";
        EXPECT_EQ(Playing(), r.sequence);
        EXPECT_EQ(Values(context.m_GamePhase, context.m_PlayerOneFamily->m_Score, context.m_AnswerAgain),
                  done ? Values(PhaseRoundComplete, 30, 0) : Values(PhaseRevealRemaining, 0, 1));
        EXPECT_TRUE(done || question->GetAnswer(u32(r.sequence[13] - '1')).IsRevealed());
    }
    EXPECT_EQ(RoundRules::MakeRevealSequenceName("12").c_str(), std::string("reveal_answer12"));
}

TEST_F(RoundRulesTest, TenAnswerQuestionRevealsNoNinth) {
    // A question of ten answers (an untrusted file) reveals no ninth answer.
    UseQuestions({WordQuestion(10)});
    Question* question = Set({.phase = PhaseRevealOthers});
    ASSERT_EQ(question->AnswerCount(), 10u);
    std::vector<std::string> played;
    for (int step = 0; step < 10 && context.m_GamePhase != PhaseRoundComplete; ++step) {
        match().OnSequenceEnd();
        played.push_back(Playing());
        StopShow();
    }
    EXPECT_EQ(played.size(), 9u);
    EXPECT_TRUE(played.back() == "blank" && !question->GetAnswer(8).IsRevealed());
}

// After each round: the next round's opening with its log line, sudden death repeated, or the
// end of the main game once a family of the match has 300 points: fast money, or the loss
// when the computer family reached them.
TEST_F(RoundRulesTest, NextRoundSuddenDeathOrEndOfMainGame) {
    // clang-format off
    const struct Next {
        bool two = false;
        i32 round, left, right = 0, family = P1;
        u32 decade = 0;
        u8 sudden = 0;
        i32 nextRound, phase;
        const char* sequence;
        const char* line;
        size_t lines, awards = 0;
    } nexts[] = {
        {.round = 0, .left = 0, .nextRound = 1, .phase = PhaseRoundIntro, .sequence = "faceoff_round1",
         .line = "--+++ START SINGLE ROUND 1 +++--", .lines = 2},
        {.round = 3, .left = 299, .right = 299, .nextRound = 4, .phase = PhaseRoundIntro, .sequence = "faceoff_round4",
         .line = "--+++ START TRIPLE ROUND +++--", .lines = 2},
        {.round = 4, .left = 0, .nextRound = 5, .phase = PhaseRoundIntro, .sequence = "SuddenDeath",
         .line = "--+++ START SUDDEN DEATH +++--", .lines = 2},
        {.round = 5, .left = 0, .nextRound = 5, .phase = PhaseRoundIntro, .sequence = "SuddenDeath",
         .line = "--+++ START SUDDEN DEATH +++--", .lines = 1},
        {.round = 2, .left = 300, .nextRound = 3, .phase = PhaseFastMoneyIntro, .sequence = "fast_money_round_left",
         .line = "--+++ START DOUBLE ROUND +++--", .lines = 1, .awards = 1},
        {.round = 2, .left = 299, .right = 300, .family = C, .nextRound = 3, .phase = PhaseGameEnd,
         .sequence = "end_game_loose", .line = "--+++ START DOUBLE ROUND +++--", .lines = 1},
        {.round = 4, .left = 310, .right = 320, .decade = 2, .nextRound = 5, .phase = PhaseFastMoneyIntro,
         .sequence = "fast_money_round_left", .line = "--+++ START SUDDEN DEATH +++--", .lines = 1, .awards = 3},
        {.round = 5, .left = 300, .decade = 1, .sudden = 1, .nextRound = 5, .phase = PhaseFastMoneyIntro,
         .sequence = "fast_money_round_left", .line = "--+++ START SUDDEN DEATH +++--", .lines = 0, .awards = 2},
        {.round = 5, .left = 300, .decade = 1, .nextRound = 5, .phase = PhaseFastMoneyIntro,
         .sequence = "fast_money_round_left", .line = "--+++ START SUDDEN DEATH +++--", .lines = 0, .awards = 1},
        {.two = true, .round = 3, .left = 100, .right = 300, .family = P2, .nextRound = 4, .phase = PhaseFastMoneyIntro,
         .sequence = "fast_money_round_right", .line = "--+++ START TRIPLE ROUND +++--", .lines = 1}};
    // clang-format on
    FOR_EACH_ROW(r, nexts) {
        Set({.two = r.two, .phase = PhaseRoundWon, .round = r.round, .family = r.family, .decade = r.decade});
        context.m_WentToSuddenDeath = r.sudden;
        context.m_PlayerOneFamily->m_Score = r.left;
        Of(r.two ? P2 : C).m_Score = r.right;
        // Families outside the match never end it.
        Of(r.two ? C : P2).m_Score = 500;
        record().m_FaceOffReplay = 1;
        // Saving the question progress moves the walk to the stored position.
        context.GetQuestionManager()->SetCurrentIndex(-5);
        match().OnSequenceEnd();
        EXPECT_EQ(Playing(), r.sequence);
        const bool playing = r.phase == PhaseRoundIntro, leftWon = r.phase == PhaseFastMoneyIntro && r.family == P1;
        EXPECT_EQ(Values(context.m_RoundCounter, context.m_GamePhase, LogCount(r.line), Awards(),
                         record().m_FaceOffReplay, context.m_WentToSuddenDeath, context.m_BuzzOwner,
                         context.GetQuestionManager()->CurrentIndex() == -5),
                  Values(r.nextRound, r.phase, r.lines, r.awards, !playing || r.nextRound == 5,
                         playing ? r.nextRound == 5 : r.sudden, playing && r.nextRound == 5 ? -1 : 0, playing));
        // The winner's gestures: player 1's family on the left, the other on the right.
        EXPECT_EQ(
            Values(Gestures(&B::WinMedFamilyRequest), Gestures(&B::WinMedRequest), Gestures()),
            Values(leftWon ? 40 : 0, r.phase == PhaseGameEnd || (r.phase == PhaseFastMoneyIntro && !leftWon) ? 4 : 0,
                   leftWon                                                     ? 40
                   : r.phase == PhaseFastMoneyIntro || r.phase == PhaseGameEnd ? 4
                                                                               : 0));
    }
}

// Sudden death: only the buzzing family's top answer wins at once; else the other family
// answers, its top answer banked; either way the next round or the end follows, and when both
// miss another sudden-death round starts with no points moved.
TEST_F(RoundRulesTest, SuddenDeathAnswers) {
    // clang-format off
    const struct Sudden {
        i32 phase, family = P1, index = 0;
        u32 bank;
        i32 phase2, leftScore, rightScore;
        const char* sequence;
    } sudden[] = {
        {.phase = PhaseSuddenDeathFirstAnswer, .bank = 240, .phase2 = PhaseFastMoneyIntro, .leftScore = 340,
         .rightScore = 100, .sequence = "fast_money_round_left"},
        {.phase = PhaseSuddenDeathFirstAnswer, .bank = 150, .phase2 = PhaseRoundIntro, .leftScore = 250,
         .rightScore = 100, .sequence = "SuddenDeath"},
        {.phase = PhaseSuddenDeathFirstAnswer, .index = -1, .bank = 0, .phase2 = PhaseSuddenDeathSecondAnswer,
         .leftScore = 100, .rightScore = 100, .sequence = ""},
        {.phase = PhaseSuddenDeathSecondAnswer, .family = C, .bank = 240, .phase2 = PhaseGameEnd, .leftScore = 100,
         .rightScore = 340, .sequence = "end_game_loose"},
        {.phase = PhaseSuddenDeathSecondAnswer, .family = C, .index = -1, .bank = 0, .phase2 = PhaseRoundIntro,
         .leftScore = 100, .rightScore = 100, .sequence = "SuddenDeath"}};
    // clang-format on
    FOR_EACH_ROW(r, sudden) {
        Set({.phase = r.phase, .round = 5, .family = r.family, .bank = r.bank});
        context.m_PlayerOneFamily->m_Score = context.m_ComputerFamily->m_Score = 100;
        Dispatch(r.index);
        EXPECT_EQ(Values(context.m_GamePhase, context.m_PlayerOneFamily->m_Score, context.m_ComputerFamily->m_Score,
                         context.m_RoundCounter, context.m_FaceOffWinner),
                  Values(r.phase2, r.leftScore, r.rightScore, 5, -1));
        EXPECT_EQ(Playing(), r.sequence);
        EXPECT_TRUE(r.phase2 != PhaseSuddenDeathSecondAnswer || context.m_CurrentFamily == C);
    }
}
