/*
 * Runs the match mode on top of BaseMiniGame. It turns the buzz, answer-entry, AI-answer and skip
 * team actions into changes of the shared QZ2011GameContext: the phase, the buzz owner, the
 * current family and the answer record. It then fires one of its member events for listeners to
 * answer. Most Fire methods pass player 1's member from the team registry, or null when there is
 * none. CleanupLevel undoes the level in a fixed order: listeners, audio, base clean-up, cameras,
 * events, sequencers, character render data and factories. The destructor also removes the
 * team-action listeners, the phase-step delegate and this mode's published prototypes for a mode
 * destroyed with its level still running.
 */
#include "game/rules/QZ11Game.h"

#include "engine/core/AGLog.h"
#include "game/QZ2011GameContext.h"
#include "game/presentation/Board.h"
#include "game/presentation/QZBuzzLightProps.h"
#include "game/presentation/QZCharacter.h"
#include "game/presentation/screens/ScreenGame.h"
#include "game/rules/AnswerResult.h"
#include "game/rules/Family.h"
#include "game/rules/QZ11Phases.h"
#include "game/rules/TeamActions.h"
#include "gameservices/bridge/systems/RenderingSystem.h"
#include "gameservices/entities/GameEntityFactory.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/Team.h"
#include "gameservices/game/TeamRegistry.h"

namespace QZ2011 {

using GameServices::Entities::BaseTeamMember;
using GameServices::KorvoGame::TeamActionData;

namespace {

// The phases that accept a typed or AI answer; buzz phases and all others are left out, so
// OnEnterAIAnswer ignores entries during them.
bool IsAnswerPhase(i32 phase) {
    switch (phase) {
    case PhaseFaceOffFirstAnswer:
    case PhaseFaceOffSecondAnswer:
    case PhaseRoundAnswers:
    case PhaseSteal:
    case PhaseSuddenDeathFirstAnswer:
    case PhaseSuddenDeathSecondAnswer:
    case PhaseFastMoneyFirstPlayer:
    case PhaseFastMoneySecondPlayer:
        return true;
    default:
        return false;
    }
}

}  // namespace

QZ11Game::QZ11Game() : BaseMiniGame(kLevelName) {
    // The AI factory is the mode's own m_AIs, so it lives exactly as long as the mode.
    m_AIFactory = &m_AIs;
    m_Crowd.Reserve(kCrowdCapacity);
}

void QZ11Game::UnlistenTeamActions(QZ2011GameContext* context) {
    // A null context or a missing team-action manager removes nothing; otherwise all four actions
    // are unlistened.
    if (GameServices::KorvoGame::TeamActionManager* teams = context ? context->GetTeamActionManager() : nullptr) {
        teams->UnlistenTeamAction(&m_BuzzAction, kTeamActions[kActionBuzz]);
        teams->UnlistenTeamAction(&m_EnterAnswerAction, kTeamActions[kActionEnterAnswer]);
        teams->UnlistenTeamAction(&m_EnterAIAnswerAction, kTeamActions[kActionEnterAIAnswer]);
        teams->UnlistenTeamAction(&m_SkipAction, kTeamActions[kActionSkip]);
    }
}

QZ11Game::~QZ11Game() {
    // A mode that goes with its level still running leaves no listener behind on the game.
    QZ2011GameContext* context = QZ2011GameContext::Current();
    UnlistenTeamActions(context);
    if (GameShow::SequenceManager* sequences = context ? context->GetSequenceManager() : nullptr)
        sequences->GetSequenceEndedEvent().RemoveDelegate(&m_PhaseStep);
    // The records this mode published as prototypes go with it: a level read later would
    // otherwise copy a destroyed record.
    using GameServices::KorvoGame::ApplicationData;
    const std::pair<ApplicationData::Kind, ApplicationData*> published[] = {
        {ApplicationData::kLevel, &m_LevelData},
        {ApplicationData::kCharacter, &m_CharacterData},
        {ApplicationData::kCamera, &m_CameraData},
        {ApplicationData::kProp, &m_PropData}};
    // Only a prototype that is still this mode's own record is cleared, so one registered since by
    // another mode stays.
    for (const auto& [kind, record] : published)
        if (ApplicationData::GetPrototype(kind) == record)
            ApplicationData::RegisterPrototype(kind, nullptr);
}

QZ11Game::MemberEvent& QZ11Game::Event(int index) {
    // The table is rebuilt on every call, and its order defines the event index.
    MemberEvent* events[kEventCount] = {&BuzzEvent,
                                        &BuzzEvent2,
                                        &BuzzEvent3,
                                        &AnswerEnteredEvent,
                                        &FaceOffQuestionEvent,
                                        &AnswerTurnEvent,
                                        &RoundStartEvent,
                                        &ResumeEvent,
                                        &FaceOffWonEvent,
                                        &FastMoneyStartEvent,
                                        &FastMoneySecondPlayerEvent,
                                        &FastMoneyRevealEvent,
                                        &SpareEvent12,
                                        &RoundAnswerTurnEvent,
                                        &PlayOrPassChosenEvent,
                                        &ScoreChangedEvent,
                                        &StealEvent,
                                        &AnswerResultEvent,
                                        &BuzzOpenEvent,
                                        &OthersRevealedEvent,
                                        &AchievementUnlockedEvent,
                                        &SpareEvent21,
                                        &SpareEvent22,
                                        &SpareEvent23};
    // An index outside the table, such as -1, gives SpareEvent23 instead of reading past the
    // array.
    if (index < 0 || index >= kEventCount)
        return SpareEvent23;
    return *events[index];
}

BaseTeamMember* QZ11Game::PlayerOneMember() const {
    GameServices::MiniGame::BaseGame* game = GameServices::MiniGame::BaseGame::Current();
    GameServices::KorvoGame::TeamRegistry* registry = game ? game->GetTeamRegistry() : nullptr;
    // The registry reports a lookup without teams; a match without members has no player 1.
    if (!registry || registry->GetMembers().empty())
        return nullptr;
    GameServices::Entities::Team* team = registry->GetTeam();
    return team && !team->m_Members.empty() ? team->m_Members[0] : nullptr;
}

void QZ11Game::FireWithPlayerOne(MemberEvent& event) {
    event.Fire(PlayerOneMember());
}

void QZ11Game::ReportMissing(const char* name) {
    // Each name is reported once per mode; m_Reported keeps every distinct name and is searched
    // linearly.
    for (const TString<char>& reported : m_Reported)
        if (reported == name)
            return;
    m_Reported.emplace_back(name);
    AGReport("QZ11Game : can't find '%s' in the level", name);
}

void QZ11Game::OnBuzzSinglePlayer(TeamActionData* data) {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    // Only the single-player game (m_TwoPlayers 0) buzzes here, and only for a member during a
    // face-off or sudden-death buzz phase.
    if (!context || !data || !data->m_Member || context->m_TwoPlayers != 0)
        return;
    if (context->m_GamePhase != PhaseFaceOffBuzz && context->m_GamePhase != PhaseSuddenDeathBuzz)
        return;
    // A mouse button pressed over a button of the screen (the Menu button) is that button's click;
    // a key that buzzes is the buzz alone: its character (the space) does not reach the answer.
    if (GameServices::Bridge::sActionData* action = data->m_ActionData) {
        const i32 code = action->m_KeyCode;
        // With m_KeyFlag set, code 0 or 2 to 4 counts as a mouse button and any other code as a
        // key. For example, code 3 over the Menu button returns without a buzz, while a flagged
        // code 1 is marked taken.
        const bool mouseButton = action->m_KeyFlag && (code == 0 || (code >= 2 && code <= 4));
        if (mouseButton && context->GetGameScreen().ControlAt(action->m_X, action->m_Y))
            return;
        // An unflagged action is never marked taken, and neither is a mouse press that missed
        // every control.
        action->m_KeyTaken = action->m_KeyFlag && !mouseButton;
    }
    BaseTeamMember* member = data->m_Member;
    // Index 4 (nobody yet) or any other value outside 0..3 marks no one.
    auto mark = [this](bool left, i32 index) {
        if (index < 0 || index > 3)
            return;
        // Left contestants fill slots 0 to 3 and right ones 4 to 7, so right index 2 marks slot 6.
        if (QZCharacter* character = m_Contestants[(left ? 0 : 4) + index]) {
            character->m_Behavior.BuzzRequest = 1;
            character->m_Behavior.BuzzFromLeft = left;
        }
    };
    // Any human buzz sets m_BuzzOwner to 0. Device 0 buzzes from the left and stops the AI acting,
    // another device buzzes from the right, and a computer member marks the right without touching
    // the owner.
    if (!member->m_Computer) {
        context->m_BuzzOwner = 0;
        if (member->m_DeviceId == 0) {
            mark(true, context->m_LeftMemberIndex);
            context->m_AIMayAct = 0;
        } else {
            mark(false, context->m_RightMemberIndex);
        }
    } else {
        mark(false, context->m_RightMemberIndex);
    }
    LightBuzzer();
    BuzzEvent.Fire(member);
}

void QZ11Game::OnEnterAnswer(TeamActionData* data) {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    // A typed answer counts only while answer entry is open, then takes the same path as the AI's.
    if (context && context->m_AnswerEntryOpen)
        OnEnterAIAnswer(data);
}

void QZ11Game::OnEnterAIAnswer(TeamActionData* data) {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (!context || !data || !IsAnswerPhase(context->m_GamePhase))
        return;
    // The record is checked before the event fires, so listeners see the checked result.
    context->CheckTypedAnswer(context->m_AnswerRecord);
    AnswerEnteredEvent.Fire(data->m_Member);
}

void QZ11Game::OnSkipSequence(TeamActionData*) {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    // Nothing happens unless the context allows skipping. In single player, skipping while the AI
    // is busy also marks its answer as started.
    if (!context || !context->m_SkipAllowed)
        return;
    if (GameShow::SequenceManager* sequences = context->GetSequenceManager())
        sequences->Skip();
    if (context->m_TwoPlayers == 0 && context->m_AIBusy)
        context->m_AIAnswerStarted = 1;
}

void QZ11Game::FireFaceOffQuestion() {
    FireWithPlayerOne(FaceOffQuestionEvent);
}
void QZ11Game::FireBuzzOpen() {
    FireWithPlayerOne(BuzzOpenEvent);
}
void QZ11Game::FireRoundStart() {
    FireWithPlayerOne(RoundStartEvent);
}
void QZ11Game::FireResume() {
    FireWithPlayerOne(ResumeEvent);
}
void QZ11Game::FirePlayOrPassChosen() {
    FireWithPlayerOne(PlayOrPassChosenEvent);
}
void QZ11Game::FireScoreChanged() {
    FireWithPlayerOne(ScoreChangedEvent);
}
void QZ11Game::FireSteal() {
    FireWithPlayerOne(StealEvent);
}
void QZ11Game::FireFastMoneySecondPlayer() {
    FireWithPlayerOne(FastMoneySecondPlayerEvent);
}
void QZ11Game::FireFastMoneyReveal() {
    FireWithPlayerOne(FastMoneyRevealEvent);
}
void QZ11Game::FireAnswerResult() {
    FireWithPlayerOne(AnswerResultEvent);
}
void QZ11Game::FireOthersRevealed() {
    FireWithPlayerOne(OthersRevealedEvent);
}
void QZ11Game::FireAchievementUnlocked() {
    FireWithPlayerOne(AchievementUnlockedEvent);
}

void QZ11Game::StartFastMoney() {
    FireWithPlayerOne(FastMoneyStartEvent);
    if (QZ2011GameContext* context = QZ2011GameContext::Current())
        context->m_GamePhase = PhaseFastMoneyFirstPlayer;
}

void QZ11Game::StartAnswerTurn() {
    for (const char* name : kBuzzerLights) {
        // Without a level, every light name is reported on each call and skipped; this report does
        // not go through ReportMissing's once-only filter.
        if (!m_Level) {
            AGReport("the m_pLevel must be initialize before!");
            continue;
        }
        auto* light = m_Set ? dynamic_cast<QZBuzzLightProps*>(m_Set->FindProp(name)) : nullptr;
        // A found light is sent back to its first frame, with its last-frame and play-once
        // requests cleared; a missing one is reported once per mode. The event fires either way.
        if (light) {
            light->m_Behavior.ShowFirstFrameRequest = 1;
            light->m_Behavior.ShowLastFrameRequest = light->m_Behavior.PlayOnceRequest = 0;
        } else
            ReportMissing(name);
    }
    FireWithPlayerOne(AnswerTurnEvent);
}

void QZ11Game::DecideFaceOffWinner() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (!context)
        return;
    // In single player, winner 1 is the computer family. Otherwise winner 0 is player one's family
    // and any other value is player two's.
    const bool single = context->m_TwoPlayers == 0;
    if (single && context->m_FaceOffWinner == 1)
        context->m_CurrentFamily = QZ2011GameContext::kComputerFamily;
    else
        context->m_CurrentFamily =
            context->m_FaceOffWinner == 0 ? QZ2011GameContext::kPlayerOneFamily : QZ2011GameContext::kPlayerTwoFamily;
    FireWithPlayerOne(FaceOffWonEvent);
    // The face-off award is checked only after the event, in single player, when player one won
    // and m_Decade is 3.
    if (single && context->m_Decade == 3 && context->m_FaceOffWinner == 0 && context->GetAwardManager())
        context->GetAwardManager()->CheckWinFaceOff();
}

void QZ11Game::StartRoundAnswerTurn() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (!context)
        return;
    // The current family's strikes are reset before its answer turn is announced.
    if (Family* family = context->GetCurrentFamily())
        family->m_Strikes = 0;
    FireWithPlayerOne(RoundAnswerTurnEvent);
}

void QZ11Game::CleanupLevel() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    // The device events are unsubscribed first. When the team has more than one member, the second
    // member's m_Playing is cleared.
    m_Crowd.Clear();
    if (context)
        context->UnsubscribeDeviceEvents();
    GameServices::KorvoGame::TeamRegistry* registry = context ? context->GetTeamRegistry() : nullptr;
    if (registry && !registry->GetMembers().empty())
        if (GameServices::Entities::Team* team = registry->GetTeam(); team && team->m_Members.size() > 1)
            team->m_Members[1]->m_Playing = 0;
    UnlistenTeamActions(context);
    if (QZ2011::AudioManagerQZ* audio = context ? context->GetAudioManager() : nullptr)
        audio->onRelease();
    // The base clean-up runs before the camera manager loses its set and active camera.
    BaseMiniGame::CleanupLevel();
    GameShow::GameShowCameraManager* cameras = GameShow::GameShowCameraManager::Instance();
    cameras->SetSet(nullptr);
    cameras->SetActiveCamera(nullptr);
    for (int i = 0; i < kEventCount; ++i)
        Event(i) = MemberEvent();
    if (context) {
        if (GameShow::CameraSequencer* sequencer = context->GetCameraSequencer())
            sequencer->SetSet(nullptr);
        if (AudioSequencerQZ* sequencer = context->GetAudioSequencer())
            sequencer->Clear();
        if (GameShow::GameShowCameraSequencer* sequencer = context->GetGameShowCameraSequencer())
            sequencer->Clear();
    }
    if (GameShow::SequenceManager* sequences = context ? context->GetSequenceManager() : nullptr) {
        // The phase-step delegate is removed before the sequences go, so removing them no longer
        // reaches this mode.
        sequences->GetSequenceEndedEvent().RemoveDelegate(&m_PhaseStep);
        sequences->RemoveAllSequences();
    }
    GameServices::Entities::GameEntityFactory* factories = GameServices::Entities::GameEntityFactory::Instance();
    // The level's clean-up leaves characters their render data for the pool's next level;
    // this pool goes now, so its data goes back first or every match would keep ten more.
    if (auto* characters = dynamic_cast<GameServices::Entities::EntityFactory<QZCharacter>*>(
            factories->GetFactory(kKinds[kCharacterKind].kind)))
        for (u32 i = 0; i < characters->GetMaxSize(); ++i)
            GameServices::Bridge::RenderingSystem::CleanupEntity(*characters->At(i), nullptr);
    // These six factories are destroyed only after the character render data above has been
    // cleaned, slot by slot up to GetMaxSize.
    for (Kind kind : {kBoardKind, kCharacterKind, kCameraKind, kScoreBoardKind, kScoreDeskKind, kBuzzerLightKind})
        factories->DestroyFactory(kKinds[kind].kind);
}

}  // namespace QZ2011
