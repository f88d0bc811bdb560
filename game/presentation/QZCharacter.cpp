/*
 * A character entity whose one behavior is pointed at an entry of QZBehaviorCharacter::kTemplates.
 * Initialize picks the first male or first female set from the character's appearance. The
 * SetCharacter methods switch to one of four sets and record the choice in four flags, exactly one
 * of which is 1.
 */
#include "game/presentation/QZCharacter.h"

#include "engine/core/AGLog.h"
#include "gameservices/game/CharacterManager.h"

namespace QZ2011 {

QZCharacter::QZCharacter() {
    Behaviors.Add(&m_Behavior);
}

bool QZCharacter::IsA(const u32& typeId) const {
    // Unlike the props, a character does not answer to the generic Prop type id.
    return typeId == kTypeId;
}

void QZCharacter::UseSet(const char* entityTemplate) {
    // An empty behavior file path is passed, and the behavior is reset after the retarget so it
    // starts from the new template.
    m_Behavior.Retarget(entityTemplate, "");
    m_Behavior.Reset();
}

void QZCharacter::Initialize() {
    GameServices::KorvoGame::CharacterManager::Instance();
    // Without an appearance the fault is reported and no set is chosen, but ticking still starts.
    if (const GameServices::KorvoGame::Appearance* appearance = VolatileDatas.GetAppearance())
        UseSet(QZBehaviorCharacter::kTemplates[appearance->Assembly.Gender ==
                                                       GameServices::KorvoGame::CharacterAssembly::kMale
                                                   ? QZBehaviorCharacter::kMale1
                                                   : QZBehaviorCharacter::kFemale1]);
    else
        AGReport("No Appearance defined for this character");
    StartTicking();
}

// Only the SetCharacter methods call this, so the set chosen by Initialize leaves the four flags
// as they were.
void QZCharacter::SelectSet(u8 male1, u8 male2, u8 female1, u8 female2) {
    IsMale1 = male1;
    IsMale2 = male2;
    IsFemale1 = female1;
    IsFemale2 = female2;
}

void QZCharacter::SetCharacterMale1() {
    UseSet(QZBehaviorCharacter::kTemplates[QZBehaviorCharacter::kMale1]);
    SelectSet(1, 0, 0, 0);
}

void QZCharacter::SetCharacterMale2() {
    UseSet(QZBehaviorCharacter::kTemplates[QZBehaviorCharacter::kMale2]);
    SelectSet(0, 1, 0, 0);
}

void QZCharacter::SetCharacterFemale1() {
    UseSet(QZBehaviorCharacter::kTemplates[QZBehaviorCharacter::kFemale1]);
    SelectSet(0, 0, 1, 0);
}

void QZCharacter::SetCharacterFemale2() {
    UseSet(QZBehaviorCharacter::kTemplates[QZBehaviorCharacter::kFemale2]);
    SelectSet(0, 0, 0, 1);
}

}  // namespace QZ2011
