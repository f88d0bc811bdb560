/*
 * Drives the buzzer light's animation: each update registers the behaviour, then serves at most
 * one request in priority order (first frame, last frame, play once) and clears it.
 */
#include "game/presentation/BehaviorBuzzLight.h"

#include "game/presentation/BehaviorStage.h"
#include "gameservices/bridge/FileSystem.h"

namespace QZ2011 {

using GameServices::MiniGame::BehaviorManager;

BehaviorBuzzLight::BehaviorBuzzLight(GameServices::Entities::Entity* owner)
    : AnimatedBehavior(owner, kBehaviorName),
      BehaviorFilePath(GameServices::Bridge::FileSystem::GetFilePath(GameServices::Bridge::FILE_LEVEL_XML,
                                                                     BehaviorStage::kBehaviorFile)) {
    SetEntityTemplate(kTemplate);
}

void BehaviorBuzzLight::Update(u32) {
    BehaviorManager* manager = BehaviorManager::Instance();
    manager->RegisterBehavior(*this);
    if (ShowFirstFrameRequest) {
        ShowFirstFrameRequest = 0;
        // Mode 1 from the start key shows the first frame; the same call with the end key as both
        // keys shows the last frame, and mode 3 plays the whole action.
        manager->ReplayCurrentAction(*this, 1, BehaviorManager::kStartKeyName, BehaviorManager::kEndKeyName);
    } else if (ShowLastFrameRequest) {
        ShowLastFrameRequest = 0;
        manager->ReplayCurrentAction(*this, 1, BehaviorManager::kEndKeyName, BehaviorManager::kEndKeyName);
    } else if (PlayOnceRequest) {
        PlayOnceRequest = 0;
        manager->ReplayCurrentAction(*this, 3, BehaviorManager::kStartKeyName, BehaviorManager::kEndKeyName);
    }
}

}  // namespace QZ2011
