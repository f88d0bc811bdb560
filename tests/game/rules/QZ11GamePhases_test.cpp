/*
 * Tests how the match reacts to the end of a sequence by calling OnSequenceEnd from a known
 * context and checking what results. PhaseStepTest enters the stage level once per test and
 * installs a RulesLog as the round rules. Reset then rewrites the context to a fixed baseline
 * before each case, and Run collects the new phase, the fired event indices, the playing sequence
 * and the recorded rule calls into one Step. ExpectStep compares all four at once. The tests cover
 * flag precedence over every phase, steps that depend on the match state, the steal announcement,
 * the board check after a steal, the closing sequence, fast-money listener order and the wait when
 * no round rules are set.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/MatchStage.h"

using namespace QZ2011;
using namespace match_stage;

namespace {

// The context's "no family" value, so the tables can state that a step leaves no family playing.
constexpr i32 kNone = QZ2011GameContext::kNoFamily;

// What one sequence end did.
struct Step {
    // Phase after the step; the defaults below let a table entry such as {PhaseNone} mean "this
    // phase, nothing fired, nothing playing, no rule called".
    i32 phase;
    std::vector<int> events = {};
    std::string sequence = "";
    std::vector<std::string> rules = {};
};

// Each case follows the order Reset, then optional field overrides, then Run, so the overrides
// land on a known baseline.
class PhaseStepTest : public MatchStageTest {
protected:
    void SetUp() override {
        MatchStageTest::SetUp();
        // The stage level is entered before the round rules are installed; rules is a fixture
        // member, so the pointer stays valid for the whole test.
        Enter(StageLevel());
        match().SetRoundRules(&rules);
    }
    // A single-player match in round 1 after player 1's side buzzed and won the face-off, no
    // family playing, no flag set.
    void Reset(i32 phase) {
        // Stopping the show comes first so that Playing() in Run reports only what this step
        // started.
        StopShow();
        context.m_GamePhase = phase;
        context.m_RoundCounter = 1;
        context.m_TwoPlayers = context.m_Decade = context.m_Difficulty = 0;
        context.m_BuzzOwner = context.m_FaceOffWinner = context.m_StealStarted = context.m_AIMayAct = 0;
        context.m_CurrentFamily = kNone;
        context.m_AnswerTurnPending = context.m_AnswerPending = context.m_AnswerAgain = 0;
        // Set to 1 so that MatchDependentSteps can see the round opening clear it, since only
        // PhaseRightFamilyIntro cases expect it at 0.
        context.m_AnswerRecord->m_FaceOffReplay = 1;
        context.m_ComputerFamily->m_Score = 0;
        // Clearing the calls and re-attaching the events makes each Run report only this case's
        // rule calls and events; StealAnnouncedOnce relies on re-attaching giving an empty event
        // list.
        rules.calls.clear();
        events.Attach(match());
    }
    Step Run() {
        match().OnSequenceEnd();
        // Brace order matches the Step fields: phase, events, sequence, rules.
        return {context.m_GamePhase, events.fired, Playing(), rules.calls};
    }

    RulesLog rules;
};

void ExpectStep(const Step& actual, const Step& expected) {
    // Tying all four fields into one comparison means a single expectation covers the whole step
    // and its failure shows every field.
    EXPECT_EQ(std::tie(actual.phase, actual.events, actual.sequence, actual.rules),
              std::tie(expected.phase, expected.events, expected.sequence, expected.rules));
}

}  // namespace

// Every phase from -1 to 30 under every combination of the three flags: a set flag replaces
// the phase's step (resume first, then the answer result, then the answer-turn resume);
// without flags each phase takes its own step, some by the state of the match.
TEST_F(PhaseStepTest, FlagsFirstThenThePhasesStep) {
    // Events: 4 face-off question, 5 answer turn, 6 round start, 7 resume, 9 fast-money
    // start, 10 second player, 11 reveal, 13 round answer turn, 15 score, 16 steal,
    // 17 answer result, 18 buzz open, 19 others revealed.
    struct PhaseCase {
        i32 phase;
        Step step;
        // Expected m_CurrentFamily after a flagless step; kNone unless the step picks a family,
        // for example PhaseFaceOffBuzz picks 1 from the baseline.
        i32 family = kNone;
    };
    // Traced from the baseline: PhaseRightFamilyIntro fires 15 then 6 and plays "faceoff_round1"
    // because Reset sets round 1. PhaseLeftFamilyIntro plays "right_pose70Easy" because decade and
    // difficulty are 0. The "+ 1" entries are values between named phases; they keep their phase
    // and do nothing.
    const PhaseCase phases[] = {{PhaseNone, {PhaseNone}},
                                {PhaseShowStart, {PhaseLeftFamilyPose, {}, "left_pose"}},
                                {PhaseLeftFamilyPose, {PhaseLeftFamilyIntro, {}, "left_intro"}},
                                {PhaseRightFamilyPose, {PhaseRightFamilyIntro, {}, "right_intro"}},
                                {PhaseLeftFamilyIntro, {PhaseRightFamilyPose, {}, "right_pose70Easy"}},
                                {PhaseRightFamilyIntro, {PhaseRoundIntro, {15, 6}, "faceoff_round1"}},
                                {PhaseRoundIntro, {PhaseRoundIntro, {4}}},
                                {PhaseFaceOffQuestion, {PhaseFaceOffBuzz, {18}}},
                                {PhaseFaceOffBuzz, {PhaseFaceOffWon}, 1},
                                {PhaseFaceOffFirstAnswer, {PhaseFaceOffFirstAnswer, {5}}, 1},
                                {PhaseFaceOffSecondAnswer, {PhaseFaceOffSecondAnswer}},
                                {PhaseFaceOffWon, {PhasePlayOrPass}},
                                {PhasePlayOrPass, {PhaseRoundAnswers, {13}}},
                                {PhaseRoundAnswers, {PhaseRoundAnswers}},
                                {PhaseSteal, {PhaseSteal, {16}}},
                                {PhaseStealResult, {PhaseRevealOthers, {}, "reveal_others"}},
                                {PhaseRevealOthers, {PhaseRevealOthers, {19}, "", {"Reveal"}}},
                                {PhaseRevealRemaining, {PhaseRevealRemaining, {}, "", {"Reveal"}}},
                                {PhaseSuddenDeathBuzz, {PhaseSuddenDeathBuzz}, 1},
                                {PhaseRoundComplete, {PhaseRoundComplete, {}, "", {"RoundWon"}}},
                                {PhaseRoundWon, {PhaseRoundWon, {}, "", {"NextRound"}}},
                                {PhaseSuddenDeathFirstAnswer, {PhaseSuddenDeathFirstAnswer, {5}}, 1},
                                {PhaseSuddenDeathSecondAnswer, {PhaseSuddenDeathSecondAnswer, {5}}, 0},
                                {PhaseSuddenDeathSecondAnswer + 1, {PhaseSuddenDeathSecondAnswer + 1}},
                                {PhaseFastMoneyIntro, {PhaseFastMoneyFirstPlayer, {9}}},
                                {PhaseFastMoneyFirstPlayer, {PhaseFastMoneyFirstPlayer}},
                                {PhaseFastMoneySecondPlayer, {PhaseFastMoneySecondPlayer, {10}}},
                                {PhaseFastMoneyReveal, {PhaseFastMoneyReveal, {11}}},
                                {PhaseFastMoneyReveal + 1, {PhaseFastMoneyReveal + 1}},
                                {PhaseGameEnd, {PhaseGameOver, {}, "end_game_see_you_nexttime_right"}},
                                {PhaseFastMoneyWon, {PhaseFastMoneyWon, {11}}},
                                {PhaseGameOver, {PhaseGameOver}}};
    // 32 phases times 8 flag combinations gives 256 runs, each from a fresh Reset.
    for (const PhaseCase& p : phases)
        for (int flags = 0; flags < 8; ++flags) {
            // Bit 0 is resume, bit 1 is result, bit 2 is again. For example, flags 6 sets result
            // and again with resume clear, so the result branch below is expected.
            const u8 resume = flags & 1, result = (flags >> 1) & 1, again = (flags >> 2) & 1;
            SCOPED_TRACE("phase " + std::to_string(p.phase) + " flags " + std::to_string(flags));
            Reset(p.phase);
            context.m_AnswerTurnPending = resume;
            context.m_AnswerPending = result;
            context.m_AnswerAgain = again;
            const Step step = Run();
            // The branches mirror the precedence: resume, then result, then again, then the
            // phase's own step.
            if (resume) {
                // In the steal the resume only clears its flag.
                ExpectStep(step, {p.phase, p.phase == PhaseSteal ? std::vector<int>{} : std::vector<int>{7}, "", {}});
                // Resume clears only m_AnswerTurnPending; the result and again flags keep their
                // values for a later sequence end.
                EXPECT_EQ(Values(context.m_AnswerTurnPending, context.m_AnswerPending, context.m_AnswerAgain),
                          Values(0, result, again));
            } else if (result) {
                // Left for the result's owner to clear.
                ExpectStep(step, {p.phase, {17}, "", {}});
                // The result step fires 17 but leaves m_AnswerPending set.
                EXPECT_EQ(Values(context.m_AnswerPending, context.m_AnswerAgain), Values(1, again));
            } else if (again) {
                ExpectStep(step, {p.phase, {13}, "", {}});
                // The again flag is turned into a pending answer turn: cleared,
                // m_AnswerTurnPending set and 13 fired, so the next sequence end would take the
                // resume branch.
                EXPECT_EQ(Values(context.m_AnswerAgain, context.m_AnswerTurnPending), Values(0, 1));
            } else {
                ExpectStep(step, p.step);
                // The comparison with p.phase == PhaseSteal expects m_StealStarted to become 1
                // only from the flagless steal step.
                EXPECT_EQ(Values(context.m_CurrentFamily, context.m_StealStarted),
                          Values(p.family, p.phase == PhaseSteal));
                // Each event a plain step fires must have last received player one's first member.
                for (int event : step.events)  // fired with player one's member
                    EXPECT_EQ(events.recorders[event].last, context.m_PlayerOneFamily->m_Members[0]) << event;
            }
            // With any flag set, the steal flag stays 0 even in PhaseSteal, showing that a flag
            // replaces the steal step entirely.
            EXPECT_TRUE(flags == 0 || context.m_StealStarted == 0);
        }
}

TEST_F(PhaseStepTest, MatchDependentSteps) {
    // The steps that depend on the match: the buzz owner, the face-off winner, the round and the
    // player count.
    struct Case {
        const char* what;
        i32 phase, round, owner, winner = 0;
        u32 two = 0;
        // ownerAfter defaults to -1, so a case that does not name it expects the step to clear the
        // buzz owner; for example, "sudden death opens its own buzz" starts with owner 0 and must
        // end with -1.
        i32 phaseAfter, familyAfter, ownerAfter = -1;
        const char* sequence = "";
    };
    // clang-format off
    const Case cases[] = {
        {.what = "sudden death opens its own buzz", .phase = PhaseFaceOffQuestion, .round = 5, .owner = 0,
         .phaseAfter = PhaseSuddenDeathBuzz, .familyAfter = kNone},
        {.what = "face-off buzz, two players", .phase = PhaseFaceOffBuzz, .round = 1, .owner = 0, .two = 1,
         .phaseAfter = PhaseFaceOffWon, .familyAfter = 2, .ownerAfter = 0},
        {.what = "computer buzzed", .phase = PhaseFaceOffFirstAnswer, .round = 1, .owner = 1,
         .phaseAfter = PhaseFaceOffFirstAnswer, .familyAfter = 0, .ownerAfter = 1},
        {.what = "face-off buzz, computer won", .phase = PhaseFaceOffBuzz, .round = 1, .owner = 1, .winner = 1,
         .phaseAfter = PhaseFaceOffWon, .familyAfter = 0, .ownerAfter = 1},
        {.what = "player 2 buzzed", .phase = PhaseFaceOffFirstAnswer, .round = 1, .owner = 1, .two = 1,
         .phaseAfter = PhaseFaceOffFirstAnswer, .familyAfter = 2, .ownerAfter = 1},
        {.what = "face-off buzz, nobody won", .phase = PhaseFaceOffBuzz, .round = 1, .owner = -1, .winner = -1,
         .phaseAfter = PhaseFaceOffWon, .familyAfter = 2},
        {.what = "nobody buzzed", .phase = PhaseFaceOffFirstAnswer, .round = 1, .owner = -1,
         .phaseAfter = PhaseFaceOffFirstAnswer, .familyAfter = 1},
        {.what = "sudden death, player 2 buzzed", .phase = PhaseSuddenDeathFirstAnswer, .round = 5, .owner = 1,
         .two = 1, .phaseAfter = PhaseSuddenDeathFirstAnswer, .familyAfter = 2, .ownerAfter = 1},
        {.what = "second answer after the computer", .phase = PhaseSuddenDeathSecondAnswer, .round = 5, .owner = 1,
         .phaseAfter = PhaseSuddenDeathSecondAnswer, .familyAfter = 1, .ownerAfter = 1},
        {.what = "second answer, nobody buzzed", .phase = PhaseSuddenDeathSecondAnswer, .round = 5, .owner = -1,
         .phaseAfter = PhaseSuddenDeathSecondAnswer, .familyAfter = kNone},
        {.what = "sudden-death buzz, computer won", .phase = PhaseSuddenDeathBuzz, .round = 5, .owner = 0, .winner = 1,
         .phaseAfter = PhaseSuddenDeathBuzz, .familyAfter = 0},
        {.what = "sudden-death buzz, nobody won", .phase = PhaseSuddenDeathBuzz, .round = 5, .owner = 1, .winner = -1,
         .phaseAfter = PhaseSuddenDeathBuzz, .familyAfter = kNone},
        {.what = "sudden-death buzz, two players", .phase = PhaseSuddenDeathBuzz, .round = 5, .owner = 1, .two = 1,
         .phaseAfter = PhaseSuddenDeathBuzz, .familyAfter = kNone},
        {.what = "round opening keeps a later round", .phase = PhaseRightFamilyIntro, .round = 3, .owner = 0,
         .phaseAfter = PhaseRoundIntro, .familyAfter = kNone, .ownerAfter = 0, .sequence = "faceoff_round3"},
        {.what = "round opening of sudden death", .phase = PhaseRightFamilyIntro, .round = 5, .owner = 0,
         .phaseAfter = PhaseRoundIntro, .familyAfter = kNone, .ownerAfter = 0, .sequence = "SuddenDeath"},
        {.what = "right pose of another decade", .phase = PhaseLeftFamilyIntro, .round = 1, .owner = 0,
         .phaseAfter = PhaseRightFamilyPose, .familyAfter = kNone, .ownerAfter = 0, .sequence = "right_pose90Hard"}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(c.phase);
        context.m_RoundCounter = c.round;
        context.m_BuzzOwner = c.owner;
        context.m_FaceOffWinner = c.winner;
        context.m_TwoPlayers = c.two;
        // Only the PhaseLeftFamilyIntro case uses decade and difficulty 2, which gives
        // "right_pose90Hard"; all other cases keep the 70s easy pose.
        context.m_Decade = context.m_Difficulty = c.phase == PhaseLeftFamilyIntro ? 2 : 0;
        const Step step = Run();
        // The round counter is compared too, so every case must also leave the round unchanged.
        EXPECT_EQ(std::vector<i32>({step.phase, context.m_CurrentFamily, context.m_BuzzOwner, context.m_RoundCounter}),
                  std::vector<i32>({c.phaseAfter, c.familyAfter, c.ownerAfter, c.round}));
        EXPECT_EQ(step.sequence, c.sequence);
        // The round opening clears the face-off replay of the answer record.
        EXPECT_EQ(context.m_AnswerRecord->m_FaceOffReplay, c.phase != PhaseRightFamilyIntro);
    }
}

TEST_F(PhaseStepTest, StealAnnouncedOnce) {
    // The steal is announced once a round, and lets the computer family act.
    Reset(PhaseSteal);
    // The first run fires the steal event 16 and sets both m_StealStarted and m_AIMayAct.
    ExpectStep(Run(), {PhaseSteal, {16}, "", {}});
    EXPECT_EQ(Values(context.m_StealStarted, context.m_AIMayAct), Values(1, 1));
    events.Attach(match());
    // m_AIMayAct is cleared by hand so the second run shows that, once m_StealStarted is 1, the
    // step neither fires 16 again nor grants the computer family its action.
    context.m_AIMayAct = 0;
    ExpectStep(Run(), {PhaseSteal, {}, "", {}});
    EXPECT_EQ(context.m_AIMayAct, 0);
}

// After the steal, a complete board (every answer shown, or six in rounds 3 and 4 with the seventh
// and eighth struck out) wins the round at once; otherwise the answers nobody found are revealed.
TEST_F(PhaseStepTest, CompleteBoardWinsAfterTheSteal) {
    // Every case uses one question with 8 answers; the cases vary the found count, the round and
    // the struck-out count.
    UseQuestions({WordQuestion(8)});
    struct Steal {
        i32 round, found;
        u32 struckOut;
        bool complete;
    };
    // Each case is round, found, struck out and whether the board counts as complete. For example,
    // round 4 with 7 found and 1 struck out is complete, but round 3 with 6 found and 1 struck out
    // is not.
    const Steal steals[] = {{1, 8, 0, true},  {1, 7, 0, false}, {3, 8, 2, true},
                            {2, 8, 2, false}, {4, 7, 1, true},  {3, 6, 1, false}};
    for (const Steal& c : steals) {
        SCOPED_TRACE(std::to_string(c.round) + " found " + std::to_string(c.found));
        Reset(PhaseStealResult);
        bank->Reload(c.found);
        context.m_RoundCounter = c.round;
        context.m_StruckOutAnswers = c.struckOut;
        // A complete board keeps PhaseStealResult and calls RoundWon; an incomplete one moves to
        // PhaseRevealOthers playing "reveal_others" with no rule call.
        ExpectStep(Run(), c.complete ? Step{PhaseStealResult, {}, "", {"RoundWon"}}
                                     : Step{PhaseRevealOthers, {}, "reveal_others", {}});
    }
}

TEST_F(PhaseStepTest, ClosingSequenceOfTheMatch) {
    // The end of the match: the closing sequence of the active family's side, unless the
    // computer family won a single-player match (300 points or more).
    struct End {
        u32 two = 0;
        i32 score, family;
        i32 phase;
        const char* sequence;
    };
    // In a single-player match, a computer score of 300 or 301 keeps PhaseGameEnd with no
    // sequence, while 299 reaches PhaseGameOver, playing left for family 1 and right for family 0.
    // With two players the score is not checked: family 1 plays left and family 2 plays right,
    // even at 300.
    const End ends[] = {
        {.score = 300, .family = 1, .phase = PhaseGameEnd, .sequence = ""},
        {.score = 301, .family = 0, .phase = PhaseGameEnd, .sequence = ""},
        {.score = 299, .family = 1, .phase = PhaseGameOver, .sequence = "end_game_see_you_nexttime_left"},
        {.score = 299, .family = 0, .phase = PhaseGameOver, .sequence = "end_game_see_you_nexttime_right"},
        {.two = 1, .score = 300, .family = 1, .phase = PhaseGameOver, .sequence = "end_game_see_you_nexttime_left"},
        {.two = 1, .score = 0, .family = 2, .phase = PhaseGameOver, .sequence = "end_game_see_you_nexttime_right"}};
    for (const End& c : ends) {
        SCOPED_TRACE(std::to_string(c.two) + " " + std::to_string(c.score) + " " + std::to_string(c.family));
        Reset(PhaseGameEnd);
        context.m_TwoPlayers = c.two;
        context.m_ComputerFamily->m_Score = c.score;
        context.m_CurrentFamily = c.family;
        ExpectStep(Run(), {c.phase, {}, c.sequence, {}});
    }
}

TEST_F(PhaseStepTest, FastMoneyWaitsForItsListeners) {
    // Fast money moves to its first player only after the start's listeners ran.
    struct PhaseProbe : IDelegateParam<GameServices::Entities::BaseTeamMember*> {
        // Records the phase at the moment FastMoneyStartEvent reaches its listeners.
        void Invoke(GameServices::Entities::BaseTeamMember*) override { seen = context->m_GamePhase; }
        QZ2011GameContext* context = nullptr;
        i32 seen = -2;
    } probe;
    probe.context = &context;
    Reset(PhaseFastMoneyIntro);
    match().FastMoneyStartEvent.AddDelegate(&probe);
    Run();
    // The probe is a local object, so it is removed before the test ends rather than left
    // registered on the match.
    match().FastMoneyStartEvent.RemoveDelegate(&probe);
    // Seeing PhaseFastMoneyIntro inside the listener and PhaseFastMoneyFirstPlayer afterwards
    // proves the phase changes only after the event has fired.
    EXPECT_EQ(Values(probe.seen, context.m_GamePhase), Values(PhaseFastMoneyIntro, PhaseFastMoneyFirstPlayer));
}

TEST_F(PhaseStepTest, NoRoundRulesWaitsReportedOnce) {
    // Without round rules the phases that need them wait, reported once.
    match().SetRoundRules(nullptr);
    log.Clear();
    // PhaseRoundComplete is run twice, so the single expected log line shows the report is made
    // once across all phases and repeats, not once per run.
    for (i32 phase : {PhaseRevealOthers, PhaseRevealRemaining, PhaseRoundComplete, PhaseRoundWon, PhaseRoundComplete}) {
        Reset(phase);
        Run();
        EXPECT_EQ(context.m_GamePhase, phase);
    }
    EXPECT_EQ(LogCount("QZ11Game : no round rules to end the phase"), 1u);
}
