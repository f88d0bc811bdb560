/*
 * Drives one game mode through a level's lifecycle. On construction it joins the current BaseGame,
 * and RegisterLevelDelegates follows every level named like the mode. EnterLevel gives the level a
 * Set the mode owns, loads it and hooks a per-frame start check. OnStartFrame waits out a delay
 * shared by all modes and for the set's packages, then InitializeLevel sets up the bridge systems
 * and AIs. LeaveLevel tears this down through CleanupLevel and UnloadLevelPackages before freeing
 * an owned set, and each stage reports to the mode's OnStep hook.
 */
#include "gameservices/minigame/BaseMiniGame.h"

#include <algorithm>

#include "engine/core/AGLog.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/bridge/systems/AnimationPools.h"
#include "gameservices/bridge/systems/AudioProcessingSystem.h"
#include "gameservices/bridge/systems/CollisionSystem.h"
#include "gameservices/bridge/systems/DeviceSystem.h"
#include "gameservices/bridge/systems/RenderingSystem.h"
#include "gameservices/bridge/systems/VideoProcessingSystem.h"
#include "gameservices/entities/GameEntityFactory.h"
#include "gameservices/entities/Level.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/Team.h"
#include "gameservices/game/CharacterManager.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/TeamActionManager.h"
#include "gameservices/minigame/AIFactory.h"
#include "gameservices/minigame/BaseGame.h"
#include "gameservices/minigame/BehaviorManager.h"
#include "gameservices/widget/ScreenManager.h"

namespace GameServices::MiniGame {

namespace {

// OnStartFrame compares with <=, so the start needs strictly more than this many milliseconds; a
// sum of exactly 250 still waits.
constexpr u32 kStartDelayMs = 250;
// Status written to the level by CleanupLevel just before the flow manager applies its status
// modifiers.
constexpr u32 kClosedLevelStatus = 5;
// Shared by every mode: what a frame brings beyond the wait carries over to the next level.
u32 s_StartAccumulator = 0;

// Null when no game is current; every caller checks it, so steps that need the flow manager are
// skipped rather than failing.
KorvoGame::GameFlowManager* GameFlow() {
    BaseGame* game = BaseGame::Current();
    return game ? game->GetGameFlowManager() : nullptr;
}

// Does nothing without a current game or team action manager. LoadLevel turns team actions off,
// and InitializeLevel or StartLevel turn them back on.
void EnableTeamActions(bool enabled) {
    BaseGame* game = BaseGame::Current();
    if (KorvoGame::TeamActionManager* teams = game ? game->GetTeamActionManager() : nullptr)
        teams->SetEnabled(enabled);
}

void EnableInput(bool enabled) {
    Bridge::DeviceSystem::Instance()->SetActive(enabled);
}

}  // namespace

u32 BaseMiniGame::GetStartAccumulator() {
    return s_StartAccumulator;
}
void BaseMiniGame::SetStartAccumulator(u32 ms) {
    s_StartAccumulator = ms;
}

// m_LevelFileName starts as the mode's name until TakeLevel replaces it with a level's file name.
// Without a current game, m_Game stays null and the destructor skips unsubscribing.
BaseMiniGame::BaseMiniGame(const TString<char>& name)
    : m_Name(name), m_LevelFileName(name), m_Game(BaseGame::Current()) {
    if (m_Game)
        m_Game->AddMiniGame(this);
    else
        AGReport("The game mode %s has no game to join", name.c_str());
}

BaseMiniGame::~BaseMiniGame() {
    // A game that is gone took its levels and its list with it.
    const bool gameAlive = m_Game && BaseGame::Current() == m_Game;
    // A level never left is left now (the base steps: this is no longer a derived mode).
    if (m_OwnsSet && gameAlive)
        LeaveLevel(m_Level);
    if (!gameAlive) {
        if (m_OwnsSet) {
            m_Set->Clear();
            delete m_Set;
        }
        return;
    }
    // Runs only after any owned level has been left; Unsubscribe also drops the start delegate if
    // the mode was still waiting.
    Unsubscribe();
    // Removes every occurrence of this mode from the game's list.
    std::erase(m_Game->GetMiniGames(), this);
}

// Detaches the four lifecycle delegates but keeps m_Followed; ForgetLevels also clears the list,
// so RegisterLevelDelegates can later subscribe to the same levels again.
void BaseMiniGame::Unsubscribe() {
    for (Entities::Level* level : m_Followed) {
        level->GetLoadingEvent().RemoveDelegate(&m_LoadingDelegate);
        level->GetOpeningEvent().RemoveDelegate(&m_OpeningDelegate);
        level->GetRunningEvent().RemoveDelegate(&m_RunningDelegate);
        level->GetClosingEvent().RemoveDelegate(&m_ClosingDelegate);
    }
    StopWaiting();
}

void BaseMiniGame::ForgetLevels() {
    Unsubscribe();
    m_Followed.clear();
}

// The flag makes removal happen at most once, and it is cleared even when there is no flow manager
// to remove the delegate from.
void BaseMiniGame::StopWaiting() {
    if (!m_WaitingToStart)
        return;
    if (KorvoGame::GameFlowManager* flow = GameFlow())
        flow->GetFrameEvent().RemoveDelegate(&m_StartDelegate);
    m_WaitingToStart = false;
}

// Null levels, levels with another name and levels already in m_Followed are skipped, so calling
// this again only subscribes to new levels and never adds a delegate twice.
void BaseMiniGame::RegisterLevelDelegates() {
    KorvoGame::GameFlowManager* flow = GameFlow();
    if (!flow)
        return;
    std::vector<Entities::Level*> levels;
    flow->GetLevels(levels);
    for (Entities::Level* level : levels) {
        if (!level || level->GetName() != m_Name ||
            std::find(m_Followed.begin(), m_Followed.end(), level) != m_Followed.end())
            continue;
        level->GetLoadingEvent().AddDelegate(&m_LoadingDelegate);
        level->GetOpeningEvent().AddDelegate(&m_OpeningDelegate);
        level->GetRunningEvent().AddDelegate(&m_RunningDelegate);
        level->GetClosingEvent().AddDelegate(&m_ClosingDelegate);
        m_Followed.push_back(level);
    }
}

// First step of every lifecycle handler: a null level makes the handler return at once. A mode
// that owns a set keeps m_Set even if the level holds another one.
bool BaseMiniGame::TakeLevel(Entities::Level* level) {
    if (!level)
        return false;
    m_LevelFileName = level->GetFileName();
    m_Level = level;
    // A mode works on the set it built; one that built none works on the level's.
    if (!m_OwnsSet)
        m_Set = level->GetSet();
    return true;
}

// Without m_ControlsLevelFlow nothing is signalled.
void BaseMiniGame::RaiseDone() {
    KorvoGame::GameFlowManager* flow = GameFlow();
    if (m_ControlsLevelFlow && flow)
        flow->GetController()->SetDone(true);
}

// Loads with initializeSet true, so InitializeLevel later runs the flow manager's InitializeSet on
// this freshly owned set.
void BaseMiniGame::EnterLevel(Entities::Level* level) {
    if (!TakeLevel(level))
        return;
    BaseGame::SeedFromReplay();
    m_Set = new Entities::Set(level->GetName());
    m_OwnsSet = true;
    level->SetSet(m_Set);
    LoadLevel(true);
    // Guarded by m_WaitingToStart so re-entering before the start does not add the start delegate
    // twice.
    if (KorvoGame::GameFlowManager* flow = GameFlow(); flow && !m_WaitingToStart) {
        flow->GetFrameEvent().AddDelegate(&m_StartDelegate);
        m_WaitingToStart = true;
    }
    OnStep("EnterLevel");
}

// With 100 ms frames the sum goes 100, 200, 300; at 300 it passes the delay, 250 is subtracted and
// 50 carries over. While a package is still loading the sum keeps growing, so a long load leaves a
// larger carry-over.
void BaseMiniGame::OnStartFrame(u32 ms) {
    s_StartAccumulator += ms;
    if (s_StartAccumulator <= kStartDelayMs)
        return;
    // One package of the set not yet loaded postpones the start to a later frame.
    if (m_Set)
        for (const TString<char>& package : m_Set->m_PackageNames)
            if (!Bridge::FileSystem::IsPackageLoaded(package))
                return;
    s_StartAccumulator -= kStartDelayMs;
    // Stops waiting first so this delegate is not run again on the next frame.
    StopWaiting();
    InitializeLevel();
    RaiseDone();
}

// initializeSet is only stored here; InitializeLevel reads it later, when OnStartFrame starts the
// level.
void BaseMiniGame::LoadLevel(bool initializeSet) {
    EnableTeamActions(false);
    m_InitializeSet = initializeSet;
    if (KorvoGame::GameFlowManager* flow = GameFlow())
        flow->LoadLevel(m_LevelFileName, m_Level);
    OnStep("LoadLevel");
}

void BaseMiniGame::InitializeLevel() {
    Bridge::RenderingSystem::Initialize(m_Set);
    OnStep("RenderingSystem::Initialize");
    Bridge::CollisionSystem::Initialize(m_Set);
    OnStep("CollisionSystem::Initialize");
    Bridge::AudioProcessingSystem::Initialize(m_Set);
    OnStep("AudioProcessingSystem::Initialize");
    Bridge::VideoProcessingSystem::Initialize(m_Set);
    OnStep("VideoProcessingSystem::Initialize");
    if (m_InitializeSet)
        if (KorvoGame::GameFlowManager* flow = GameFlow()) {
            flow->InitializeSet(m_Set);
            OnStep("InitializeSet");
        }
    BaseGame* game = BaseGame::Current();
    // Each member flagged by both m_ComputerPlay and m_ComputerPlay2 gets one AI from the factory,
    // and a member the factory cannot serve is skipped. The AIs go into the game's AI manager,
    // whose list CleanupLevel empties.
    if (m_AIFactory && game) {
        for (Entities::Team* team : m_Teams) {
            if (!team)
                continue;
            // A player's start may change the member list.
            const std::vector<Entities::BaseTeamMember*> members = team->m_Members;
            for (Entities::BaseTeamMember* member : members) {
                if (!member || !member->m_ComputerPlay || !member->m_ComputerPlay2)
                    continue;
                IBaseAI* ai = m_AIFactory->Acquire();
                if (!ai)
                    continue;
                ai->Initialize(team, member);
                game->GetAIManager().m_AIs.push_back(ai);
            }
        }
        OnStep("AIs");
    }
    // Team actions come back on only after every AI exists.
    EnableTeamActions(true);
    OnStep("TeamActions on");
}

// Marks the level not ready and gives input back; OnLevelResumed runs before the flow controller
// is told it is done.
void BaseMiniGame::ResumeLevel(Entities::Level* level) {
    if (!TakeLevel(level))
        return;
    level->SetReady(false);
    EnableInput(true);
    OnLevelResumed();
    RaiseDone();
    OnStep("ResumeLevel");
}

void BaseMiniGame::StartLevel(Entities::Level* level) {
    if (!TakeLevel(level))
        return;
    EnableTeamActions(true);
    level->SetRunning(true);
    level->SetReady(true);
    OnLevelStarted();
    OnStep("StartLevel");
}

// Cleanup and package unloading both read m_Set, so an owned set is freed only after them.
void BaseMiniGame::LeaveLevel(Entities::Level* level) {
    if (!TakeLevel(level))
        return;
    level->SetRunning(false);
    // A level left before its start never starts.
    StopWaiting();
    Entities::GameEntityFactory::Instance()->ResetFactory("playercursor");
    CleanupLevel();
    UnloadLevelPackages();
    RaiseDone();
    // The level's pointer is cleared only if it still refers to this set, so a level given another
    // set keeps it.
    if (m_OwnsSet) {
        m_Set->RemoveAll();
        if (level->GetSet() == m_Set)
            level->SetSet(nullptr);
        delete m_Set;
    }
    m_Set = nullptr;
    m_OwnsSet = false;
    OnStep("LeaveLevel");
}

// Input stays off while the set's systems, animations and data are torn down, and is turned back
// on afterwards.
void BaseMiniGame::CleanupLevel() {
    if (m_Set)
        KorvoGame::CharacterManager::Instance()->RemoveAppearances(*m_Set);
    EnableInput(false);
    OnStep("Input off");
    if (m_Set) {
        Bridge::CollisionSystem::Cleanup(m_Set);
        Bridge::CollisionSystem::Reset();
        OnStep("CollisionSystem::Cleanup");
        Bridge::CleanupAnimations(m_Set);
        OnStep("CleanupAnimations");
        Bridge::RenderingSystem::Cleanup(m_Set);
        OnStep("RenderingSystem::Cleanup");
        Bridge::AudioProcessingSystem::Cleanup(m_Set);
        m_Set->VolatileDatas.Remove(Entities::VolatileDataKeys::kENGINE_DATA_AUDIO);
        OnStep("AudioProcessingSystem::Cleanup");
        Bridge::VideoProcessingSystem::Cleanup(m_Set);
        OnStep("VideoProcessingSystem::Cleanup");
        m_Set->Clear();
        OnStep("Set::Clear");
    }
    if (m_Level) {
        m_Level->SetStatus(kClosedLevelStatus);
        if (KorvoGame::GameFlowManager* flow = GameFlow())
            flow->ApplyLevelStatusModifiers(m_Level);
    }
    EnableInput(true);
    OnStep("Input on");
    // Resetting the factory and clearing the manager's list together leaves no AI from
    // InitializeLevel in the manager.
    if (m_AIFactory) {
        m_AIFactory->ResetAll();
        if (BaseGame* game = BaseGame::Current())
            game->GetAIManager().m_AIs.clear();
        OnStep("AI reset");
    }
    Widget::ScreenManager::Instance().ClosePopups();
    // ResetBehaviors drops every registered behaviour, every loaded definition and the list of
    // loaded files.
    BehaviorManager::Instance()->ResetBehaviors();
    OnStep("ResetBehaviors");
}

// Unloads the last-listed package first, then empties the list, so a second call unloads nothing.
void BaseMiniGame::UnloadLevelPackages() {
    if (!m_Set)
        return;
    std::vector<TString<char>>& packages = m_Set->m_PackageNames;
    for (auto it = packages.rbegin(); it != packages.rend(); ++it)
        Bridge::FileSystem::UnloadPackage(*it);
    packages.clear();
    OnStep("UnloadLevelPackages");
}

// The action data is ignored; running and ready are cleared before the flow manager restarts the
// level.
void BaseMiniGame::OnRestart(Bridge::sActionData*) {
    if (m_Level) {
        m_Level->SetRunning(false);
        m_Level->SetReady(false);
    }
    Widget::ScreenManager::Instance().ClosePopups();
    if (KorvoGame::GameFlowManager* flow = GameFlow())
        flow->RestartLevel();
}

}  // namespace GameServices::MiniGame
