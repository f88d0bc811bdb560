/*
 * A game-show camera keeps its own behavior camera in the entity's behavior map and reads its end
 * key from the application data. On Initialize it plays its action and subscribes to the game
 * flow's frame event, once. Unsubscribe removes that delegate only while the same flow is still
 * running, and both Reset and the destructor call it. GameShowCameraManager, a function-local
 * static, switches the active camera by name within its set, resetting the previous one. It also
 * asks the active camera to replay its action up to the end key.
 */
#include "gameshow/GameShowCamera.h"

#include "engine/core/AGLog.h"
#include "gameservices/entities/Set.h"
#include "gameservices/entities/TypeIds.h"
#include "gameservices/game/GameFlowManager.h"
#include "gameservices/game/GameFlowServices.h"

namespace GameShow {

using GameServices::Entities::Camera;
using GameServices::KorvoGame::ICurrentGame;

void sGameShowApplicationDataCameras::Serialize(GameServices::Utilities::ISerialization& serialization) {
    serialization.SerializeString("EndKey", EndKey, "");
}

GameServices::KorvoGame::ApplicationData* sGameShowApplicationDataCameras::Clone() const {
    auto* copy = new sGameShowApplicationDataCameras();
    copy->EndKey = EndKey;
    return copy;
}

namespace {
// The behavior map key is the hash of the behavior name, computed at compile time.
constexpr u32 kBehaviorCameraKey = Crc32Hash(GameShowBehaviorCamera::kBehaviorName);
}

GameShowCamera::GameShowCamera() {
    Behaviors.m_Map[kBehaviorCameraKey] = &m_BehaviorCamera;
}

GameShowCamera::GameShowCamera(const TString<char>& name) : Camera(name) {
    Behaviors.m_Map[kBehaviorCameraKey] = &m_BehaviorCamera;
}

GameShowCamera::~GameShowCamera() {
    Unsubscribe();
    // The manager must not keep a camera that is gone.
    if (GameShowCameraManager::Instance()->GetActiveCamera() == this)
        GameShowCameraManager::Instance()->SetActiveCamera(nullptr);
    // Removes the map entry that points at the member behavior, which is destroyed with this
    // camera.
    Behaviors.m_Map.erase(kBehaviorCameraKey);
}

bool GameShowCamera::IsA(const u32& typeId) const {
    return typeId == kTypeId || typeId == GameServices::Entities::TypeIds::Camera;
}

void GameShowCamera::Initialize() {
    // Cleared first, so a camera without application data gets an empty end key rather than an old
    // one.
    m_EndKey = "";
    auto it = Attributes.m_Map.find(GameServices::Entities::TypeIds::ApplicationDataKey);
    // The application data must be of the game-show camera kind; data of any other kind counts as
    // missing.
    auto* data = it == Attributes.m_Map.end() ? nullptr : dynamic_cast<sGameShowApplicationDataCameras*>(it->second);
    if (data)
        m_EndKey = data->EndKey;
    else
        AGReport("Missing applicationData  for the Camera!");
    m_BehaviorCamera.PlayCurrentAction();
    // Initialized again without a reset (a camera activated twice), it stays on once.
    if (m_FrameEvent)
        return;
    ICurrentGame* game = ICurrentGame::Get();
    GameServices::KorvoGame::GameFlowManager* flow = game ? game->GetGameFlowManager() : nullptr;
    if (!flow) {
        AGReport("GameShowCamera::Initialize : no game flow to update the camera '%s'", Name.c_str());
        return;
    }
    // The kept event pointer marks the camera as subscribed, both for the guard above and for
    // Unsubscribe.
    m_FrameEvent = &flow->GetFrameEvent();
    m_FrameEvent->AddDelegate(&m_UpdateDelegate);
}

void GameShowCamera::Reset() {
    Camera::Reset();
    Unsubscribe();
}

void GameShowCamera::Unsubscribe() {
    if (!m_FrameEvent)
        return;
    // The game flow may have gone before its pooled cameras; only a live one is touched.
    ICurrentGame* game = ICurrentGame::Get();
    GameServices::KorvoGame::GameFlowManager* flow = game ? game->GetGameFlowManager() : nullptr;
    if (flow && &flow->GetFrameEvent() == m_FrameEvent)
        m_FrameEvent->RemoveDelegate(&m_UpdateDelegate);
    m_FrameEvent = nullptr;
}

void GameShowCamera::UpdateBehaviors(u32 milliseconds) {
    // Null entries in the behavior map are skipped.
    for (auto& [id, behavior] : Behaviors.m_Map)
        if (behavior)
            behavior->Update(milliseconds);
}

GameShowCameraManager* GameShowCameraManager::Instance() {
    static GameShowCameraManager manager;
    return &manager;
}

void GameShowCameraManager::SetActiveCamera(const TString<char>& name) {
    // A name that finds no camera, or finds one of another kind, leaves the active camera
    // unchanged.
    GameShowCamera* camera = m_Set ? dynamic_cast<GameShowCamera*>(m_Set->FindCamera(name)) : nullptr;
    if (!camera) {
        AGReport("GameShowCameraManager::SetActiveCamera : no game-show camera '%s' in the set", name.c_str());
        return;
    }
    // The previous camera is deactivated and reset, and the reset also drops its frame
    // subscription.
    if (m_ActiveCamera) {
        m_ActiveCamera->Activate = false;
        m_ActiveCamera->Reset();
        m_ActiveCamera->Synchronize = false;
    }
    m_ActiveCamera = camera;
    camera->Activate = true;
    // Initialize plays the new camera's action and subscribes it to the frame event.
    camera->Initialize();
    // Left out of date: the rendering system pushes it at its next update and draws through it.
    camera->Synchronize = false;
}

void GameShowCameraManager::PlayCameraAnimation() {
    // Without an active camera nothing replays.
    if (m_ActiveCamera)
        m_ActiveCamera->GetBehaviorCamera().RequestReplayToKey(m_ActiveCamera->GetEndKey());
}

}  // namespace GameShow
