/*
 * Looks up a game mode by exact name in a list supplied by the caller, skipping null entries.
 */
#include "gameservices/minigame/MiniGameManager.h"

#include "engine/core/AGLog.h"
#include "gameservices/minigame/BaseMiniGame.h"

namespace GameServices::MiniGame {

BaseMiniGame* MiniGameManager::FindMinigame(const TString<char>& name, const std::vector<BaseMiniGame*>& modes) {
    for (BaseMiniGame* mode : modes)
        if (mode && mode->GetName() == name)
            return mode;
    // Reached only when no non-null entry has the name, so callers must handle the null result.
    AGReport("The minigame not found. call MiniGameManager::FindMinigame(...)%s", name.c_str());
    return nullptr;
}

}  // namespace GameServices::MiniGame
