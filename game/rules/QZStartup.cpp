/*
 * Runs the start-up level as a timed chain of steps: a disclaimer, three videos separated by gaps,
 * then a splash that waits for a click to move to the menu level. InitializeLevel creates one
 * repeating timer that calls OnStep. Each step stops that timer and then either restarts it for
 * the next gap or starts a video whose end handler, OnVideoEnded, restarts it. m_Step records how
 * far the opening has got. CleanupLevel and the destructor drop the timer, the click listener and
 * the video-end handler, so none of them outlives the level.
 */
#include "game/rules/QZStartup.h"

#include "engine/core/AGLog.h"
#include "engine/core/AGVideoPlayer.h"
#include "game/QZ2011GameContext.h"
#include "game/presentation/screens/ScreenStartup.h"
#include "game/presentation/screens/ScreenWidgets.h"
#include "game/rules/TeamActions.h"
#include "gameservices/bridge/systems/VideoProcessingSystem.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/VideoAsset.h"
#include "gameservices/game/CollisionCursor.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/LevelTransitionController.h"
#include "gameservices/game/TimerManager.h"
#include "gameservices/widget/RenderingSystemWidget.h"
#include "gameservices/widget/ScreenManager.h"
#include "gameservices/widget/Widget.h"
#include "gameshow/Menu.h"

namespace QZ2011 {

using GameServices::Bridge::VideoProcessingSystem;
namespace KG = GameServices::KorvoGame;

QZStartup::QZStartup(const TString<char>& levelName) : BaseMiniGame(levelName) {}

QZStartup::~QZStartup() {
    // A mode that goes while its level runs leaves nothing listening behind.
    VideoProcessingSystem::RemoveVideoEndHandler(&m_VideoEndedDelegate);
    if (KG::TeamActionManager* teams = TeamActions())
        teams->UnlistenTeamAction(&m_ClickDelegate, kTeamActions[kActionClick]);
    // The timer goes with the game's timer manager.
}

// Null when the screen manager has no screen of that name, or when that screen is not a
// ScreenStartup.
ScreenStartup* QZStartup::Screen() const {
    return dynamic_cast<ScreenStartup*>(
        GameServices::Widget::ScreenManager::Instance().FindScreen(ScreenStartup::kName));
}

// Null until the start-up screen exists and is loaded, and null when its root panel has no child
// of that name.
GameServices::Widget::Widget* QZStartup::VideoWidget() const {
    ScreenStartup* screen = Screen();
    GameServices::Widget::Panel* root = screen && screen->IsLoaded() ? screen->m_RootPanel : nullptr;
    return root ? GameServices::Widget::Widget::FindChild(kVideoWidget, root) : nullptr;
}

void QZStartup::RegisterLevelDelegates() {
    BaseMiniGame::RegisterLevelDelegates();
    // Registration may run more than once: the listener is there once.
    VideoProcessingSystem::RemoveVideoEndHandler(&m_VideoEndedDelegate);
    VideoProcessingSystem::AddVideoEndHandler(&m_VideoEndedDelegate);
}

void QZStartup::InitializeLevel() {
    BaseMiniGame::InitializeLevel();
    // The second player's cursor stays hidden on the start-up screens.
    const char* second = GameShow::Menu::kCursorNames[1];
    GameServices::Entities::ComponentLevel* cursors =
        m_Set ? m_Set->FindComponentLevel(GameShow::Menu::kCursorLevel) : nullptr;
    GameServices::Entities::Prop* cursor = cursors ? cursors->FindProp(second) : nullptr;
    if (cursor) {
        // Only a collision cursor takes the camera; any other prop is still hidden. m_Set is
        // non-null here, because the cursor was found through it.
        if (auto* collision = dynamic_cast<KG::CollisionCursor*>(cursor))
            collision->SetProjectionCamera(m_Set->GetActiveCamera());
        cursor->SetVisible(false);
    } else {
        AGReport("QZStartup: no %s in the level's %s", second, GameShow::Menu::kCursorLevel);
    }
    QZ2011GameContext* context = QZ2011GameContext::Current();
    if (KG::DeviceManager* devices = context ? context->GetDeviceManager() : nullptr)
        devices->SetDeviceRange(0, 1);
    // The timer is created and bound to OnStep's delegate only once, even if the level is
    // initialized again.
    if (!m_Timer) {
        m_Timer = KG::TimerManager::Instance()->AddTimer();
        if (m_Timer)
            m_Timer->m_Event.AddDelegate(&m_StepDelegate);
    }
    if (KG::TeamActionManager* teams = TeamActions())
        teams->ListenTeamAction(&m_ClickDelegate, kTeamActions[kActionClick]);
    // The disclaimer stays for kDisclaimerMs before step 0 runs. m_Step and m_SplashShown are
    // reset so that a re-entered level starts again from the disclaimer.
    RestartTimer(kDisclaimerMs);
    m_Step = 0;
    m_SplashShown = false;
}

void QZStartup::CleanupLevel() {
    if (KG::TeamActionManager* teams = TeamActions())
        teams->UnlistenTeamAction(&m_ClickDelegate, kTeamActions[kActionClick]);
    VideoProcessingSystem::RemoveVideoEndHandler(&m_VideoEndedDelegate);
    if (m_Timer) {
        // The manager takes back only a timer that is not running.
        StopTimer();
        m_Timer->m_Event.RemoveDelegate(&m_StepDelegate);
        KG::TimerManager::Instance()->RemoveTimer(m_Timer);
        m_Timer = nullptr;
    }
    BaseMiniGame::CleanupLevel();
}

// Arms the timer as repeating, not single-shot, from zero elapsed time, so it keeps firing every
// ms until StopTimer; that is why OnStep stops it first. Does nothing without a timer.
void QZStartup::RestartTimer(u32 ms) {
    if (!m_Timer)
        return;
    m_Timer->m_Duration = ms;
    m_Timer->m_Elapsed = 0;
    m_Timer->m_SingleShot = false;
    m_Timer->m_Active = true;
}

void QZStartup::StopTimer() {
    if (m_Timer)
        m_Timer->m_Active = false;
}

void QZStartup::StartVideo(const char* file) {
    AGVideoPlayer* player = AGVideoPlayer::Get();
    // The clip asset is created only when a video player with a working implementation exists.
    GameServices::Entities::VideoAsset* video =
        player && player->GetImpl() ? VideoProcessingSystem::CreateVideoAsset(m_Set, kVideoAsset, file) : nullptr;
    if (!video) {
        // Nothing would ever report its end: the opening goes on as if it had ended.
        AGReport("QZStartup: the video %s cannot be played", file);
        RestartTimer(kGapMs);
        return;
    }
    // Played to its end once, which moves the opening on.
    video->m_IsLooped = false;
    // Without the video widget, the asset is played straight away with no screen rebind.
    GameServices::Widget::Widget* widget = VideoWidget();
    if (!widget) {
        VideoProcessingSystem::PlayVideo(m_Set, kVideoAsset);
        return;
    }
    // The screen built again binds the widget to the asset and plays it (it is marked playing).
    using GameServices::Widget::RenderingSystemWidget;
    // Teardown comes before rebuild: Cleanup and ReleaseLayer run first, then Initialize and
    // AttachLayer.
    ScreenStartup* screen = Screen();
    RenderingSystemWidget::Cleanup(screen);
    RenderingSystemWidget::ReleaseLayer(screen);
    RenderingSystemWidget::Initialize(screen);
    RenderingSystemWidget::AttachLayer(screen);
    ShowWidget(widget, true);
}

// Advances the opening by one step per timer expiry. Step 0 hides the disclaimer and waits a gap.
// Steps 1, 2 and 3 start kVideos[0], [1] and [2] and move m_Step to 2, 3 and 4; the next gap then
// comes from OnVideoEnded. Step 4 drops the video-end handler, waits one more gap and moves to
// kSplashStep. That step shows the splash and leaves the timer stopped, so no further step runs.
void QZStartup::OnStep() {
    StopTimer();
    ScreenStartup* screen = Screen();
    switch (m_Step) {
    case 0:
        if (screen)
            ShowWidget(screen->m_Disclaimer, false);
        m_Step = 1;
        RestartTimer(kGapMs);
        break;
    case 1:
    case 2:
    case 3:
        StartVideo(kVideos[m_Step - 1]);
        ++m_Step;
        break;
    case 4:
        VideoProcessingSystem::RemoveVideoEndHandler(&m_VideoEndedDelegate);
        m_Step = kSplashStep;
        RestartTimer(kGapMs);
        break;
    case kSplashStep:
        if (screen) {
            ShowWidget(screen->m_Splash, true);
            ShowWidget(screen->m_SplashText, true);
            // The splash pulse restarts from frame zero each time the splash appears.
            screen->m_SplashPulse = true;
            screen->m_SplashPulseFrames = 0;
        }
        m_SplashShown = true;
        break;
    default:
        break;
    }
}

// The finished clip's asset is destroyed, if it is still there, before the gap timer leads to the
// next step.
void QZStartup::OnVideoEnded() {
    // Between clips the player has no picture to show.
    ShowWidget(VideoWidget(), false);
    if (m_Set && m_Set->FindVideoAsset(kVideoAsset))
        VideoProcessingSystem::DestroyVideoAsset(m_Set, kVideoAsset);
    RestartTimer(kGapMs);
}

void QZStartup::OnClick(KG::TeamActionData*) {
    // The last gap already counts as the splash step; the click waits for the splash itself.
    if (m_Step != kSplashStep || !m_SplashShown)
        return;
    // Without a running game flow, the click is ignored and the splash stays.
    QZ2011GameContext* context = QZ2011GameContext::Current();
    KG::GameFlowManager* flow = context ? context->GetGameFlowManager() : nullptr;
    if (!flow)
        return;
    KG::LevelTransitionController* controller = flow->GetController();
    flow->SetNextLevel(kMenuLevel, controller ? controller->GetCurrent() : nullptr, true);
}

}  // namespace QZ2011
