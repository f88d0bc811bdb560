/*
 * Plays the stage animation: a one-off play set by PlayAnimation takes priority over everything
 * else. Otherwise, a requested key is paused on whenever it differs from the current one. When no
 * key is requested, the current key keeps looping.
 */
#include "game/presentation/BehaviorStage.h"

#include "gameservices/bridge/FileSystem.h"

namespace QZ2011 {

using GameServices::MiniGame::BehaviorManager;

namespace {
constexpr i32 kStageModePause = 1;
constexpr i32 kStageModeLoop = 4;
}  // namespace

BehaviorStage::BehaviorStage(GameServices::Entities::Entity* owner)
    : AnimatedBehavior(owner, kBehaviorName),
      BehaviorFilePath(GameServices::Bridge::FileSystem::GetFilePath(GameServices::Bridge::FILE_LEVEL_XML,
                                                                     BehaviorStage::kBehaviorFile)) {
    SetEntityTemplate(kDefaultTemplate);
}

void BehaviorStage::Update(u32) {
    BehaviorManager* manager = BehaviorManager::Instance();
    manager->RegisterBehavior(*this);
    // The play request wins this update and leaves the key state untouched.
    if (PlayRequest) {
        manager->ReplayCurrentAction(*this, PlayMode, PlayStartKey, PlayEndKey);
        PlayRequest = 0;
        return;
    }
    if (!RequestedKey.IsEmpty()) {
        if (RequestedKey != CurrentKey) {
            manager->ReplayCurrentAction(*this, kStageModePause, RequestedKey, BehaviorManager::kEndKeyName);
            CurrentKey = RequestedKey;
        }
    } else if (!CurrentKey.IsEmpty()) {
        // After the loop starts, RequestedKey is set back to the current key, so the next update
        // sees no change and does not restart it.
        manager->PlayActionBetweenKeys(*this, IflAction, kStageModeLoop, CurrentKey, CurrentKey);
        RequestedKey = CurrentKey;
    }
}

// A null stage is ignored and a null key becomes empty. The play runs to the end key in the given
// mode on the stage's next update.
void BehaviorStage::PlayAnimation(const char* startKey, BehaviorStage* stage, i32 mode) {
    if (!stage)
        return;
    stage->PlayRequest = 1;
    stage->PlayStartKey = startKey ? startKey : "";
    stage->PlayEndKey = BehaviorManager::kEndKeyName;
    stage->PlayMode = mode;
}

void BehaviorStage::SetRequestedKey(const char* key) {
    RequestedKey = key ? key : "";
    // A new key cancels a play that has not been served yet.
    PlayRequest = 0;
}

}  // namespace QZ2011
