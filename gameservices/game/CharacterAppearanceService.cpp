/*
 * Applies a named outfit file to a character: the appearance manager loads it into an Appearance,
 * and the character manager sets it on the character.
 */
#include "gameservices/game/CharacterAppearanceService.h"

#include "gameservices/game/AppearanceManager.h"
#include "gameservices/game/CharacterManager.h"

namespace GameServices::KorvoGame {

CharacterAppearanceService* CharacterAppearanceService::Instance() {
    // A function-local static, built on the first call and never deleted.
    static CharacterAppearanceService instance;
    return &instance;
}

void CharacterAppearanceService::ApplyOutfit(Entities::Character& character, const TString<char>& outfit) {
    Appearance appearance;
    AppearanceManager::Instance()->LoadAvatarDescription(outfit, appearance);
    CharacterManager::Instance()->SetAppearance(character, appearance);
}

}  // namespace GameServices::KorvoGame
