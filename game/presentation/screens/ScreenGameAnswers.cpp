// The in-game screen's answer entry, answer countdown and results, and the face-off,
// play-or-pass and turn callbacks. Sequences are started by name on the context's sequence
// manager; the match advances when they end.
#include <algorithm>

#include "engine/core/AGLog.h"
#include "game/QZ2011GameContext.h"
#include "game/presentation/AudioManagerQZ.h"
#include "game/presentation/AwardManager.h"
#include "game/presentation/QZCharacter.h"
#include "game/presentation/screens/ScreenGame.h"
#include "game/rules/Family.h"
#include "game/rules/QZ11Game.h"
#include "game/rules/QZ11Phases.h"
#include "game/rules/ShowSequences.h"
#include "gameservices/game/CharacterManager.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/LevelTransitionController.h"
#include "gameservices/widget/SoftKeyboard.h"
#include "gameservices/widget/WidgetClasses.h"
#include "gameshow/CompositionManager.h"
#include "questions/Question.h"
#include "questions/QuestionManager.h"

namespace QZ2011 {

namespace {

// Round-counter value that this screen treats as sudden death. In that round the board shows one
// row and only answer 0 is accepted. onFaceOffQuestion also always plays the one-answer buzz
// sequence.
constexpr i32 kSuddenDeathRoundNumber = 5;
// The families' contestants: 0..3 on the left podium, 4..7 on the right.
constexpr int kContestantsPerSide = 4;

// Every handler below fetches the context through this and returns early when it is null, so
// events arriving without a match do nothing.
QZ2011GameContext* Context() {
    return QZ2011GameContext::Current();
}

// Starting a sequence silently does nothing when there is no context or sequence manager. The
// match then only advances if some other event drives it.
void Play(QZ2011GameContext* context, const char* sequence) {
    if (GameShow::SequenceManager* sequences = context ? context->GetSequenceManager() : nullptr)
        sequences->PlaySequence(sequence);
}

// Visibility helper that tolerates null widgets, so screens missing an optional widget still run.
void Show(ScreenGame::Widget* widget, bool visible) {
    if (widget)
        widget->SetVisible(visible);
}

// Without a keyboard widget the typed answer is empty text.
TString<char> KeyboardText(const GameServices::Widget::SoftKeyboard* keyboard) {
    return keyboard ? keyboard->GetEnteredText() : TString<char>();
}

// One gesture request on the four contestants of a side.
void GestureSide(QZ11Game* game, bool left, u8 QZBehaviorCharacter::*request) {
    if (!game)
        return;
    // The contestant index is the side's base plus the member. For example, the right side's
    // member 2 is contestant 4 + 2 = 6. Contestants the game does not return are skipped, and the
    // request field is set to 1.
    for (int member = 0; member < kContestantsPerSide; ++member)
        if (QZCharacter* contestant = game->GetContestant((left ? 0 : kContestantsPerSide) + member))
            contestant->m_Behavior.*request = 1;
}

// The seconds the running turn may take: the fast-money turns use the crossed-over keys.
u32 TimeLimit(const QZ2011GameContext& context) {
    if (context.m_GamePhase == PhaseFastMoneyFirstPlayer)
        return context.m_FastMoneySecondTime;
    if (context.m_GamePhase == PhaseFastMoneySecondPlayer)
        return context.m_FastMoneyFirstTime;
    // Every phase other than the two fast-money turns, including face-offs and the answer rounds,
    // uses the question round time.
    return context.m_QuestionRoundTime;
}

}  // namespace

// ---- Answer entry, countdown and results ----

void ScreenGame::StartAnswerTimer() {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    // All digit widgets are hidden so no digit from the previous turn shows before the first tick
    // writes the new value.
    for (u32 d = 0; d < kDigits; ++d) {
        Show(m_TimerUnits[d], false);
        Show(m_TimerTens[d], false);
    }
    const i32 family = context->m_CurrentFamily;
    // A computer turn shows the empty answer box instead of the keyboard. Its answer is typed into
    // m_AIAnswer later by onAnswerEntered.
    if (family == QZ2011GameContext::kComputerFamily) {
        Show(m_AIAnswer, false);
        Show(m_AIBox, true);
        HideComponent(kKeyboardComponent);
    } else {
        ShowComponent(kKeyboardComponent);
    }
    const bool left = family == QZ2011GameContext::kPlayerOneFamily;
    // The slide-in plays only for the three known families: the left animation for player one, the
    // right one for the computer or player two. Any other family value still shows the panel,
    // without animating it.
    if (left || family == QZ2011GameContext::kComputerFamily || family == QZ2011GameContext::kPlayerTwoFamily)
        PlayWidgetAnimation(m_TimerPanel, kAnimations[kTimerSlideIn[left ? 0 : 1]], 1.0f);
    Show(m_TimerPanel, true);
    // onTimerTick measures the remaining seconds from this zero, and only while m_CountdownRunning
    // is set.
    m_CountdownElapsedMs = 0;
    m_CountdownRunning = true;
}

void ScreenGame::onTimerTick() {
    QZ2011GameContext* context = Context();
    if (!m_CountdownRunning || !context)
        return;
    // Remaining time is the limit minus whole elapsed seconds. With a 20 s limit and 7400 ms
    // elapsed: 20 - 7 = 13, shown as units 3 and tens 1. The limit is reached at 0, and the first
    // second below it, from 21000 ms on, ends the turn.
    const i64 remaining = i64(TimeLimit(*context)) - i64(m_CountdownElapsedMs / 1000);
    if (remaining < 0)
        onAnswerTimeUp();
    else
        ShowTimerDigits(u32(remaining % 10), u32(remaining / 10));
    // Both flags are refreshed on every tick, including the one that ends the turn.
    // onAnswerEntered reads them for the awards: low means 5 s or less remained, high means 15 s
    // or more.
    m_CountdownLow = remaining <= 5;
    m_CountdownHigh = remaining >= 15;
}

void ScreenGame::ShowTimerDigits(u32 units, u32 tens) {
    // Every digit widget is hidden first, so only the widgets for the current value stay visible.
    for (u32 d = 0; d < kDigits; ++d) {
        Show(m_TimerUnits[d], false);
        Show(m_TimerTens[d], false);
    }
    // Two digits are all the display has: a larger limit shows no tens digit.
    if (units < kDigits)
        Show(m_TimerUnits[units], true);
    if (tens < kDigits)
        Show(m_TimerTens[tens], true);
}

void ScreenGame::onAnswerTimeUp() {
    QZ2011GameContext* context = Context();
    // The panel and countdown stop before the context check, so the ticks end even without a
    // context.
    Show(m_TimerPanel, false);
    m_CountdownRunning = false;
    if (!context)
        return;
    // Every phase from the fast-money intro onwards is handled by the fast-money time-up instead
    // of the main-game path below.
    if (context->m_GamePhase >= PhaseFastMoneyIntro) {
        OnFastMoneyTimeUp();
        return;
    }
    // The turn is over: a waiting computer family drops its answer.
    context->m_AIMayAct = 0;
    // m_TimeUp tells onAnswerEntered to pick the time-up sequences. The typed text is checked into
    // the answer record before onAnswerEntered validates m_LastAnswerIndex and scores that record.
    // The null member marks the call as coming from the timer.
    context->m_TimeUp = 1;
    context->m_TypedAnswer = KeyboardText(m_SoftKeyboard);
    context->CheckTypedAnswer(context->m_AnswerRecord);
    onAnswerEntered(nullptr);
}

void ScreenGame::onAnswerEntered(Member) {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    const i32 phase = context->m_GamePhase;
    // Both fast-money turns take their answers through their own path. Nothing below, including
    // the one-answer lock, applies to them.
    if (phase == PhaseFastMoneyFirstPlayer || phase == PhaseFastMoneySecondPlayer) {
        onFastMoneyAnswerEntered();
        return;
    }
    // One answer a turn: whatever was taken, a second Enter or confirm is not judged.
    context->m_AnswerEntryOpen = 0;
    Show(m_TimerPanel, false);
    m_CountdownRunning = false;
    if (context->m_CurrentFamily == QZ2011GameContext::kComputerFamily) {
        Show(m_AIBox, true);
        Show(m_AIAnswer, true);
        // The computer's answer is typed out from its first character. TypeNextAnswerChar raises
        // the count to 1 before showing the prefix.
        m_AnswerTypedChars = 0;
        TypeNextAnswerChar();
    } else {
        context->m_TypedAnswer = KeyboardText(m_SoftKeyboard);
        Show(m_AIBox, false);
    }
    // An answer on the board already, one the screen cannot show, or in sudden death any but
    // the top one, is wrong.
    i32& index = context->m_LastAnswerIndex;
    if (index != -1) {
        // With no question the count is 0, so any index fails the range test before GetAnswer is
        // reached. Example: index 3 on a 5-answer question is in range, but in round 5 it is still
        // made -1 because only index 0 counts there.
        const u32 count = m_CurrentQuestion ? std::min(m_CurrentQuestion->AnswerCount(), kBoardRows) : 0;
        if (index < 0 || u32(index) >= count || m_CurrentQuestion->GetAnswer(u32(index)).IsRevealed() ||
            (index != 0 && context->m_RoundCounter == kSuddenDeathRoundNumber)) {
            index = -1;
            // The record is cleared together with the index, so ScoreRevealedAnswer below scores
            // nothing for a rejected answer.
            if (context->m_AnswerRecord)
                context->m_AnswerRecord->m_AnswerIndex = -1;
        }
    }
    AudioManagerQZ* audio = context->GetAudioManager();
    bool rightFaceOff = false;
    // Outside the answer rounds a time-up is settled here and its flag cleared. An index still
    // valid after the check counts as a right face-off answer, the same as one entered in time.
    if (context->m_TimeUp && phase != PhaseRoundAnswers) {
        context->m_TimeUp = 0;
        if (index == -1) {
            Play(context, ShowSequenceStem(kSeqTimeIsUp));
            Show(m_AIBox, false);
        } else {
            rightFaceOff = true;
        }
    } else if (phase == PhaseRoundAnswers) {
        // Inside the answer rounds the flag stays set and only the blank sequence plays. Otherwise
        // the pre-answer sequence follows a typed answer.
        if (context->m_TimeUp) {
            // The rules clear the flag once they have ruled on the strike.
            Play(context, ShowSequenceStem(kSeqBlank));
            HideComponent(kKeyboardComponent);
        } else {
            Play(context, ShowSequenceStem(kSeqPreAnswerRound));
        }
    } else if (index == -1) {
        Play(context, ShowSequenceStem(kSeqWrongAnswerFaceOff));
    } else {
        rightFaceOff = true;
    }
    if (rightFaceOff) {
        Play(context, ShowSequenceStem(kSeqRightAnswerFaceOff));
        // The top answer (index 0) gets the loud crowd cue; any other right answer gets the medium
        // one.
        if (audio)
            audio->SetCrowdCue(
                AudioManagerQZ::kCrowdCues[index == 0 ? AudioManagerQZ::kCrowdLoud : AudioManagerQZ::kCrowdMedium]);
    }
    // The keyboard is emptied so the next turn starts with no leftover text.
    if (m_SoftKeyboard)
        m_SoftKeyboard->SetText(TString<char>());
    // Marks that an answer came in this turn. onAnswerResult reads it to decide whether the other
    // family still owes a face-off answer, then clears it.
    context->m_AnswerPending = 1;
    if (context->m_AnswerRecord)
        context->GetRoundRules().ScoreRevealedAnswer(*context->m_AnswerRecord);
    // The face-off sequence showed the board before the answer was scored: its row shows now.
    if (rightFaceOff)
        ShowRevealedAnswers();
    AwardManager* awards = context->GetAwardManager();
    // Awards are checked only in one-player matches that have an award manager.
    if (context->m_TwoPlayers != 0 || !awards)
        return;
    // Decade 2 award: a right answer (any index) given while the last tick showed 5 s or less.
    if (context->m_Decade == 2 && m_CountdownLow && context->m_LastAnswerIndex != -1)
        awards->CheckCorrectAnswerInLast5Seconds();
    // Decade 3 award: player one gives the top answer while the last tick showed 15 s or more.
    if (context->m_Decade == 3 && context->m_CurrentFamily == QZ2011GameContext::kPlayerOneFamily && m_CountdownHigh &&
        context->m_LastAnswerIndex == 0)
        awards->CheckTopAnswerIn5Sec();
}

void ScreenGame::onAnswerResult(Member) {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    // The rules rule on the answer first. The switch below reads m_CurrentFamily as it stands
    // after this dispatch.
    if (context->m_AnswerRecord)
        context->GetRoundRules().DispatchAnswerResult(*context->m_AnswerRecord);
    const i32 phase = context->m_GamePhase;
    const bool owed = phase == PhaseFaceOffFirstAnswer || phase == PhaseFaceOffSecondAnswer ||
                      phase == PhaseSuddenDeathFirstAnswer || phase == PhaseSuddenDeathSecondAnswer;
    // Only face-off and sudden-death answer phases hand the question to the other family, and only
    // once per answer, because m_AnswerPending is cleared at the end whatever happened.
    if (context->m_AnswerPending && owed) {
        // The other family still owes its face-off or sudden-death answer.
        context->m_AnswerTurnPending = 1;
        if (m_CurrentQuestion && m_QuestionLabel)
            m_QuestionLabel->SetText(m_CurrentQuestion->Text());
        switch (context->m_CurrentFamily) {
        case QZ2011GameContext::kComputerFamily:
            Play(context, ShowSequenceStem(kSeqOtherTeamAnswerRight));
            context->m_AIMayAct = 1;
            // The HUD goes to side 1 for both right-hand families and side 0 for player one. The
            // computer alone is allowed to act; player two leaves m_AIMayAct as it was.
            PlaceAnswerHud(1);
            break;
        case QZ2011GameContext::kPlayerTwoFamily:
            Play(context, ShowSequenceStem(kSeqOtherTeamAnswerRightParty));
            PlaceAnswerHud(1);
            Show(m_AIBox, false);
            break;
        case QZ2011GameContext::kPlayerOneFamily:
            Play(context, ShowSequenceStem(kSeqOtherTeamAnswerLeft));
            PlaceAnswerHud(0);
            context->m_AIMayAct = 0;
            Show(m_AIBox, false);
            break;
        default:
            break;
        }
    }
    context->m_AnswerPending = 0;
}

void ScreenGame::onAnswerTurn(Member) {
    // Keeps the stage so contestants stay placed, then lets the computer act on its turn.
    ShowRevealedAnswers(true);
    if (QZ2011GameContext* context = Context())
        context->m_AIMayAct = 1;
}

void ScreenGame::ShowRevealedAnswers(bool keepStage) {
    QZ2011GameContext* context = Context();
    if (m_CurrentQuestion && context) {
        // Rows are capped at the board's size, and in sudden death at a single row. Rows past the
        // count are left as they are.
        u32 count = std::min(m_CurrentQuestion->AnswerCount(), kBoardRows);
        if (context->m_RoundCounter == kSuddenDeathRoundNumber)
            count = std::min(count, 1u);
        const bool shifted = UsesShiftedBoard();
        for (u32 i = 0; i < count; ++i) {
            // On the shifted board some answers have no row; those are skipped.
            const i32 row = BoardRowOf(i, shifted);
            if (row < 0)
                continue;
            const bool revealed = m_CurrentQuestion->GetAnswer(i).IsRevealed();
            // Each row's four labels follow that answer's revealed state, so unrevealed rows are
            // hidden as well as revealed ones shown.
            Show(m_AnswerLabels[row], revealed);
            Show(m_FreqLabels[row], revealed);
            Show(m_CenterAnswerLabels[row], revealed);
            Show(m_CenterFreqLabels[row], revealed);
        }
    }
    // Unless the stage is kept, all contestants are hidden while the board is in view.
    if (m_Game && !keepStage)
        m_Game->HideAllContestants();
}

void ScreenGame::HideAnswerBoard() {
    Show(m_AnswersBox, false);
    Show(m_CenterAnswersBox, false);
    // Both boards and every row's labels are hidden, including rows of answers never shown.
    for (u32 row = 0; row < kBoardRows; ++row) {
        Show(m_AnswerLabels[row], false);
        Show(m_FreqLabels[row], false);
        Show(m_CenterAnswerLabels[row], false);
        Show(m_CenterFreqLabels[row], false);
    }
}

void ScreenGame::PlaceAnswerHud(u32 side) {
    // Side 0 is the left layout and side 1 the right; any other value leaves the HUD where it is.
    if (side > 1)
        return;
    // In the order of kHudPlaces.
    Widget* const panels[std::size(kHudPlaces)] = {m_AnswersBox, m_StrikePanel, m_TimerPanel, m_PoPPanel,
                                                   m_AnswersBoxFM};
    // Each panel takes the x of the chosen side and the shared y of its kHudPlaces entry. Null
    // panels are skipped, and so are entries beyond the listed panels, which are left null.
    for (size_t i = 0; i < std::size(kHudPlaces); ++i)
        if (panels[i])
            panels[i]->SetPositionXY(kHudPlaces[i].x[side], kHudPlaces[i].y);
}

// ---- Face-off, play or pass and turns ----

void ScreenGame::onFaceOffQuestion(Member) {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    QuestionManager* questions = context->GetQuestionManager();
    // Draws a fresh question here. Everything after this, including the buzz sequence's answer
    // count, uses it.
    m_CurrentQuestion = questions ? questions->NextQuestion() : nullptr;
    context->m_GamePhase = PhaseFaceOffQuestion;
    // Sudden death always plays the one-answer buzz sequence, whatever the question holds.
    if (context->m_RoundCounter == kSuddenDeathRoundNumber) {
        Play(context, SequenceName(kSeqBuzzLeft, 1).c_str());
        return;
    }
    u32 count = m_CurrentQuestion ? m_CurrentQuestion->AnswerCount() : 0;
    const i32 round = context->m_RoundCounter;
    // Decades 2 and 3 cap rounds 3 and 4 at six answers. This matches the shifted board, which has
    // no row for a seventh. Example: an 8-answer question in decade 3, round 4, plays the 6-answer
    // sequence.
    if ((context->m_Decade == 2 || context->m_Decade == 3) && (round == 3 || round == 4))
        count = std::min(count, 6u);
    // A sequence must run for the match to go on: 1 to 8 answers, whatever the question holds.
    count = std::clamp(count, 1u, kBoardRows);
    Play(context, SequenceName(kSeqBuzzLeft, count).c_str());
}

void ScreenGame::onBuzzOpen(Member) {
    // ShowQuestion also starts typing the text and playing its voice line, unless the fast-money
    // reveal is running.
    ShowQuestion(m_CurrentQuestion);
}

void ScreenGame::onBuzzAccepted(Member) {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    if (AudioManagerQZ* audio = context->GetAudioManager(); audio && m_CurrentQuestion)
        audio->StopVoice(m_CurrentQuestion->Id());
    m_QuestionTypingActive = false;
    if (m_Game) {
        const u32 count = m_CurrentQuestion ? std::min(m_CurrentQuestion->AnswerCount(), kBoardRows) : 0;
        // The board gets one block in sudden death, otherwise one per answer up to the board size.
        m_Game->SetupBoardBlocks(context->m_RoundCounter == kSuddenDeathRoundNumber ? 1 : i32(count));
    }
    // The sequence first: ending the running one steps the phase, which is then set here. The
    // answering family is set before it too: the sequence's opening events start its turn.
    const bool left = context->m_BuzzOwner == 0;
    // Buzz owner 0 is the left podium and player one. The right podium is player two in a
    // two-player match, otherwise the computer.
    const i32 family = left                    ? QZ2011GameContext::kPlayerOneFamily
                       : context->m_TwoPlayers ? QZ2011GameContext::kPlayerTwoFamily
                                               : QZ2011GameContext::kComputerFamily;
    PlaceAnswerHud(left ? 0 : 1);
    context->m_CurrentFamily = family;
    Play(context, ShowSequenceStem(left ? kSeqHostNumberAnswerLeft : kSeqHostNumberAnswerRight));
    context->m_CurrentFamily = family;
    // A sudden-death buzz moves to the sudden-death first answer; any other buzz moves to the
    // face-off first answer.
    context->m_GamePhase =
        context->m_GamePhase == PhaseSuddenDeathBuzz ? PhaseSuddenDeathFirstAnswer : PhaseFaceOffFirstAnswer;
}

void ScreenGame::onFaceOffWon(Member) {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    if (m_CurrentQuestion && m_QuestionLabel)
        m_QuestionLabel->SetText(m_CurrentQuestion->Text());
    // Winner 1 is the right-hand family. Only in a one-player match is that the computer, which
    // may then act.
    if (context->m_FaceOffWinner == 1) {
        Play(context, ShowSequenceStem(kSeqPlayOrPassRight));
        if (context->m_TwoPlayers == 0)
            context->m_AIMayAct = 1;
        PlaceAnswerHud(1);
    } else {
        PlaceAnswerHud(0);
        Play(context, ShowSequenceStem(kSeqPlayOrPassLeft));
    }
    // The play and pass buttons are offered to human families only.
    if (context->m_CurrentFamily != QZ2011GameContext::kComputerFamily)
        ShowComponent(kPlayOrPassComponent);
    Show(m_AIBox, false);
}

void ScreenGame::ChoosePlayOrPass(Button* button, bool play) {
    QZ2011GameContext* context = Context();
    // Clicks on missing or hidden buttons are ignored, so a click before the buttons appear does
    // nothing.
    if (!button || !button->Visible || !context)
        return;
    if (GameShow::SequenceManager* sequences = context->GetSequenceManager())
        sequences->Skip();
    // The choice and the turn switch are made before FirePlayOrPassChosen, so anything reacting to
    // it reads the choice and a family already switched on a pass.
    context->m_PlayChosen = play ? 1 : 0;
    if (!play)
        context->SwitchTurn();
    if (m_Game)
        m_Game->FirePlayOrPassChosen();
    context->m_AIMayAct = 0;
}

void ScreenGame::onPlayClicked() {
    ChoosePlayOrPass(m_PlayButton, true);
}

void ScreenGame::onPassClicked() {
    ChoosePlayOrPass(m_PassButton, false);
}

void ScreenGame::onPlayOrPassChosen(Member) {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    HideComponent(kPlayOrPassComponent);
    HideComponent(kQuestionComponent);
    Show(m_AIBox, false);
    const bool onePlayer = context->m_TwoPlayers == 0;
    const bool play = context->m_PlayChosen != 0;
    const char* sequence = nullptr;
    bool left = true;
    // After a pass m_CurrentFamily is already the other family. Player one plays the left
    // transition when playing or in a two-player match, else the left computer-decision sequence.
    // Player two plays only in two-player matches. The computer plays only in one-player matches.
    switch (context->m_CurrentFamily) {
    case QZ2011GameContext::kPlayerOneFamily:
        sequence = ShowSequenceStem(play || !onePlayer ? kSeqTransitionLeftFamily : kSeqPlayOrPassAILeft);
        break;
    case QZ2011GameContext::kPlayerTwoFamily:
        if (!onePlayer)
            sequence = ShowSequenceStem(kSeqTransitionRightFamily);
        left = false;
        break;
    case QZ2011GameContext::kComputerFamily:
        if (onePlayer)
            sequence = ShowSequenceStem(play ? kSeqPlayOrPassAIRight : kSeqTransitionRightFamily);
        left = false;
        break;
    default:
        break;
    }
    // Without a sequence the stage is left untouched.
    if (!sequence)
        return;
    Play(context, sequence);
    if (!m_Game)
        return;
    m_Game->HideAllContestants();
    if (left)
        m_Game->PlaceLeftFamily();
    else
        m_Game->PlaceRightFamily();
    // The left family gets the family clap request and the right family the plain clap request, on
    // all four of its contestants.
    GestureSide(m_Game, left, left ? &QZBehaviorCharacter::ClapFamilyRequest : &QZBehaviorCharacter::ClapRequest);
}

void ScreenGame::onRoundAnswerTurn(Member) {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    // Set for every family value, including ones the switch ignores.
    context->m_AnswerTurnPending = 1;
    switch (context->m_CurrentFamily) {
    case QZ2011GameContext::kComputerFamily:
        Play(context, ShowSequenceStem(kSeqOtherTeamAnswerRight));
        PlaceAnswerHud(1);
        context->m_AIMayAct = 1;
        break;
    case QZ2011GameContext::kPlayerTwoFamily:
        Play(context, ShowSequenceStem(kSeqOtherTeamAnswerRightParty));
        PlaceAnswerHud(1);
        context->m_AIMayAct = 0;
        break;
    case QZ2011GameContext::kPlayerOneFamily:
        Play(context, ShowSequenceStem(kSeqOtherTeamAnswerLeft));
        PlaceAnswerHud(0);
        context->m_AIMayAct = 0;
        break;
    default:
        break;
    }
    // The family in play stands on its podiums (the board shot before cleared the stage), filmed
    // beside the board.
    const i32 family = context->m_CurrentFamily;
    // Families outside the three known ones leave the stage as it was.
    if (m_Game && (family == QZ2011GameContext::kPlayerOneFamily || family == QZ2011GameContext::kPlayerTwoFamily ||
                   family == QZ2011GameContext::kComputerFamily)) {
        m_Game->HideAllContestants();
        if (family == QZ2011GameContext::kPlayerOneFamily)
            m_Game->PlaceLeftFamily();
        else
            m_Game->PlaceRightFamily();
    }
    Show(m_AnswersBox, true);
    // Keeps the stage just placed while the revealed rows come back.
    ShowRevealedAnswers(true);
    ShowComponent(kQuestionComponent);
}

void ScreenGame::onSteal(Member) {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    const i32 family = context->m_CurrentFamily;
    // The right side is the computer or player two; any other value is treated as the left side.
    const bool right = family == QZ2011GameContext::kComputerFamily || family == QZ2011GameContext::kPlayerTwoFamily;
    if (m_Game) {
        m_Game->HideAllContestants();
        if (right)
            m_Game->PlaceRightFamily();
        else
            m_Game->PlaceLeftFamily();
    }
    // GestureSide takes the left flag, so !right is passed. The right side gets ThinkRequest and
    // the left ThinkFamilyRequest.
    GestureSide(m_Game, !right, right ? &QZBehaviorCharacter::ThinkRequest : &QZBehaviorCharacter::ThinkFamilyRequest);
    Play(context, ShowSequenceStem(right ? kSeqTransitionRightFamily03 : kSeqTransitionLeftFamily03));
    PlaceAnswerHud(right ? 1 : 0);
}

void ScreenGame::onScoreChanged(Member) {
    QZ2011GameContext* context = Context();
    if (!context || !m_Game)
        return;
    // The right display shows the computer family in a one-player match and player two otherwise.
    // A missing family shows 0.
    const Family* other = context->m_TwoPlayers == 0 ? context->m_ComputerFamily : context->m_PlayerTwoFamily;
    // The displays report a value above 999 and show it all the same.
    m_Game->SetScoreDisplay(false, context->m_PlayerOneFamily ? context->m_PlayerOneFamily->m_Score : 0);
    m_Game->SetScoreDisplay(true, other ? other->m_Score : 0);
    m_Game->SetBankDisplay(i32(context->m_RoundBank));
}

void ScreenGame::onMenuClicked() {
    GameShow::CompositionManager::Instance().ToggleInGameMenu();
}

void ScreenGame::onRetryYesClicked() {
    // Retry starts a new match only while the retry box is visible.
    if (m_RetryBox && m_RetryBox->Visible)
        SetUpMatch();
}

void ScreenGame::ReturnToMainMenu() {
    QZ2011GameContext* context = Context();
    if (!context)
        return;
    if (m_Game) {
        // Both viewport characters give back their appearances before the level changes.
        for (bool right : {false, true})
            if (QZCharacter* avatar = m_Game->GetViewportCharacter(right))
                GameServices::KorvoGame::CharacterManager::Instance()->RemoveAppearance(*avatar);
    }
    context->SetPlayerCursorsVisible(true);
    if (QuestionManager* questions = context->GetQuestionManager())
        questions->SaveProgress();
    GameServices::KorvoGame::GameFlowManager* flow = context->GetGameFlowManager();
    // Without a flow manager the cursors and saved progress still take effect, but the level does
    // not change.
    if (!flow)
        return;
    GameServices::KorvoGame::LevelTransitionController* controller = flow->GetController();
    // The menu level is requested with the controller's current entry, or null without a
    // controller.
    flow->SetNextLevel("GameShowMenu", controller ? controller->GetCurrent() : nullptr, true);
}

void ScreenGame::onSpareEvent12(Member) {
    ReturnToMainMenu();
}

}  // namespace QZ2011
