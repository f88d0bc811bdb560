/*
 * Runs the game's lifetime. The constructor publishes the game and creates the flow, action,
 * registry and saved-game managers. Initialize brings up packages, localization, runtime
 * parameters, devices, rendering, factories, timers and the first level in a fixed order. Update
 * drives each frame, and Shutdown tears everything down, mostly in reverse. m_Started guards both
 * Initialize and Shutdown, and a shut-down game can start again because Initialize recreates the
 * released managers. Pausing stops level transitions, timers, pausable modules and the level
 * systems, while screens and unpausable modules keep updating.
 */
#include "gameservices/minigame/BaseGame.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/core/AGApplication.h"
#include "engine/core/AGLog.h"
#include "engine/core/PCJobber.h"
#include "engine/core/PCJobsManager.h"
#include "engine/core/PCSavegameManager.h"
#include "engine/graphics/AGGraphicLayer.h"
#include "gameservices/bridge/FileSystem.h"
#include "gameservices/bridge/LocalizationTables.h"
#include "gameservices/bridge/systems/AnimationPools.h"
#include "gameservices/bridge/systems/AudioProcessingSystem.h"
#include "gameservices/bridge/systems/BridgeSystems.h"
#include "gameservices/bridge/systems/CollisionSystem.h"
#include "gameservices/bridge/systems/DeviceSystem.h"
#include "gameservices/bridge/systems/RenderingSystem.h"
#include "gameservices/bridge/systems/VideoProcessingSystem.h"
#include "gameservices/entities/EntityFactory.h"
#include "gameservices/entities/GameAudioAssetFactory.h"
#include "gameservices/entities/GameEntityFactory.h"
#include "gameservices/entities/GameVideoAssetFactory.h"
#include "gameservices/entities/Level.h"
#include "gameservices/entities/RuntimeParameters.h"
#include "gameservices/game/AppearanceManager.h"
#include "gameservices/game/CharacterAppearanceService.h"
#include "gameservices/game/CharacterAssemblyManager.h"
#include "gameservices/game/CharacterManager.h"
#include "gameservices/game/CollisionCursor.h"
#include "gameservices/game/DeviceManager.h"
#include "gameservices/game/EntityDataExtensionFactory.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/LevelTransitionController.h"
#include "gameservices/game/PartPools.h"
#include "gameservices/game/SavedGameManager.h"
#include "gameservices/game/TeamRegistry.h"
#include "gameservices/game/TimerManager.h"
#include "gameservices/game/sEntityScrollableViewportZoneData.h"
#include "gameservices/game/sEntitySpawnerData.h"
#include "gameservices/minigame/BaseMiniGame.h"
#include "gameservices/minigame/EntityAnimationPools.h"
#include "gameservices/minigame/BehaviorManager.h"
#include "gameservices/widget/Popup.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameservices/widget/Screen.h"
#include "gameservices/widget/ScreenManager.h"
#include "gameservices/widget/WidgetManager.h"
#include "platform/core/Clock.h"
#include "platform/window/Replay.h"

namespace GameServices::MiniGame {

using Bridge::DeviceSystem;
using Bridge::FileSystem;
using KorvoGame::RuntimeParameters;
using Widget::ScreenManager;

namespace {

constexpr const char* kSection = BaseGame::kParameterSection;
// The last three words of the draws' start (the first comes from the clock or a replay's seed).
constexpr u32 kRandomY = 362436069u, kRandomZ = 521288629u, kRandomW = 88675123u;
// No user-interface language is supported by its own tables: every index gives index 0.
constexpr u32 kSupportedLanguages = 0;
// LanguageName indexes this table, so an entry's position is its language index.
constexpr const char* kLanguages[] = {"english", "french",   "spanish",    "german",   "italian", "dutch",  "japanese",
                                      "korean",  "tchinese", "portuguese", "schinese", "polish",  "russian"};

// Gives null when no screen is current, and callers then skip the screen work.
Widget::Panel* CurrentRootPanel() {
    Widget::Screen* screen = ScreenManager::Instance().GetCurrentScreen();
    return screen ? screen->m_RootPanel : nullptr;
}

void UpdateScreenTransforms() {
    if (Widget::Panel* root = CurrentRootPanel())
        Widget::RenderingSystemWidget::UpdateTransforms(*root);
}

// Parts still handed out by the process-wide pools when the game ends.
template <typename T>
void ReportPartsInUse(const char* pool) {
    if (const u32 used = KorvoGame::PartPool<T>().GetUsedCount())
        AGReport("%s: %u still in use at game end", pool, used);
}

// Package mounts still running on the worker use the file system's directories: wait for
// them, unless the worker is gone and they will never run.
void WaitForPackageMounts() {
    // Polls once per millisecond. A missing jobs manager, a missing first worker or a worker that
    // is not started ends the wait even while mounts are still pending.
    while (FileSystem::HasPendingMounts()) {
        PCJobsManager* jobs = PCJobsManager::Get();
        PCJobber* worker = jobs ? jobs->GetJobber(0) : nullptr;
        if (!worker || !worker->IsStarted())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

BaseGame::BaseGame() {
    // The game becomes the current game before its managers exist; Initialize builds everything
    // else.
    SetInstance(this);
    CreateManagers();
}

void BaseGame::CreateManagers() {
    m_GameFlow = std::make_unique<KorvoGame::GameFlowManager>();
    m_GameFlow->SetAppearanceService(KorvoGame::CharacterAppearanceService::Instance());
    m_Actions = std::make_unique<KorvoGame::ActionManager>();
    m_Registry = std::make_unique<KorvoGame::TeamRegistry>();
    m_SavedGames = std::make_unique<KorvoGame::SavedGameManager>();
}

BaseGame::~BaseGame() {
    // A game that is still started is shut down first.
    if (m_Started)
        BaseGame::Shutdown();
    // The instance is cleared only while it still points at this game, so destroying a replaced
    // game leaves the newer game published.
    if (Get() == this)
        SetInstance(nullptr);
}

BaseGame* BaseGame::Current() {
    return dynamic_cast<BaseGame*>(ICurrentGame::Get());
}

TString<char> BaseGame::LanguageName(u32 index) {
    // Indices 0 to 12 are valid; an index of 13 or more is reported and gives an empty name.
    if (index >= std::size(kLanguages)) {
        AGReport("unknow language id");
        return TString<char>();
    }
    return kLanguages[index];
}

void BaseGame::AddModule(KorvoGame::IModule* module) {
    // Null and already added modules are ignored, so each module updates at most once per frame.
    if (module && std::find(m_Modules.begin(), m_Modules.end(), module) == m_Modules.end())
        m_Modules.push_back(module);
}

void BaseGame::UnregisterModule(KorvoGame::IModule* module) {
    auto it = std::find(m_Modules.begin(), m_Modules.end(), module);
    if (it != m_Modules.end())
        m_Modules.erase(it);
}

Entities::Level* BaseGame::GetCurrentLevelObject() const {
    // Any missing link among the flow, controller, current transition and level gives null.
    KorvoGame::LevelTransitionController* controller = m_GameFlow ? m_GameFlow->GetController() : nullptr;
    KorvoGame::LevelTransition* current = controller ? controller->GetCurrent() : nullptr;
    return current ? current->GetLevel() : nullptr;
}

Entities::Set* BaseGame::GetCurrentLevel() {
    Entities::Level* level = GetCurrentLevelObject();
    return level ? level->GetSet() : nullptr;
}

void BaseGame::RegisterLevelDelegates() {
    for (BaseMiniGame* mode : m_MiniGames)
        mode->RegisterLevelDelegates();
}

void BaseGame::Initialize() {
    if (m_Started)
        return;
    // A game started again after its shutdown gets new managers.
    if (!m_GameFlow)
        CreateManagers();
    RuntimeParameters* parameters = nullptr;
    // The system package, the parameters file and the level list are fatal when they fail. The
    // string package and its table are loaded without any check.
    if (!FileSystem::LoadPackage(kSystemPackage, false))
        AGReportFatal("The system package %s is missing or damaged: the game cannot run without it", kSystemPackage);
    OnStep("LoadPackage gsSystem.dir");

    u32 language = 0;
    // Values of 32 or more are excluded before the shift, because shifting a 32-bit value by that
    // much is undefined. Otherwise the platform language is used only when its bit is set in
    // kSupportedLanguages.
    if (AGApplication::s_uiLanguage < 32 && (kSupportedLanguages >> AGApplication::s_uiLanguage) & 1u)
        language = AGApplication::s_uiLanguage;
    // A non-empty m_Language takes the place of the platform-derived name. The Language parameter
    // is read into it only further down, so that parameter takes effect on a later Initialize.
    Bridge::SetLocalizationLanguage(m_Language.IsEmpty() ? LanguageName(language) : m_Language);
    OnStep("SetLocalizationLanguage");

    FileSystem::LoadPackage(kStringPackage, false);
    OnStep("LoadPackage gstrcsystem.dir");
    Bridge::LoadLocalizationTable(kStringTable);
    OnStep("LoadLocalizationTable");

    parameters = RuntimeParameters::Instance();
    const TString<char> parametersPath = FileSystem::GetFilePath(Bridge::FILE_GLOBAL_XML, kParametersFile);
    if (!parameters->LoadRuntimeParameters(parametersPath))
        AGReportFatal("Can not read the parameters file %s: the game cannot run without it", parametersPath.c_str());
    OnStep("LoadRuntimeParameters");
    // These two counts become the device manager's range below.
    parameters->GetParameter(&m_PlayerCount, kSection, "NbPlayer");
    parameters->GetParameter(&m_RequiredPlayers, kSection, "NbPlayerRequired");
    parameters->GetParameter(&m_Language, kSection, "Language");
    OnStep("ReadPlayers");

    BehaviorManager::Instance()->LoadBehaviors(FileSystem::GetFilePath(Bridge::FILE_GLOBAL_XML, "Behaviors.xml"));
    OnStep("LoadBehaviors");

    // The device manager follows the device-lost event of the device system published now.
    DeviceSystem::Instance();
    m_Devices = std::make_unique<KorvoGame::DeviceManager>();
    m_Devices->SetSuppressed(true);
    m_Devices->SetDeviceRange(m_RequiredPlayers, m_PlayerCount);
    m_Devices->SetSuppressed(false);
    OnStep("DeviceManager");

    // The same device system is activated, kept for pausing and shutdown, and added as a module so
    // that it updates each frame.
    m_DeviceSystem = DeviceSystem::Instance();
    m_DeviceSystem->SetActive(true);
    AddModule(m_DeviceSystem);
    OnStep("AddModule DeviceSystem");

    const TString<char> levelsPath = FileSystem::GetFilePath(Bridge::FILE_LEVEL_XML, kLevelsFile);
    // An empty level list is as fatal as an unreadable one.
    if (!m_GameFlow->LoadLevelTransitions(levelsPath) || m_GameFlow->GetTransitions().empty())
        AGReportFatal("Can not read the level list %s: the game cannot run without it", levelsPath.c_str());
    AddModule(m_GameFlow.get());
    OnStep("AddModule GameFlowManager");

    Entities::GameEntityFactory::Instance()->RegisterFactory(
        "playercursor", new Entities::EntityFactory<KorvoGame::CollisionCursor>(6, "playercursor"));
    // Cursors find their set through the flow's next level, not the current one. The lambda
    // captures this game, which is why Shutdown clears it.
    KorvoGame::CollisionCursor::SetLevelSetSource([this]() -> Entities::Set* {
        KorvoGame::LevelTransition* next = m_GameFlow ? m_GameFlow->GetNextLevel() : nullptr;
        return next && next->GetLevel() ? next->GetLevel()->GetSet() : nullptr;
    });
    OnStep("RegisterFactory playercursor");

    parameters->GetParameter(&m_ActionContext, kSection, "ActionContext");
    m_Actions->SetActionContext(m_ActionContext);
    OnStep("SetActionContext");

    ScreenManager& screens = ScreenManager::Instance();
    // Created only after the action context is set and both the action and device managers exist,
    // since it keeps references to both. It starts disabled, and the screen manager serves its
    // popups.
    m_Teams = std::make_unique<KorvoGame::TeamActionManager>(*m_Actions, *m_Devices);
    m_Teams->SetEnabled(false);
    m_Teams->SetPopupService(&screens);
    OnStep("TeamActionManager");

    m_DeviceSystem->Startup();
    Widget::RenderingSystemWidget::InstallLevelRendering();
    Bridge::RenderingSystem::Startup();
    Bridge::CollisionSystem::Startup();
    m_GameFlow->SetBridgeSystems(Bridge::BridgeSystems::Instance());
    m_GameFlow->SetScreenManager(&screens);
    screens.LoadNavigation();
    screens.LoadPopups();
    Bridge::CreateEngineAnimationFactories();
    Bridge::CreateEntityAnimationFactories();
    CreateEntityControllerPools();
    Entities::GameEntityFactory::Instance()->RegisterEntityFactories();
    Entities::GameAudioAssetFactory::Instance()->RegisterAudioAssetFactory();
    Entities::GameVideoAssetFactory::Instance()->RegisterVideoAssetFactory();
    OnStep("StartServices");

    // The video player reports the end of a video through the video processing system's own
    // event, which needs no callback object here.
    OnStep("VideoEndCallback");

    KorvoGame::CharacterAssemblyManager::Instance();
    KorvoGame::AppearanceManager::Instance();
    KorvoGame::CharacterManager::Instance();
    OnStep("CharacterSingletons");

    parameters->GetParameter(&m_TimerCount, kSection, "NbGlobalTimer");
    m_Timers = KorvoGame::TimerManager::Instance();
    // TimerManager::Initialize caps this count at the pool limit.
    m_Timers->Initialize(m_TimerCount);
    OnStep("TimerManager");

    // The spawner is offered first, so a set element carrying both records gets the spawner.
    m_SpawnerExtension = std::make_unique<sEntitySpawnerData>();
    m_ViewportZoneExtension = std::make_unique<sEntityScrollableViewportZoneData>();
    KorvoGame::EntityDataExtensionFactory::Instance()->Register(m_SpawnerExtension.get());
    KorvoGame::EntityDataExtensionFactory::Instance()->Register(m_ViewportZoneExtension.get());
    OnStep("EntityDataExtensions");

    const PCSavegameManager* platformSaves = PCSavegameManager::Get();
    // Without a platform savegame manager the size is 0. This is reported but does not stop the
    // start.
    const u32 saveSize = platformSaves ? platformSaves->GetMaxSize() : 0;
    m_SavedGames->SetSaveSize(saveSize);
    if (saveSize == 0)
        AGReport("You must set the SaveGameSize value (in byte) in your zavApp.cfg");
    m_SavedGames->SetPopups(&screens);
    OnStep("SavedGameManager");

    // Each mini-game mode registers its level delegates once the flow's levels are loaded.
    RegisterLevelDelegates();
    OnStep("RegisterLevelDelegates");

    ChooseFirstLevel();
    OnStep("ChooseFirstLevel");

    // A replay's seed makes the draws repeat the recorded run. Otherwise the low 32 bits of the
    // clock in nanoseconds become the first word.
    if (!SeedFromReplay())
        Bridge::SeedRandom(u32(platform::NowNs()), kRandomY, kRandomZ, kRandomW);
    OnStep("SeedRandom");

    AddModule(&m_AIManager);
    OnStep("AddModule AIManager");

    Widget::WidgetManager::Instance();
    Bridge::RenderingSystem::GetSharedGraphicLayer();
    KorvoGame::CharacterAssemblyManager::Instance()->PreloadCharacterAssemblies();
    OnStep("PreloadCharacterAssemblies");
    // Set only at the very end; the destructor and Shutdown use this flag to decide whether there
    // is anything to tear down.
    m_Started = true;
}

bool BaseGame::SeedFromReplay() {
    const std::optional<uint32_t> seed = platform::window::ReplaySeed();
    if (seed)
        Bridge::SeedRandom(*seed, kRandomY, kRandomZ, kRandomW);
    return seed.has_value();
}

void BaseGame::ChooseFirstLevel() {
    RuntimeParameters* parameters = RuntimeParameters::Instance();
    // Cleared first, so that only a value read now can select a level by id.
    m_StartLevelId = TString<char>();
    parameters->GetParameter(&m_StartLevelId, kSection, "StartLevelId");
    if (!m_StartLevelId.IsEmpty()) {
        // The text is parsed in base 10, so text that is not a number gives 0, which selects level
        // id 0. A value of -1 is reported and then passed on cast to unsigned.
        const i32 id = i32(std::strtol(m_StartLevelId.c_str(), nullptr, 10));
        if (id == -1)
            AGReport("Invalid Level Id");
        m_GameFlow->SetNextLevelById(u32(id));
        return;
    }
    // Without a start level id, the flow starts at the screen named by the kStartScreenKey
    // parameter.
    parameters->GetParameter(&m_StartScreenId, kSection, kStartScreenKey);
    m_GameFlow->SetNextLevel(m_StartScreenId, nullptr, true);
}

void BaseGame::Update(u32 frameMs) {
    // While paused, the level transition controller and the timers stand still, but the world
    // update still runs.
    if (!m_Paused) {
        if (KorvoGame::LevelTransitionController* controller = m_GameFlow->GetController())
            controller->Update();
        if (m_Timers)
            m_Timers->Update(frameMs);
    }
    UpdateWorld(frameMs);
}

void BaseGame::UpdateWorld(u32 frameMs) {
    ScreenManager::Instance().Update(frameMs);
    // A module may add or remove modules.
    const std::vector<KorvoGame::IModule*> modules = m_Modules;
    for (KorvoGame::IModule* module : modules)
        if (std::find(m_Modules.begin(), m_Modules.end(), module) != m_Modules.end() &&
            (!m_Paused || !module->IsPausable()))
            module->Update(frameMs);
    // While paused, only screens and unpausable modules update; the level systems and screen
    // transforms stand still.
    if (m_Paused)
        return;
    Entities::Level* level = GetCurrentLevelObject();
    // The level systems run only for a level that is running, ready and has a set.
    if (level && level->IsRunning() && level->IsReady() && level->GetSet()) {
        Entities::Set* set = level->GetSet();
        Bridge::RenderingSystem::Update(set);
        Bridge::AudioProcessingSystem::Update(set);
        Bridge::VideoProcessingSystem::Update(set);
        Bridge::UpdateAnimations(set, frameMs);
        Bridge::CollisionSystem::Update(set);
    }
    UpdateScreenTransforms();
}

void BaseGame::SetPause(bool paused) {
    if (paused == m_Paused)
        return;
    // One more 16 ms world update runs while m_Paused is still false, so modules and level systems
    // get a last full update.
    if (paused)
        UpdateWorld(16);
    Bridge::VideoProcessingSystem::PauseAudioAndVideo(paused);
    m_Paused = paused;
    if (m_DeviceSystem)
        m_DeviceSystem->SetPaused(paused);
    g_renderPause = paused ? 1 : 0;
    Entities::Set* set = GetCurrentLevel();
    if (set)
        Bridge::RenderingSystem::PauseScenes(set, paused);
    PauseEmitters(CurrentRootPanel(), paused);
    // Unpausing stops here. Pausing also refreshes the set's rendering once and the screen
    // transforms three times.
    if (!paused)
        return;
    if (set)
        Bridge::RenderingSystem::Update(set);
    for (int i = 0; i < 3; ++i)
        UpdateScreenTransforms();
}

void BaseGame::SetPausePopup(Widget::Popup* popup) {
    // The old popup is detached before the new one is attached, so a replaced or cleared popup no
    // longer reaches OnUnPause. Passing null only detaches.
    if (m_PausePopup) {
        m_PausePopup->m_ClosedEvent.RemoveDelegate(&m_UnPause);
        if (m_Teams)
            m_Teams->UnlistenTeamAction(&m_UnPauseRequest, "UnPause");
    }
    m_PausePopup = popup;
    if (!popup)
        return;
    popup->m_ClosedEvent.AddDelegate(&m_UnPause);
    // While a pause popup is set, the UnPause team action from any member closes it through
    // OnUnPauseRequest.
    if (m_Teams)
        m_Teams->ListenTeamAction(&m_UnPauseRequest, "UnPause");
}

void BaseGame::OnUnPauseRequest(KorvoGame::TeamActionData*) {
    // This only asks the screen manager to hide the popup; the game resumes in OnUnPause, the
    // popup's closed-event delegate.
    if (m_Paused)
        ScreenManager::Instance().HidePopup(kPausePopup);
}

// Undoes what SetPause(true) set, and releases the popup's delegate and the team action, so a
// later pause popup can attach again.
void BaseGame::OnUnPause() {
    if (m_PausePopup)
        m_PausePopup->m_ClosedEvent.RemoveDelegate(&m_UnPause);
    m_Paused = false;
    if (m_Teams)
        m_Teams->UnlistenTeamAction(&m_UnPauseRequest, "UnPause");
    m_PausePopup = nullptr;
    if (m_DeviceSystem)
        m_DeviceSystem->SetPaused(false);
    Bridge::VideoProcessingSystem::PauseAudioAndVideo(false);
    g_renderPause = 0;
    Bridge::RenderingSystem::PauseScenes(GetCurrentLevel(), false);
}

void BaseGame::PauseEmitters(Widget::Panel* panel, bool paused) {
    Widget::PauseEmitters(panel, paused);
}

void BaseGame::ListenLevelActions() {
    m_Actions->ListenAction("NextLevel", &m_NextLevel);
    m_Actions->ListenAction("PreviousLevel", &m_PreviousLevel);
    m_Actions->ListenAction("LoadLevel", &m_LoadLevel);
}

void BaseGame::SelectLevel(i32 index) {
    const auto& levels = m_GameFlow->GetTransitions();
    // Without levels there is nothing to cycle through.
    if (levels.empty())
        return;
    const i32 count = i32(levels.size());
    // The index wraps both ways: with 5 levels, 5 becomes 0 and -1 becomes 4.
    m_LevelIndex = index >= count ? 0 : index < 0 ? count - 1 : index;
    m_SelectedLevel = levels[size_t(m_LevelIndex)]->GetFileName();
    // Listeners get the selected level's file name; nothing loads until the LoadLevel action.
    s_LevelSelection.Fire(m_SelectedLevel);
}

void BaseGame::OnNextLevel(Bridge::sActionData*) {
    SelectLevel(m_LevelIndex + 1);
}

void BaseGame::OnPreviousLevel(Bridge::sActionData*) {
    SelectLevel(m_LevelIndex - 1);
}

void BaseGame::OnLoadLevel(Bridge::sActionData*) {
    KorvoGame::LevelTransitionController* controller = m_GameFlow->GetController();
    // Loads the level last picked by NextLevel or PreviousLevel, passing the current transition
    // when there is one.
    m_GameFlow->SetNextLevel(m_SelectedLevel, controller ? controller->GetCurrent() : nullptr, false);
}

void BaseGame::Shutdown() {
    if (!m_Started)
        return;
    // Cleared first, so a second call and the destructor do nothing more.
    m_Started = false;
    ScreenManager& screens = ScreenManager::Instance();
    Bridge::UnloadLocalizationTable(kStringTable);
    OnStep("UnloadLocalizationTable");

    // Device input stops, and the pause popup is released before popups close, so closing the
    // popup cannot run OnUnPause through a delegate that is still attached.
    m_DeviceSystem->SetActive(false);
    SetPausePopup(nullptr);
    screens.ClosePopups();
    // The screen gives its package resources back before the packages are unmounted.
    screens.CloseCurrentScreen();
    OnStep("ClosePopups");

    if (Entities::Level* level = GetCurrentLevelObject()) {
        // The level's listeners hear it close before it stops and before the file system and
        // factories it uses are destroyed.
        level->GetClosingEvent().Fire(level);
        level->SetRunning(false);
    }
    OnStep("CloseLevel");

    WaitForPackageMounts();
    FileSystem::Destroy();
    OnStep("FileSystem::Destroy");
    // Both extension records are unregistered before they are freed and before the factory itself
    // is destroyed.
    KorvoGame::EntityDataExtensionFactory::Instance()->Unregister(m_SpawnerExtension.get());
    KorvoGame::EntityDataExtensionFactory::Instance()->Unregister(m_ViewportZoneExtension.get());
    m_SpawnerExtension.reset();
    m_ViewportZoneExtension.reset();
    OnStep("EntityDataExtensions::Delete");
    KorvoGame::EntityDataExtensionFactory::Destroy();
    OnStep("EntityDataExtensionFactory::Destroy");
    Bridge::DestroyEngineAnimationFactories();
    OnStep("DestroyEngineAnimationFactories");
    m_GameFlow->SetBridgeSystems(nullptr);
    Bridge::RenderingSystem::Shutdown();
    OnStep("RenderingSystem::Shutdown");
    Bridge::DestroyEntityAnimationFactories();
    DestroyEntityControllerPools();
    OnStep("DestroyEntityAnimationFactories");
    RuntimeParameters::Destroy();
    OnStep("RuntimeParameters::Destroy");
    // The cached pointer is cleared before the manager is deleted, so from here on Update skips
    // the timers.
    m_Timers = nullptr;
    KorvoGame::TimerManager::Destroy();
    OnStep("TimerManager::Destroy");
    // The cursor's set source is cleared here because its lambda holds this game and reads
    // m_GameFlow, which is reset below.
    KorvoGame::CollisionCursor::SetLevelSetSource({});
    Entities::GameEntityFactory::Destroy();
    Entities::GameAudioAssetFactory::Destroy();
    Entities::GameVideoAssetFactory::Destroy();
    OnStep("AssetFactories::Destroy");
    BehaviorManager::Instance()->ResetBehaviors();
    OnStep("ResetBehaviors");
    // The managers follow the device system's events: they go before it.
    m_Teams.reset();
    m_Devices.reset();
    UnregisterModule(m_DeviceSystem);
    m_DeviceSystem = nullptr;
    DeviceSystem::Shutdown();
    OnStep("DeviceSystem::Shutdown");
    KorvoGame::CharacterAssemblyManager::Destroy();
    KorvoGame::AppearanceManager::Destroy();
    KorvoGame::CharacterManager::Destroy();
    OnStep("CharacterManagers::Destroy");
    Bridge::CollisionSystem::Shutdown();
    OnStep("CollisionSystem::Shutdown");

    // The registry's entries are deleted here; the registry object itself is released further
    // down.
    m_Registry->DeleteAll();
    // The modes outlive the flow's levels: they stop following them before the levels go.
    for (BaseMiniGame* mode : m_MiniGames)
        mode->ForgetLevels();
    // Releasing the managers lets a later Initialize create them again through CreateManagers.
    m_GameFlow.reset();
    m_Actions.reset();
    m_Registry.reset();
    m_MiniGames.clear();
    m_AIManager.m_AIs.clear();
    m_SavedGames.reset();
    m_Modules.clear();
    OnStep("DeleteManagers");

    // This runs after everything that could give parts back has gone, so the counts show parts
    // that were never returned.
    ReportPartsInUse<KorvoGame::Appearance>("Appearances");
    ReportPartsInUse<KorvoGame::AppearanceId>("AppearanceIds");
    ReportPartsInUse<KorvoGame::OutfitPart>("OutfitParts");
    ReportPartsInUse<KorvoGame::AnatomyPart>("AnatomyParts");
    ReportPartsInUse<KorvoGame::CharacterAssembly>("CharacterAssemblies");
    OnStep("PartPools");
}

}  // namespace GameServices::MiniGame
