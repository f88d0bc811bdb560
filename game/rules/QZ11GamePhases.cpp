/*
 * Advances the show's phase machine each time a sequence ends, keeping all of its state in the
 * current game context. Three pending-answer flags are checked first, and each takes the place of
 * the phase step. Otherwise the current m_GamePhase picks the next phase and the sequence or event
 * that starts it. Most phases move on by setting m_GamePhase before playing their sequence, so the
 * end of that sequence lands in the next case. The reveal, round-complete and round-won phases
 * hand over to the round rules.
 */
#include "engine/core/AGLog.h"
#include "game/QZ2011GameContext.h"
#include "game/rules/AnswerResult.h"
#include "game/rules/Family.h"
#include "game/rules/IRoundRules.h"
#include "game/rules/QZ11Game.h"
#include "game/rules/QZ11Phases.h"
#include "game/rules/ShowSequences.h"

namespace QZ2011 {

namespace {

// The family that plays for a side of the buzzers: side 0 is player 1's, side 1 the
// computer family's or player 2's; any other side none.
i32 FamilyOfSide(const QZ2011GameContext& context, i32 side) {
    // With two players (m_TwoPlayers nonzero), side 1 is kPlayerTwoFamily; otherwise it is
    // kComputerFamily.
    if (side == 0)
        return QZ2011GameContext::kPlayerOneFamily;
    if (side == 1)
        return context.m_TwoPlayers != 0 ? QZ2011GameContext::kPlayerTwoFamily : QZ2011GameContext::kComputerFamily;
    return QZ2011GameContext::kNoFamily;
}

// The side that buzzed: the other side when the owner is 1, player 1's for any other owner.
i32 BuzzerSide(const QZ2011GameContext& context) {
    // An owner of -1, as set when the buzzers open, counts as side 0.
    return context.m_BuzzOwner == 1 ? 1 : 0;
}

}  // namespace

void QZ11Game::OnSequenceEnd() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (!context)
        return;
    // The flags come first, in this order, each in place of the phase's step.
    if (context->m_AnswerTurnPending) {
        // The flag is cleared before resuming so the next sequence end goes on to the phase step;
        // in the steal phase no resume fires.
        context->m_AnswerTurnPending = 0;
        if (context->m_GamePhase != PhaseSteal)
            FireResume();
        return;
    }
    if (context->m_AnswerPending) {
        // Its owner clears it once the result is applied.
        FireAnswerResult();
        return;
    }
    // An answer-again becomes a pending turn: this end fires the answer-turn event, and the end of
    // that turn's sequence clears the pending flag and resumes.
    if (context->m_AnswerAgain) {
        context->m_AnswerAgain = 0;
        context->m_AnswerTurnPending = 1;
        FireWithPlayerOne(RoundAnswerTurnEvent);
        return;
    }
    // The round rules carry the ends of the reveal and round-won phases.
    auto rules = [this]() -> IRoundRules* {
        // The missing rules are reported once; InitializeLevel clears the flag, so this happens
        // once per level.
        if (!m_RoundRules && !m_NoRulesReported) {
            m_NoRulesReported = true;
            AGReport("QZ11Game : no round rules to end the phase");
        }
        return m_RoundRules;
    };
    const bool single = context->m_TwoPlayers == 0;
    switch (context->m_GamePhase) {
    case PhaseShowStart:
        context->m_GamePhase = PhaseLeftFamilyPose;
        PlayLeftFamilyPose();
        break;
    case PhaseLeftFamilyPose:
        context->m_GamePhase = PhaseLeftFamilyIntro;
        PlayLeftFamilyIntro();
        break;
    case PhaseLeftFamilyIntro:
        context->m_GamePhase = PhaseRightFamilyPose;
        PlayRightFamilyPose();
        break;
    case PhaseRightFamilyPose:
        context->m_GamePhase = PhaseRightFamilyIntro;
        PlayRightFamilyIntro();
        break;
    case PhaseRightFamilyIntro:
        if (context->m_AnswerRecord)
            context->m_AnswerRecord->m_FaceOffReplay = 0;
        context->m_GamePhase = PhaseRoundIntro;
        StartRound();
        break;
    case PhaseRoundIntro:
        FireFaceOffQuestion();
        break;
    case PhaseFaceOffQuestion:
        // Round 5 opens the sudden-death buzz in place of the face-off buzz; the owner is reset to
        // -1 until a side buzzes.
        context->m_GamePhase = context->m_RoundCounter == 5 ? PhaseSuddenDeathBuzz : PhaseFaceOffBuzz;
        context->m_BuzzOwner = -1;
        FireBuzzOpen();
        break;
    case PhaseFaceOffBuzz:
        // With two players, the family becomes player 2's whatever the winner. In a single-player
        // match, face-off winner 1 gives the computer family, 0 gives player 1's, and any other
        // value gives player 2's.
        if (!single)
            context->m_CurrentFamily = QZ2011GameContext::kPlayerTwoFamily;
        else if (context->m_FaceOffWinner == 1)
            context->m_CurrentFamily = QZ2011GameContext::kComputerFamily;
        else if (context->m_FaceOffWinner == 0)
            context->m_CurrentFamily = QZ2011GameContext::kPlayerOneFamily;
        else
            context->m_CurrentFamily = QZ2011GameContext::kPlayerTwoFamily;
        // No sequence starts here; the next sequence end moves on to play-or-pass.
        context->m_GamePhase = PhaseFaceOffWon;
        break;
    case PhaseFaceOffFirstAnswer:
    case PhaseSuddenDeathFirstAnswer:
        // The first answer goes to the family of the side that buzzed; the second sudden-death
        // answer goes to the other side's family.
        context->m_CurrentFamily = FamilyOfSide(*context, BuzzerSide(*context));
        StartAnswerTurn();
        break;
    case PhaseSuddenDeathSecondAnswer:
        context->m_CurrentFamily = FamilyOfSide(*context, context->GetOtherBuzzSide());
        StartAnswerTurn();
        break;
    case PhaseFaceOffWon:
        context->m_GamePhase = PhasePlayOrPass;
        break;
    case PhasePlayOrPass:
        context->m_GamePhase = PhaseRoundAnswers;
        StartRoundAnswerTurn();
        break;
    case PhaseSteal:
        // Announced once a round.
        if (!context->m_StealStarted) {
            // Once this is set, later sequence ends in the steal phase do nothing; the AI is also
            // allowed to act.
            context->m_StealStarted = 1;
            context->m_AIMayAct = 1;
            FireSteal();
        }
        break;
    case PhaseStealResult:
        // A complete board goes straight to round won; otherwise the reveal-others sequence plays,
        // and its end reaches the case below.
        if (IsBoardComplete()) {
            if (IRoundRules* roundRules = rules())
                roundRules->RoundWon();
        } else {
            context->m_GamePhase = PhaseRevealOthers;
            if (GameShow::SequenceManager* sequences = context->GetSequenceManager())
                sequences->PlaySequence(ShowSequenceStem(kSeqRevealOthers));
        }
        break;
    case PhaseRevealOthers:
        // Each end of a reveal sequence reveals one more hidden answer through the rules.
        if (IRoundRules* roundRules = rules())
            roundRules->RevealNextHiddenAnswer();
        FireOthersRevealed();
        break;
    case PhaseRevealRemaining:
        if (IRoundRules* roundRules = rules())
            roundRules->RevealNextHiddenAnswer();
        break;
    case PhaseSuddenDeathBuzz:
        context->m_BuzzOwner = -1;
        // Only a single-player match sets the family here; with two players it stays as it was.
        if (single && context->m_FaceOffWinner == 1)
            context->m_CurrentFamily = QZ2011GameContext::kComputerFamily;
        else if (single && context->m_FaceOffWinner == 0)
            context->m_CurrentFamily = QZ2011GameContext::kPlayerOneFamily;
        break;
    case PhaseRoundComplete:
        if (IRoundRules* roundRules = rules())
            roundRules->RoundWon();
        break;
    case PhaseRoundWon:
        if (IRoundRules* roundRules = rules())
            roundRules->NextRoundOrEnd();
        break;
    case PhaseFastMoneyIntro:
        StartFastMoney();
        break;
    case PhaseFastMoneySecondPlayer:
        FireFastMoneySecondPlayer();
        break;
    case PhaseFastMoneyReveal:
    case PhaseFastMoneyWon:
        FireFastMoneyReveal();
        break;
    case PhaseGameEnd: {
        // A match the computer family won ends on its own sequence.
        if (single && context->m_ComputerFamily && HasReachedEndScore(context->m_ComputerFamily->m_Score))
            break;
        // The farewell is the left one when player 1's family is current and the right one for any
        // other family.
        const bool left = context->m_CurrentFamily == QZ2011GameContext::kPlayerOneFamily;
        if (GameShow::SequenceManager* sequences = context->GetSequenceManager())
            sequences->PlaySequence(ShowSequenceStem(left ? kSeqSeeYouLeft : kSeqSeeYouRight));
        // PhaseGameOver has no case, so later sequence ends leave the match as it is.
        context->m_GamePhase = PhaseGameOver;
        break;
    }
    default:
        // 9, 12, 22, 24, 27, 30 and any value outside the match.
        break;
    }
}

}  // namespace QZ2011
