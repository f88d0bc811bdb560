/*
 * Builds and wires the quiz show's stage for a level. StageProps lists the props a decade's set
 * needs, with the entity kind each is made as. LoadLevel registers the factories for those kinds,
 * the data prototypes and the team-action listeners before the base class loads the set.
 * InitializeLevel then works on the loaded set: it shows the decade's stage, caches pointers to
 * the named props through the same name builders StageProps uses, dresses the families and hooks
 * the context's sequencers and audio to the set. A name that cannot be found is reported through
 * ReportMissing, and its pointer stays null.
 */
#include <iterator>

#include "engine/core/AGLog.h"
#include "game/QZ2011GameContext.h"
#include "game/presentation/Board.h"
#include "game/presentation/QZBuzzLightProps.h"
#include "game/presentation/QZCharacter.h"
#include "game/presentation/QZStageProps.h"
#include "game/presentation/ScoreProps.h"
#include "game/rules/QZ11Game.h"
#include "game/rules/TeamActions.h"
#include "gameservices/entities/GameEntityFactory.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/SetElement.h"
#include "gameservices/entities/Team.h"
#include "gameservices/game/CharacterAssemblyManager.h"
#include "gameservices/game/TeamRegistry.h"

namespace QZ2011 {

using GameServices::Entities::EntityFactory;
using GameServices::Entities::Prop;
using GameServices::KorvoGame::ApplicationData;

namespace {

constexpr const auto& kStages = QZ11Game::kStageSets;

// Appends the number to the prefix, zero-padded to two digits: prefix "P" with 3 gives "P03" and
// with 12 gives "P12"; snprintf cuts any text beyond 63 characters.
TString<char> Numbered(const char* prefix, int n) {
    char text[64];
    snprintf(text, sizeof(text), "%s%02d", prefix, n);
    return text;
}

// Place 0..3 of the left (0) or right (1) podium.
TString<char> PodiumMarker(int podium, int place) {
    char text[64];
    // The format takes the place one-based, so places 0..3 become 1..4 in the name; podium indexes
    // kPodiumFormats and must lie in its range.
    snprintf(text, sizeof(text), QZ11Game::kPodiumFormats[podium], place + 1);
    return text;
}

}  // namespace

std::vector<QZ11Game::StageProp> QZ11Game::StageProps(u32 decade) {
    std::vector<StageProp> props;
    // A null kind leaves the entry without an entity kind; the third member starts
    // value-initialized.
    auto add = [&props](const TString<char>& name, const char* kind) { props.push_back({name.c_str(), kind, {}}); };
    for (int n = 1; n <= 8; ++n)
        add(Numbered(kBlockPrefix, n), kKinds[kBoardKind].kind);
    // Covers are numbered from 2, so there are seven of them, 02 to 08, against eight blocks.
    for (int n = 2; n <= 8; ++n)
        add(Numbered(kCoverPrefix, n), nullptr);
    for (int n = 1; n <= 6; ++n)
        add(Numbered(kBlockDtPrefix, n), kKinds[kBoardKind].kind);
    for (const char* name : kBuzzerTops)
        add(name, kKinds[kBoardKind].kind);
    for (const char* name : kBuzzerLights)
        add(name, kKinds[kBuzzerLightKind].kind);
    // The first two score props are made as score desks and the other three as score boards;
    // InitializeLevel reads the same five indexes in the same order.
    for (int i = 0; i < 5; ++i)
        add(kScoreProps[i], kKinds[i < 2 ? kScoreDeskKind : kScoreBoardKind].kind);
    for (const char* name : kBoardScreens)
        add(name, nullptr);
    for (const char* name : kSigns)
        add(name, nullptr);
    // The side singles exist only for decade 1, and InitializeLevel looks them up under the same
    // test.
    if (decade == 1)
        for (const char* name : kSideSingles80)
            add(name, nullptr);
    for (const char* name : kMarkers)
        add(name, nullptr);
    // Left and right markers alternate for each place, giving eight entries for four places.
    for (int i = 0; i < 4; ++i) {
        add(PodiumMarker(0, i), nullptr);
        add(PodiumMarker(1, i), nullptr);
    }
    // The decade's dressed props are appended after every fixed name.
    AddDressedProps(decade, props);
    return props;
}

Prop* QZ11Game::FindStageProp(const char* name) {
    // Returns null both when there is no set and when the set lacks the name; in either case the
    // name is reported.
    Prop* prop = m_Set ? m_Set->FindProp(name) : nullptr;
    if (!prop)
        ReportMissing(name);
    return prop;
}

void QZ11Game::LoadLevel(bool initializeSet) {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    GameServices::KorvoGame::CharacterAssemblyManager::Instance()->PreloadCharacterAssemblies();
    GameServices::Entities::GameEntityFactory* factories = GameServices::Entities::GameEntityFactory::Instance();
    // The kind's table entry gives both the registry key and the factory's capacity.
    auto registerKind = [factories](Kind kind, GameServices::Entities::IEntityFactory* factory) {
        factories->RegisterFactory(kKinds[kind].kind, factory);
    };
    registerKind(kCharacterKind, new EntityFactory<QZCharacter>(kKinds[kCharacterKind].capacity, "Character_"));
    registerKind(kBoardKind, new EntityFactory<Board>(kKinds[kBoardKind].capacity, "whatever"));
    registerKind(kScoreBoardKind, new EntityFactory<ScoreBoardProps>(kKinds[kScoreBoardKind].capacity, "ScoreBoard_"));
    registerKind(kScoreDeskKind, new EntityFactory<ScoreDeskProps>(kKinds[kScoreDeskKind].capacity, "ScoreDesk_"));
    registerKind(kBuzzerLightKind,
                 new EntityFactory<QZBuzzLightProps>(kKinds[kBuzzerLightKind].capacity, "BuzzerLight_"));
    registerKind(kStageKind, new EntityFactory<QZStageProps>(kKinds[kStageKind].capacity, "StageProps_"));
    ApplicationData::RegisterPrototype(ApplicationData::kLevel, &m_LevelData);
    ApplicationData::RegisterPrototype(ApplicationData::kCharacter, &m_CharacterData);
    ApplicationData::RegisterPrototype(ApplicationData::kCamera, &m_CameraData);
    ApplicationData::RegisterPrototype(ApplicationData::kProp, &m_PropData);
    // Without a context, or when the context has no team-action manager, none of the four actions
    // is listened to.
    if (GameServices::KorvoGame::TeamActionManager* teams = context ? context->GetTeamActionManager() : nullptr) {
        teams->ListenTeamAction(&m_BuzzAction, kTeamActions[kActionBuzz]);
        teams->ListenTeamAction(&m_EnterAnswerAction, kTeamActions[kActionEnterAnswer]);
        teams->ListenTeamAction(&m_EnterAIAnswerAction, kTeamActions[kActionEnterAIAnswer]);
        teams->ListenTeamAction(&m_SkipAction, kTeamActions[kActionSkip]);
    }
    GameServices::Entities::Set* current = context ? context->GetCurrentLevel() : nullptr;
    GameShow::GameShowCameraManager* cameras = GameShow::GameShowCameraManager::Instance();
    cameras->SetSet(current);
    // The set's active camera is used only if it is a GameShowCamera; otherwise the manager gets
    // null.
    cameras->SetActiveCamera(current ? dynamic_cast<GameShow::GameShowCamera*>(current->GetActiveCamera()) : nullptr);
    registerKind(kCameraKind, new EntityFactory<GameShow::GameShowCamera>(kKinds[kCameraKind].capacity, "Cameras_"));
    // m_Teams is rebuilt on each load and ends up with at most one team: only when the registry
    // exists, has members and returns a team.
    m_Teams.clear();
    GameServices::KorvoGame::TeamRegistry* registry = context ? context->GetTeamRegistry() : nullptr;
    if (registry && !registry->GetMembers().empty())
        if (GameServices::Entities::Team* team = registry->GetTeam())
            m_Teams.push_back(team);
    BaseMiniGame::LoadLevel(initializeSet);
    LoadInGameSequences();
}

void QZ11Game::InitializeLevel() {
    QZ2011GameContext* context = QZ2011GameContext::Current();
    // Clearing the reported names and the no-rules flag lets each missing prop, and absent round
    // rules, be reported again for this level.
    m_Reported.clear();
    m_NoRulesReported = false;
    // Without a context, decade 4 is used; a decade beyond kStages shows no stage and reports
    // nothing.
    const u32 decade = context ? context->m_Decade : 4;
    if (decade < std::size(kStages)) {
        auto* stage = m_Set ? m_Set->FindSetElement(kStages[decade]) : nullptr;
        if (stage)
            stage->SetVisible(true);
        else
            ReportMissing(kStages[decade]);
    }
    m_BoardScreen10A = FindStageProp(kBoardScreens[0]);
    m_BoardScreen10B = FindStageProp(kBoardScreens[1]);
    m_BoardScreenLogo = FindStageProp(kBoardScreens[2]);
    m_MarkerFastMoney = FindStageProp(kMarkers[0]);
    m_MarkerLeftPose = FindStageProp(kMarkers[1]);
    m_MarkerRightPose = FindStageProp(kMarkers[2]);
    for (int i = 0; i < 4; ++i)
        m_LeftPodium[i] = FindStageProp(PodiumMarker(0, i).c_str());
    for (int i = 0; i < 4; ++i)
        m_RightPodium[i] = FindStageProp(PodiumMarker(1, i).c_str());
    m_DeskDigitLeft = FindStageProp(kScoreProps[0]);
    m_DeskDigitRight = FindStageProp(kScoreProps[1]);
    m_ScreenDigitsLeft = FindStageProp(kScoreProps[2]);
    m_ScreenDigitsRight = FindStageProp(kScoreProps[3]);
    m_ScreenDigitCenter = FindStageProp(kScoreProps[4]);
    for (Prop* digits :
         {m_DeskDigitLeft, m_DeskDigitRight, m_ScreenDigitsLeft, m_ScreenDigitsRight, m_ScreenDigitCenter})
        if (BehaviorScore* score = GetScoreBehavior(digits)) {
            // Each found score display is set to -1 with an update request; a null prop, or one
            // without a score behavior, is skipped.
            score->Value = -1;
            score->UpdateRequest = 1;
        }
    // A prop of the right name but another kind is as good as missing.
    auto findBoard = [this](const TString<char>& boardName, int part) {
        // Each board found is also asked for its part: blocks 01..08 use parts 0..7, the Dt blocks
        // 01..06 use parts 9..14 and the two buzzer tops use 15 and 16.
        auto* board = dynamic_cast<Board*>(m_Set ? m_Set->FindProp(boardName) : nullptr);
        if (board)
            board->GetPart(part);
        else
            ReportMissing(boardName.c_str());
        return board;
    };
    for (int n = 1; n <= 8; ++n)
        m_Blocks[n - 1] = findBoard(Numbered(kBlockPrefix, n), n - 1);
    for (int n = 2; n <= 8; ++n)
        m_Covers[n - 2] = FindStageProp(Numbered(kCoverPrefix, n).c_str());
    for (int n = 1; n <= 6; ++n)
        m_BlocksDt[n - 1] = findBoard(Numbered(kBlockDtPrefix, n), 8 + n);
    m_SignDouble = FindStageProp(kSigns[0]);
    m_SignTriple = FindStageProp(kSigns[1]);
    if (decade == 1) {
        m_SideSingle[0] = FindStageProp(kSideSingles80[0]);
        m_SideSingle[1] = FindStageProp(kSideSingles80[1]);
    }
    m_BuzzerTopLeft = findBoard(kBuzzerTops[0], 15);
    m_BuzzerTopRight = findBoard(kBuzzerTops[1], 16);
    BaseMiniGame::InitializeLevel();
    // The families are dressed after the base initialization and even without a context; a missing
    // context only skips the steps below.
    SetUpFamilies();
    if (!context)
        return;
    context->ListenLevelActions();
    ReadLevelTuning();
    GameShow::SequenceManager* sequences = context->GetSequenceManager();
    if (sequences)
        sequences->SetEnabled(true);
    // A missing set is only reported, and the sequencers below still receive the null set.
    if (!m_Set)
        AGReport("CameraSequencer::onInitialize : the set is NULL !!!");
    if (GameShow::CameraSequencer* sequencer = context->GetCameraSequencer())
        sequencer->SetSet(m_Set);
    if (AudioManagerQZ* audio = context->GetAudioManager())
        audio->onInitialize(sequences, m_Set);
    if (AudioSequencerQZ* sequencer = context->GetAudioSequencer())
        sequencer->onInitialize(context->GetAudioManager());
    if (GameShow::GameShowCameraSequencer* sequencer = context->GetGameShowCameraSequencer())
        sequencer->onInitialize(m_Set);
    if (sequences) {
        // A level started again without its clean-up keeps one subscription.
        sequences->GetSequenceEndedEvent().RemoveDelegate(&m_PhaseStep);
        sequences->GetSequenceEndedEvent().AddDelegate(&m_PhaseStep);
    }
    context->AttachConnectedPlayerCursors();
    context->SubscribeDeviceEvents();
    CollectCrowd(this);
}

}  // namespace QZ2011
