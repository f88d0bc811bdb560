/*
 * Animates a contestant: each update registers the behaviour and serves one request. The order is
 * a start in the idle loop on the first update, then walk, win and lose gestures, think and clap
 * gestures, the pose, the end of a walk, wait, buzz, walk timing and finally idle. Gestures that
 * return to idle do so through ActionEndDelegate, listening to one action's end at a time, which
 * is tracked in PendingEndAction. Every play first drops that listener, so a later action cancels
 * the pending return to idle.
 */
#include "game/presentation/QZBehaviorCharacter.h"

#include <iterator>
#include <utility>

#include "gameservices/bridge/FileSystem.h"

namespace QZ2011 {

using GameServices::MiniGame::BehaviorManager;

namespace {
constexpr const char* kIdle = QZBehaviorCharacter::kActions[QZBehaviorCharacter::kActionIdle];
constexpr const char* kWalk = QZBehaviorCharacter::kActions[QZBehaviorCharacter::kActionWalk];
constexpr const char* kWaitForBuzz = QZBehaviorCharacter::kActions[QZBehaviorCharacter::kActionWaitForBuzz];
constexpr const char* kBuzzLeft = QZBehaviorCharacter::kActions[QZBehaviorCharacter::kActionBuzzLeft];
constexpr const char* kBuzzRight = QZBehaviorCharacter::kActions[QZBehaviorCharacter::kActionBuzzRight];
// Selects PlayAction, the action's own play, instead of a keyed play in a numbered mode.
constexpr i32 kOwnMode = -1;
constexpr i32 kModeOnce = 3;
constexpr i32 kModeLoop = 4;
}  // namespace

QZBehaviorCharacter::QZBehaviorCharacter(GameServices::Entities::Entity* owner, const TString<char>& entityTemplate)
    : AnimatedBehavior(owner, kBehaviorName),
      BehaviorFilePath(
          GameServices::Bridge::FileSystem::GetFilePath(GameServices::Bridge::FILE_LEVEL_XML, kBehaviorFile)) {
    SetEntityTemplate(entityTemplate);
    BehaviorManager* manager = BehaviorManager::Instance();
    manager->InitializeBehavior(*this, BehaviorFilePath);
    // Binding lets the behaviour file's parameter replace the 2000 ms walk duration.
    manager->BindParameter(*this, kWalkParameter, &WalkDuration);
}

// Trace: 8021 gives decade "80", rest 21, level 2 and slot 1, so "Pose80HardF1". 8123 fails
// because its rest of 123 is at least 40, and 7035 fails because its slot is 5. Negative codes
// fall to the default.
TString<char> QZBehaviorCharacter::PoseName(i32 poseId) {
    const char* decade = nullptr;
    switch (poseId / 1000) {
    case 2:
        decade = "00";
        break;
    case 7:
        decade = "70";
        break;
    case 8:
        decade = "80";
        break;
    case 9:
        decade = "90";
        break;
    default:
        return TString<char>();
    }
    const i32 rest = poseId % 1000;
    const i32 level = rest / 10;
    const i32 slot = rest % 10;
    // A rest below 40 keeps the level within the four entries of kPoseLevels.
    if (rest >= 40 || slot >= 4)
        return TString<char>();
    TString<char> name(kPosePrefix);
    name += decade;
    name += kPoseLevels[level];
    name += kPoseSlots[slot];
    return name;
}

void QZBehaviorCharacter::StopListeningForEnd() {
    if (PendingEndAction.IsEmpty())
        return;
    BehaviorManager::Instance()->UnlistenActionKey(*this, PendingEndAction, BehaviorManager::kEndKeyName,
                                                   &ActionEndDelegate);
    PendingEndAction = "";
}

// Any earlier listener is dropped first, so at most one end listener is registered.
void QZBehaviorCharacter::ListenForEnd(const TString<char>& action) {
    StopListeningForEnd();
    PendingEndAction = action;
    BehaviorManager::Instance()->ListenActionEnd(*this, action, &ActionEndDelegate);
}

void QZBehaviorCharacter::PlayCharacterActionDirect(const TString<char>& next, i32 mode, bool returnToIdle) {
    StopListeningForEnd();
    BehaviorManager* manager = BehaviorManager::Instance();
    if (mode == kOwnMode)
        manager->PlayAction(*this, next);
    else
        manager->PlayActionBetweenKeys(*this, next, mode, "", "");
    CurrentAction = next;
    if (returnToIdle)
        ListenForEnd(next);
}

void QZBehaviorCharacter::PlayCharacterAction(const TString<char>& current, const TString<char>& next, i32 mode,
                                              bool returnToIdle) {
    // Towards "Walk" and out of the wait and buzz actions, no transition is used.
    if (next == kWalk || current == kWaitForBuzz || current == kBuzzLeft || current == kBuzzRight) {
        PlayCharacterActionDirect(next, mode, returnToIdle);
        return;
    }
    StopListeningForEnd();
    BehaviorManager::Instance()->PlayTransition(*this, current, next, mode, "", "");
    CurrentAction = next;
    if (returnToIdle)
        ListenForEnd(next);
}

// Reached through ActionEndDelegate at a gesture's end. It moves to the idle loop without a new
// listener.
void QZBehaviorCharacter::ReturnToIdle() {
    PlayCharacterAction(CurrentAction, kIdle, kModeLoop, false);
}

// Only the first set flag is served. Any others stay set and are served on later updates in list
// order.
bool QZBehaviorCharacter::ServeGesture(const std::pair<u8*, const char*>* gestures, size_t count, i32 mode,
                                       bool returnToIdle) {
    for (size_t i = 0; i < count; ++i) {
        if (!*gestures[i].first)
            continue;
        *gestures[i].first = 0;
        // The copy keeps the starting action fixed while the call rewrites CurrentAction.
        const TString<char> current = CurrentAction;
        PlayCharacterAction(current, gestures[i].second, mode, returnToIdle);
        return true;
    }
    return false;
}

void QZBehaviorCharacter::Update(u32 milliseconds) {
    BehaviorManager* manager = BehaviorManager::Instance();
    manager->RegisterBehavior(*this);
    // The first update after construction or Reset starts the idle action directly.
    if (TotalTime == 0) {
        StopListeningForEnd();
        manager->PlayAction(*this, kIdle);
        CurrentAction = kIdle;
    }
    TotalTime += i32(milliseconds);
    // A walk request restarts the walk timing and ends this update.
    if (WalkRequest) {
        WalkElapsed = 0;
        StopListeningForEnd();
        manager->PlayAction(*this, kWalk);
        CurrentAction = kWalk;
        WalkRequest = 0;
        IsWalking = 1;
        return;
    }
    const std::pair<u8*, const char*> results[] = {
        {&WinSmallRequest, kActions[kActionWinSmall]},   {&WinSmallFamilyRequest, kActions[kActionWinSmallFamily]},
        {&WinMedRequest, kActions[kActionWinMed]},       {&WinMedFamilyRequest, kActions[kActionWinMedFamily]},
        {&WinBigRequest, kActions[kActionWinBig]},       {&WinBigFamilyRequest, kActions[kActionWinBigFamily]},
        {&LoseSmallRequest, kActions[kActionLoseSmall]}, {&LoseSmallFamilyRequest, kActions[kActionLoseSmallFamily]},
        {&LoseBigRequest, kActions[kActionLoseBig]},     {&LoseBigFamilyRequest, kActions[kActionLoseBigFamily]}};
    // Win and lose gestures play once and return to idle at their end.
    if (ServeGesture(results, std::size(results), kModeOnce, true))
        return;
    const std::pair<u8*, const char*> others[] = {{&ThinkRequest, kActions[kActionThink]},
                                                  {&ThinkFamilyRequest, kActions[kActionThinkFamily]},
                                                  {&ClapRequest, kActions[kActionClap]},
                                                  {&ClapFamilyRequest, kActions[kActionClapFamily]}};
    // Think and clap gestures play in their own mode and do not return to idle.
    if (ServeGesture(others, std::size(others), kOwnMode, false))
        return;
    if (PoseRequest) {
        const TString<char> pose = PoseName(PoseId);
        if (!pose.IsEmpty())
            PlayCharacterActionDirect(pose, kOwnMode, false);
        // Cleared even when the code gives no pose.
        PoseRequest = 0;
        return;
    }
    // Only a running walk ends: a duration of 0 or less from the behaviour file must not
    // replay the wait at every update and starve the requests below.
    if (IsWalking && WalkElapsed >= WalkDuration) {
        IsWalking = 0;
        WalkElapsed = 0;
        // Goes from the walk to the wait through the behaviour file's transition.
        PlayCharacterAction(kWalk, kWaitForBuzz, kModeLoop, false);
        return;
    }
    // Wait and buzz requests are served even during a walk, ahead of the walk timing.
    if (WaitForBuzzRequest) {
        WaitForBuzzRequest = 0;
        const TString<char> current = CurrentAction;
        PlayCharacterAction(current, kWaitForBuzz, kOwnMode, false);
        return;
    }
    if (BuzzRequest) {
        BuzzRequest = 0;
        const TString<char> current = CurrentAction;
        PlayCharacterAction(current, BuzzFromLeft ? kBuzzLeft : kBuzzRight, kOwnMode, false);
        return;
    }
    if (IsWalking) {
        // Time counts only on walking updates that served nothing above. Because the check runs
        // before the addition, a walk ends on the update after the elapsed time reaches the
        // duration.
        WalkElapsed += i32(milliseconds);
        return;
    }
    // An idle request waits while a walk is running and stays set until the walk ends.
    if (IdleRequest) {
        IdleRequest = 0;
        const TString<char> current = CurrentAction;
        PlayCharacterAction(current, kIdle, kOwnMode, false);
    }
}

// Requests and IsWalking are kept, so a walk under way still ends after WalkDuration counted from
// 0.
void QZBehaviorCharacter::Reset() {
    StopListeningForEnd();
    WalkElapsed = 0;
    TotalTime = 0;
    CurrentAction = kIdle;
}

}  // namespace QZ2011
