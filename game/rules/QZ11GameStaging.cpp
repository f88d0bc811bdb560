/*
 * Stages a match's characters, board blocks, signs and screens, always reading the current
 * QZ2011GameContext, which may be null. A null context means no decade or difficulty is known, so
 * poses and sequences are skipped. m_Contestants holds the left family in slots 0..3 and the right
 * family in slots 4..7. Most changes are request flags on a prop's m_Behavior, such as
 * PoseRequest, FlipRequest or WalkRequest, which the presentation picks up later. Each staging
 * step first hides every contestant, then shows only the ones it places, so HideAllContestants
 * must run before the placing.
 */
#include <string>

#include "engine/core/AGLog.h"
#include "game/QZ2011GameContext.h"
#include "game/presentation/Board.h"
#include "game/presentation/QZBuzzLightProps.h"
#include "game/presentation/QZCharacter.h"
#include "game/presentation/QZStageProps.h"
#include "game/presentation/ScoreProps.h"
#include "game/rules/Family.h"
#include "game/rules/QZ11Game.h"
#include "game/rules/ShowSequences.h"
#include "gameservices/entities/Prop.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/TypeIds.h"

namespace QZ2011 {

using GameServices::Entities::Entity;
using GameServices::Entities::Prop;

namespace {

// Pose ids: the decade's base, plus the family's offset, plus the member's.
constexpr int kPoseBase[4] = {7000, 8000, 9000, 2000};
// The left family's offset sits past the right family's difficulty offsets of 0, 10 and 20. For
// example, decade 1 with member index 1 gives 8000 + 30 + 2 = 8032.
constexpr int kLeftFamilyPose = 30;
// Members 1..4 hold the poses 0, 2, 1, 3 of their family.
constexpr int kMemberPose[4] = {0, 2, 1, 3};

// Podium markers A..D.
enum Podium { PodA, PodB, PodC, PodD };

// A podium index into m_LeftPodium or m_RightPodium, and the Y rotation in degrees.
struct Placement {
    Podium podium;
    float turn;
};

// The left family by its alternate-order flag, members 1..4.
constexpr Placement kLeftAlternate[4] = {{PodA, -45.0f}, {PodC, -50.0f}, {PodB, -45.0f}, {PodD, -50.0f}};
// The usual order swaps A with B and C with D from the alternate one, so member 1 goes to PodB
// when the flag is 0.
constexpr Placement kLeftUsual[4] = {{PodB, -45.0f}, {PodD, -50.0f}, {PodA, -45.0f}, {PodC, -50.0f}};
// Player 2's family by its alternate-order flag.
constexpr Placement kRightAlternate[4] = {{PodA, 45.0f}, {PodC, 50.0f}, {PodB, 45.0f}, {PodD, 50.0f}};
// The right family's turns mirror the left's with positive angles.
constexpr Placement kRightUsual[4] = {{PodB, 45.0f}, {PodD, 50.0f}, {PodA, 45.0f}, {PodC, 50.0f}};

// The computer family's podiums by decade and difficulty, members 1..4.
const Podium* ComputerPodiums(u32 decade, u32 difficulty) {
    static constexpr Podium kCBAD[4] = {PodC, PodB, PodA, PodD};
    static constexpr Podium kDBCA[4] = {PodD, PodB, PodC, PodA};
    static constexpr Podium kCDAB[4] = {PodC, PodD, PodA, PodB};
    static constexpr Podium kABCD[4] = {PodA, PodB, PodC, PodD};
    // For example, decade 0 with difficulty 0 gives C, B, A, D. Any pair not listed, including a
    // decade or difficulty out of range, gets A, B, C, D. The tables are static, so the returned
    // pointer stays valid.
    if ((decade == 0 && difficulty == 0) || (decade == 2 && difficulty == 0))
        return kCBAD;
    if ((decade == 1 && difficulty == 1) || (decade == 3 && difficulty == 0))
        return kDBCA;
    if ((decade == 2 && difficulty == 2) || (decade == 3 && difficulty == 2))
        return kCDAB;
    return kABCD;
}

// Showing and hiding always let the presentation take the new state as is.
void Show(Entity* entity, bool visible) {
    // A null entity is skipped, so callers can pass unset boards, covers and markers without
    // checks.
    if (!entity)
        return;
    entity->Synchronize = false;
    entity->SetVisible(visible);
}

// Angles are in degrees and are set X, then Y, then Z; a null character is skipped.
void Turn(QZCharacter* character, float x, float y, float z) {
    if (!character)
        return;
    character->SetRotationX(x);
    character->SetRotationY(y);
    character->SetRotationZ(z);
}

// A missing marker leaves the character where it stands.
void PutAt(QZCharacter* character, Prop* marker) {
    if (!character || !marker)
        return;
    // Only the marker's position is copied, never its rotation, so callers turn the character
    // afterwards.
    AGVec3 position;
    marker->GetPosition(position);
    character->SetPosition(position);
}

// Without a context or a sequence manager, nothing plays.
void StartSequence(QZ2011GameContext* context, const char* name) {
    if (GameShow::SequenceManager* sequences = context ? context->GetSequenceManager() : nullptr)
        sequences->PlaySequence(name);
}

// A display without a score behavior is skipped. A value over 999 is still written before it is
// reported.
void WriteScore(Prop* display, int value) {
    if (BehaviorScore* score = GetScoreBehavior(display)) {
        score->Value = value;
        score->UpdateRequest = 1;
        if (value > 999)
            AGReport("the number is too big");
    }
}

// A null context counts as being in no decade.
bool InDecade(QZ2011GameContext* context, u32 decade) {
    return context && context->m_Decade == decade;
}

}  // namespace

void QZ11Game::HideAllContestants() {
    for (QZCharacter* contestant : m_Contestants)
        Show(contestant, false);
}

// Dresses the stage, plays the left pose sequence, and hides the crowd and every contestant. It
// then shows the four left members, each on the same marker, facing -60 degrees.
void QZ11Game::PlayLeftFamilyPose() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    ApplyInGameStageDressing();
    StartSequence(context, ShowSequenceStem(kSeqLeftPose));
    HideAllContestants();
    SetCrowdVisible(false);
    // Decade 4 stands for "no context" and fails the check below, so no pose is requested and
    // kPoseBase is never read past its end.
    const u32 decade = context ? context->m_Decade : 4;
    for (int member = 0; member < 4; ++member) {
        QZCharacter* character = m_Contestants[member];
        if (!character)
            continue;
        Show(character, true);
        switch (member) {
        case 0:
            character->SetCharacterMale1();
            break;
        case 1:
            character->SetCharacterMale2();
            break;
        case 2:
            character->SetCharacterFemale1();
            break;
        default:
            character->SetCharacterFemale2();
            break;
        }
        if (decade < 4) {
            // For example, decade 0 with member index 2 gives 7000 + 30 + 1 = 7031.
            character->m_Behavior.PoseId = kPoseBase[decade] + kLeftFamilyPose + kMemberPose[member];
            character->m_Behavior.PoseRequest = 1;
        }
        PutAt(character, m_MarkerLeftPose);
        Turn(character, 0.0f, -60.0f, 0.0f);
    }
}

// Shows and dresses slots 4..7 on the right pose marker, facing +60 degrees. Unlike the left pose,
// it neither dresses the stage nor hides the crowd.
void QZ11Game::PlayRightFamilyPose() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    HideAllContestants();
    for (int member = 0; member < 4; ++member)
        if (QZCharacter* character = m_Contestants[4 + member]) {
            Show(character, true);
            if (member == 0)
                character->SetCharacterMale1();
            else if (member == 1)
                character->SetCharacterMale2();
            else if (member == 2)
                character->SetCharacterFemale1();
            else
                character->SetCharacterFemale2();
        }
    const u32 decade = context ? context->m_Decade : 4;
    // Difficulty 3 stands for "no context" and fails the range check, so the sequence and poses
    // are skipped.
    const u32 difficulty = context ? context->m_Difficulty : 3;
    if (decade < 4 && difficulty < 3) {
        // The name is kept in a std::string so that its c_str stays valid while PlaySequence runs.
        const std::string name =
            SequenceName(kSeqRightPose) + kPoseSequenceDecades[decade] + kPoseSequenceDifficulties[difficulty];
        StartSequence(context, name.c_str());
        for (int member = 0; member < 4; ++member)
            if (QZCharacter* character = m_Contestants[4 + member]) {
                // For example, decade 2 with difficulty 1 and member index 3 gives 9000 + 10 + 3 =
                // 9013.
                character->m_Behavior.PoseId = kPoseBase[decade] + int(difficulty) * 10 + kMemberPose[member];
                character->m_Behavior.PoseRequest = 1;
            }
    }
    // Placement runs even without a context; empty slots are skipped inside PutAt and Turn.
    for (int member = 0; member < 4; ++member) {
        PutAt(m_Contestants[4 + member], m_MarkerRightPose);
        Turn(m_Contestants[4 + member], 0.0f, 60.0f, 0.0f);
    }
}

void QZ11Game::PlayLeftFamilyIntro() {
    StartSequence(QZ2011GameContext::Current(), ShowSequenceStem(kSeqLeftIntro));
    HideAllContestants();
    // This shows the four left members again after the hide above, so only the left family stays
    // visible.
    PlaceLeftFamily();
    for (int member = 0; member < 4; ++member)
        if (QZCharacter* character = m_Contestants[member])
            character->m_Behavior.IdleRequest = 1;
}

void QZ11Game::PlayRightFamilyIntro() {
    StartSequence(QZ2011GameContext::Current(), ShowSequenceStem(kSeqRightIntro));
    HideAllContestants();
    PlaceRightFamily();
    for (int member = 0; member < 4; ++member)
        if (QZCharacter* character = m_Contestants[4 + member])
            character->m_Behavior.IdleRequest = 1;
}

// The member order flag picks the table; a null context uses the usual order.
void QZ11Game::PlaceLeftFamily() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    const Placement* placements = context && context->m_LeftMemberOrder ? kLeftAlternate : kLeftUsual;
    for (int member = 0; member < 4; ++member) {
        QZCharacter* character = m_Contestants[member];
        Show(character, true);
        PutAt(character, m_LeftPodium[placements[member].podium]);
        if (character)
            character->SetRotationY(placements[member].turn);
    }
}

// First sets a default of member i on podium i facing 50 degrees. A null context keeps that
// default; otherwise two-player mode or the computer's table moves the members again.
void QZ11Game::PlaceRightFamily() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    for (int member = 0; member < 4; ++member) {
        QZCharacter* character = m_Contestants[4 + member];
        Show(character, true);
        PutAt(character, m_RightPodium[member]);
        if (character)
            character->SetRotationY(50.0f);
    }
    if (!context)
        return;
    // With two players, the second family follows its own order flag; otherwise the computer
    // family's podiums depend on decade and difficulty.
    if (context->m_TwoPlayers != 0) {
        const Placement* placements = context->m_RightMemberOrder ? kRightAlternate : kRightUsual;
        for (int member = 0; member < 4; ++member)
            if (QZCharacter* character = m_Contestants[4 + member]) {
                PutAt(character, m_RightPodium[placements[member].podium]);
                character->SetRotationY(placements[member].turn);
            }
        return;
    }
    // For example, decade 3 with difficulty 0 gives D, B, C, A, so member 1 stands on PodD.
    const Podium* podiums = ComputerPodiums(context->m_Decade, context->m_Difficulty);
    for (int member = 0; member < 4; ++member)
        if (QZCharacter* character = m_Contestants[4 + member]) {
            PutAt(character, m_RightPodium[podiums[member]]);
            character->SetRotationY(50.0f);
        }
}

// Hides the logo and reports the score before the context is checked. It then plays the sequence
// for the round counter, clears the steal flag, stages the two buzzing members and turns every
// block face up.
void QZ11Game::StartRound() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    Show(m_BoardScreenLogo, false);
    FireScoreChanged();
    if (!context)
        return;
    switch (context->m_RoundCounter) {
    case 0:
    case 1:
        // A counter of 0 is raised to 1, so the first round is counted as round 1 from here on.
        context->m_RoundCounter = 1;
        AGReport("--+++ START SINGLE ROUND 1 +++--");
        StartSequence(context, SequenceName(kSeqFaceOffRound, 1).c_str());
        break;
    case 2:
        AGReport("--+++ START SINGLE ROUND 2 +++--");
        StartSequence(context, SequenceName(kSeqFaceOffRound, 2).c_str());
        break;
    case 3:
        AGReport("--+++ START DOUBLE ROUND +++--");
        StartSequence(context, SequenceName(kSeqFaceOffRound, 3).c_str());
        break;
    case 4:
        AGReport("--+++ START TRIPLE ROUND +++--");
        StartSequence(context, SequenceName(kSeqFaceOffRound, 4).c_str());
        break;
    case 5:
        AGReport("--+++ START SUDDEN DEATH +++--");
        StartSequence(context, ShowSequenceStem(kSeqSuddenDeath));
        break;
    default:
        break;
    }
    // Cleared for every round, including counters outside 0..5, which play no sequence.
    context->m_StealStarted = 0;
    FireRoundStart();
    HideAllContestants();
    // The two buzzing members face each other across the host desk (a figure faces +z unturned);
    // an index outside 0..3 stages nobody.
    auto stage = [this](int index, bool left) {
        if (index < 0 || index > 3)
            return;
        // For example, a right index of 2 selects slot 4 + 2 = 6.
        QZCharacter* character = m_Contestants[(left ? 0 : 4) + index];
        if (!character)
            return;
        Show(character, true);
        Turn(character, 0.0f, left ? 180.0f : 0.0f, 0.0f);
        // Row 0 of kFaceOffSpots is the left spot and row 1 the right, each holding x, y and z.
        const float* spot = kFaceOffSpots[left ? 0 : 1];
        character->SetPosition(AGVec3(spot[0], spot[1], spot[2]));
        character->m_Behavior.WalkRequest = 1;
    };
    // The left member is staged before the right one; an index such as -1 leaves that side empty.
    stage(context->m_LeftMemberIndex, true);
    stage(context->m_RightMemberIndex, false);
    ResetBoardBlocks();
}

// Finds the level data in the set's attribute map by ApplicationDataKey. If it is missing, the
// context is left unchanged.
void QZ11Game::ReadLevelTuning() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    QZApplicationDataLevel* level = nullptr;
    if (m_Set) {
        auto it = m_Set->Attributes.m_Map.find(GameServices::Entities::TypeIds::ApplicationDataKey);
        if (it != m_Set->Attributes.m_Map.end())
            level = dynamic_cast<QZApplicationDataLevel*>(it->second);
    }
    if (!level) {
        AGReport("Missing applicationData  for the level !");
        return;
    }
    // With level data but no context, nothing is copied and nothing is reported.
    if (!context)
        return;
    context->m_NumberOfAnswers = level->numberOfAnswers;
    context->m_QuestionRoundTime = level->questionRoundTime;
    context->m_FastMoneyFirstTime = level->fastMoneyFirstTime;
    context->m_FastMoneySecondTime = level->fastMoneySecondTime;
}

void QZ11Game::RevealAnswerBlock(int index) {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (!context)
        return;
    if (Family* family = context->GetCurrentFamily()) {
        // The family on the left takes the "Family" variant of a gesture.
        if (family->m_Side == 0 && m_FaceLeft)
            m_FaceLeft->m_Behavior.WinSmallFamilyRequest = 1;
        else if (family->m_Side != 0 && m_FaceRight)
            m_FaceRight->m_Behavior.WinSmallRequest = 1;
    }
    // The last answer index is -1 after a wrong or struck-out answer; such an index, or one
    // beyond the layout in use, opens nothing.
    const bool sixAnswers = (context->m_Decade == 2 || context->m_Decade == 3) && context->m_RoundCounter >= 3 &&
                            context->m_RoundCounter <= 5;
    // For example, decade 3, round 4 and index 5 open m_BlocksDt[5]; decade 0, round 1 and index 7
    // open m_Blocks[7].
    Board* block = nullptr;
    if (sixAnswers && index >= 0 && index < 6)
        block = m_BlocksDt[index];
    else if (!sixAnswers && index >= 0 && index < 8)
        block = m_Blocks[index];
    if (!block)
        return;
    block->m_Behavior.FlipRequest = 1;
    // Decade 3 blocks also flip to their back.
    if (context->m_Decade == 3)
        block->m_Behavior.FlipToBack = 1;
}

void QZ11Game::LightBuzzer() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    // Owner 0 is the left side; any other owner, or no context, lights the right side.
    const bool left = context && context->m_BuzzOwner == 0;
    if (Board* top = left ? m_BuzzerTopLeft : m_BuzzerTopRight)
        top->m_Behavior.BuzzRequest = 1;
    const char* name = kBuzzerLights[left ? 0 : 1];
    // The top buzzer request above is already set when this check returns.
    if (!m_Level) {
        AGReport("the m_pLevel must be initialize before!");
        return;
    }
    if (auto* light = m_Set ? dynamic_cast<QZBuzzLightProps*>(m_Set->FindProp(name)) : nullptr) {
        light->m_Behavior.ShowLastFrameRequest = 1;
        // Clearing the first-frame and play-once requests leaves only the last frame asked for.
        light->m_Behavior.ShowFirstFrameRequest = light->m_Behavior.PlayOnceRequest = 0;
    } else
        ReportMissing(name);
}

// Both layouts are reset, so it does not matter which one was in use.
void QZ11Game::ResetBoardBlocks() {
    for (Board* block : m_Blocks)
        if (block)
            block->m_Behavior.ShowFrontRequest = 1;
    for (Board* block : m_BlocksDt)
        if (block)
            block->m_Behavior.ShowFrontRequest = 1;
}

// Shows the first answerCount blocks of the layout in use and covers the empty places after them.
// It then sets the round's sign and, in decade 1, the side boards.
void QZ11Game::SetupBoardBlocks(int answerCount) {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (!context)
        return;
    const i32 round = context->m_RoundCounter;
    // Here any round other than 1 and 2, round 0 included, uses the six-answer layout in decades 2
    // and 3.
    const bool sixAnswers = (context->m_Decade == 2 || context->m_Decade == 3) && round != 1 && round != 2;
    if (!sixAnswers) {
        for (Board* block : m_BlocksDt)
            Show(block, false);
        Show(m_SignDouble, false);
        Show(m_SignTriple, false);
        // Slot 1 has no cover; slot n uses m_Covers[n - 2]. For example, answerCount 5 shows
        // blocks 1..5 and covers 06..08.
        for (int slot = 1; slot <= 8; ++slot) {
            const bool shown = slot <= answerCount;
            Show(m_Blocks[slot - 1], shown);
            if (slot >= 2)
                Show(m_Covers[slot - 2], !shown);
        }
    } else {
        // Covers 04 and 08 have no six-answer block above them; the others stand under
        // dt_02..dt_06.
        constexpr int kCoverUnderDt[6] = {0, 2, 3, 5, 6, 7};
        Show(m_Covers[4 - 2], false);
        Show(m_Covers[8 - 2], false);
        for (Board* block : m_Blocks)
            Show(block, false);
        // For example, answerCount 4 hides dt_05 and dt_06 and shows covers 06 and 07 (m_Covers[4]
        // and m_Covers[5]); covers 02, 03 and 05 stay hidden.
        for (int slot = 1; slot <= 6; ++slot) {
            const bool shown = slot <= answerCount;
            Show(m_BlocksDt[slot - 1], shown);
            if (kCoverUnderDt[slot - 1] != 0)
                Show(m_Covers[kCoverUnderDt[slot - 1] - 2], !shown);
        }
    }
    // Rounds outside 3..5 leave both signs as they were.
    if (round == 3) {
        Show(m_SignDouble, true);
        Show(m_SignTriple, false);
    } else if (round == 4 || round == 5) {
        Show(m_SignDouble, false);
        Show(m_SignTriple, true);
    }
    // ResetBoardScreens shows these side boards again in decade 1.
    if (context->m_Decade == 1 && round >= 3 && round <= 5) {
        Show(m_SideSingle[0], false);
        Show(m_SideSingle[1], false);
    }
}

// Screen 10A shows for fast money and 10B otherwise. Every board block, sign and cover is hidden.
void QZ11Game::SetStageScreens(bool fastMoney) {
    Show(m_BoardScreen10A, fastMoney);
    Show(m_BoardScreen10B, !fastMoney);
    for (Board* block : m_Blocks)
        Show(block, false);
    for (Board* block : m_BlocksDt)
        Show(block, false);
    Show(m_SignDouble, false);
    Show(m_SignTriple, false);
    for (Prop* cover : m_Covers)
        Show(cover, false);
    for (Prop* display : {m_ScreenDigitsLeft, m_ScreenDigitsRight, m_ScreenDigitCenter})
        if (BehaviorScore* score = GetScoreBehavior(display)) {
            // -1 is written to the three screen displays only; the desk digits keep their values.
            score->Value = -1;
            score->UpdateRequest = 1;
        }
    HoldScreenLogos();
}

// Both the screen and the desk display on the chosen side receive the score.
void QZ11Game::SetScoreDisplay(bool right, int value) {
    WriteScore(right ? m_ScreenDigitsRight : m_ScreenDigitsLeft, value);
    WriteScore(right ? m_DeskDigitRight : m_DeskDigitLeft, value);
}

void QZ11Game::SetBankDisplay(int value) {
    WriteScore(m_ScreenDigitCenter, value);
}

void QZ11Game::SetCrowdVisible(bool visible) {
    for (Entity* member : m_Crowd)
        Show(member, visible);
}

// Undoes the decade 1 side-board hiding done by SetupBoardBlocks, shows the logo and hides both 10
// screens.
void QZ11Game::ResetBoardScreens() {
    if (InDecade(QZ2011GameContext::Current(), 1)) {
        Show(m_SideSingle[0], true);
        Show(m_SideSingle[1], true);
    }
    Show(m_BoardScreenLogo, true);
    Show(m_BoardScreen10A, false);
    Show(m_BoardScreen10B, false);
}

}  // namespace QZ2011
