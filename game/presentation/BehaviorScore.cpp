/*
 * Shows a score as three digit animations, one each for hundreds, tens and units. On an update
 * request, Update sets each digit action to a single frame.
 */
#include "game/presentation/BehaviorScore.h"

#include <algorithm>

#include "engine/core/AGLog.h"
#include "gameservices/bridge/FileSystem.h"

namespace QZ2011 {

using GameServices::MiniGame::BehaviorManager;

namespace {
// The value passed in place of a digit 0 to 9 for a place that shows nothing.
constexpr i32 kBlank = 10;
constexpr i32 kModePause = 1;
}  // namespace

BehaviorScore::BehaviorScore(GameServices::Entities::Entity* owner, const TString<char>& entityTemplate)
    : AnimatedBehavior(owner, kBehaviorName),
      BehaviorFilePath(
          GameServices::Bridge::FileSystem::GetFilePath(GameServices::Bridge::FILE_LEVEL_XML, kBehaviorFile)) {
    SetEntityTemplate(entityTemplate);
}

void BehaviorScore::Update(u32) {
    BehaviorManager* manager = BehaviorManager::Instance();
    manager->RegisterBehavior(*this);
    if (!UpdateRequest)
        return;
    // Trace: Value 7 splits into 0, 0, 7 and shows blank, blank, 7. Value 105 keeps its 0 ten
    // because the hundreds digit is not 0. A negative Value blanks all three places, and values
    // above kMaxShown show kMaxShown.
    i32 digits[3] = {kBlank, kBlank, kBlank};
    if (Value >= 0) {
        const i32 shown = std::min(Value, kMaxShown);
        digits[0] = shown / 100;
        digits[1] = shown % 100 / 10;
        digits[2] = shown % 10;
        if (digits[0] == 0) {
            digits[0] = kBlank;
            if (digits[1] == 0)
                digits[1] = kBlank;
        }
    }
    const TString<char>* names[3] = {&HundredAction, &TenAction, &UnitAction};
    for (int i = 0; i < 3; ++i) {
        GameServices::MiniGame::BehaviorAction* action = BehaviorManager::FindBehaviorAction(m_Actions, *names[i]);
        if (action)
            manager->StartAction(*this, *action, kModePause, digits[i], digits[i]);
        else
            AGReport("Can not find this BehaviorAction for this action %s", names[i]->c_str());
    }
    // Cleared even when an action was not found, so a failed place is not retried until a new
    // request.
    UpdateRequest = 0;
}

}  // namespace QZ2011
