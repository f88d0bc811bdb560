/*
 * Keeps a character's look as a pooled Appearance stored in the character's volatile data, and
 * mirrors its part names into the rendering system's avatar record. LoadAppearance and
 * ApplyAppearance both go through Apply, which fills or allocates the stored look in
 * SetAppearance, has the rendering system build the avatar, then activates and initializes the
 * character. The part getters and setters work on that stored look later, so each needs an
 * Appearance first. The setters also need the avatar record: each patches one part name in it and
 * clears its built flag. RemoveAppearance returns the look to its pool, and RemoveAppearances does
 * the same for a whole set and its component levels.
 */
#include "gameservices/game/CharacterManager.h"

#include <vector>

#include "engine/core/AGLog.h"
#include "engine/core/Crc32Hash.h"
#include "gameservices/entities/Character.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/AppearanceManager.h"
#include "gameservices/game/AvatarRendering.h"
#include "gameservices/game/PartPools.h"

namespace GameServices::KorvoGame {

namespace {

using Entities::TypeIds::AppearanceKey;

// The character's stored look, or null with a report when none was set; every part getter and
// setter below starts here.
Appearance* StoredAppearance(const Entities::Character& character) {
    Appearance* appearance = character.VolatileDatas.GetAppearance();
    if (!appearance)
        AGReport("No Appearance defined for this character");
    return appearance;
}

// The avatar record a part change goes to; null, reported, before the avatar has one.
Bridge::RenderableAvatarData* AvatarData(const Entities::Character& character) {
    Bridge::RenderableAvatarData* data = character.VolatileDatas.GetRenderableAvatarData();
    if (!data)
        AGReport("Need to initialize the KorvoCity Avatar First !!!");
    return data;
}

// Copies only the three fields a part carries, so any other state of the target object is left as
// it was; used for outfit and anatomy parts alike.
template <typename Part>
void CopyPart(const Part& from, Part& to) {
    to.Name = from.Name;
    to.Id = from.Id;
    to.Customizable = from.Customizable;
}

}  // namespace

namespace {
// Created by the first Instance call and deleted by Destroy; an Instance call after Destroy
// creates a new one.
CharacterManager* g_CharacterManager = nullptr;
}  // namespace

CharacterManager* CharacterManager::Instance() {
    if (!g_CharacterManager)
        g_CharacterManager = new CharacterManager();
    return g_CharacterManager;
}

void CharacterManager::Destroy() {
    delete g_CharacterManager;
    g_CharacterManager = nullptr;
}

namespace {

// A character that has a look already is reported; the new look is applied all the same.
void ReportExistingAppearance(const Entities::Character& character) {
    if (character.VolatileDatas.GetAppearance())
        AGReport("the Character already have an appearance !!!!");
}

}  // namespace

// The description is read into a local look, which is then copied into the character's pooled
// storage, so the local may go out of scope.
void CharacterManager::LoadAppearance(const TString<char>& name, Entities::Character& character) {
    ReportExistingAppearance(character);
    Appearance appearance;
    AppearanceManager::Instance()->LoadAvatarDescription(name, appearance);
    Apply(appearance, character);
}

void CharacterManager::ApplyAppearance(const Appearance& appearance, Entities::Character& character) {
    ReportExistingAppearance(character);
    Apply(appearance, character);
}

// When SetAppearance fails because the pool has none left, nothing is activated. Without a
// rendering system the character is still activated and initialized, but no avatar is built.
void CharacterManager::Apply(const Appearance& appearance, Entities::Character& character) {
    if (!SetAppearance(character, appearance))
        return;
    if (m_Rendering)
        m_Rendering->InitializeAvatar(character);
    character.Activate = true;
    character.Initialize();
}

// Reuses the character's stored look when it has one, otherwise takes one from the pool and files
// it under AppearanceKey; an empty pool returns false and leaves the character unchanged.
bool CharacterManager::SetAppearance(Entities::Character& character, const Appearance& source) {
    Appearance* stored = character.VolatileDatas.GetAppearance();
    if (!stored) {
        stored = PartPool<Appearance>().Alloc();
        if (!stored)
            return false;
        character.VolatileDatas.Set(AppearanceKey, stored);
    }

    // Part names are laid out anatomy first, then outfit: with four of each, outfit type 2
    // (footwear) lands at index 4 + 2 = 6.
    Bridge::RenderableAvatarData data;
    for (u32 t = 0; t < NB_OUTFIT_PART_TYPE; ++t) {
        data.m_PartNames[NB_ANATOMY_PART_TYPE + t] = source.OutfitParts[t].Name;
        CopyPart(source.OutfitParts[t], stored->OutfitParts[t]);
    }
    for (u32 t = 0; t < NB_ANATOMY_PART_TYPE; ++t) {
        data.m_PartNames[t] = source.AnatomyParts[t].Name;
        CopyPart(source.AnatomyParts[t], stored->AnatomyParts[t]);
    }
    stored->Assembly = source.Assembly;
    stored->Name = source.Name;
    // NameId is a CRC32 of the name and is recomputed on every apply, so it matches Name after
    // each call.
    stored->NameId = Crc32Hash(stored->Name.c_str());

    if (m_Rendering)
        m_Rendering->SetRenderableAvatarData(character, data);
    // Set to false after every change to the look, as the part setters below also do.
    character.Synchronize = false;
    return true;
}

// Copies the whole stored look into out; returns false, with a report, when the character has
// none.
bool CharacterManager::GetAppearance(const Entities::Character& character, Appearance& out) const {
    const Appearance* stored = StoredAppearance(character);
    if (!stored)
        return false;
    out = *stored;
    return true;
}

// Avatar cleanup runs first, while the stored look still exists. Part names are emptied before the
// look goes back to the pool. The key is removed even when no look was stored.
void CharacterManager::RemoveAppearance(Entities::Character& character) {
    if (m_Rendering)
        m_Rendering->CleanupAvatar(character);
    if (Appearance* stored = character.VolatileDatas.GetAppearance()) {
        for (OutfitPart& part : stored->OutfitParts)
            part.Name = TString<char>();
        for (AnatomyPart& part : stored->AnatomyParts)
            part.Name = TString<char>();
        PartPool<Appearance>().Free(stored);
    }
    character.VolatileDatas.Remove(AppearanceKey);
}

void CharacterManager::RemoveAppearances(Entities::Set& set) {
    // Walks a copy of the character list rather than the set's own vector.
    const std::vector<Entities::Character*> characters = set.m_Characters;
    for (Entities::Character* character : characters)
        RemoveAppearance(*character);
    // Characters of component levels (the match viewports' avatar faces among them) would
    // otherwise keep their pooled looks for good.
    for (Entities::ComponentLevel* level : set.m_ComponentLevels)
        RemoveAppearances(*level);
}

// The look is checked before the type range, so a character without a look is reported as such
// whatever type is asked for.
bool CharacterManager::GetOutfitPart(u32 outfitType, const Entities::Character& character, OutfitPart& out) const {
    const Appearance* stored = StoredAppearance(character);
    if (!stored)
        return false;
    if (outfitType >= NB_OUTFIT_PART_TYPE) {
        AGReport("Part type %u is out of range", outfitType);
        return false;
    }
    CopyPart(stored->OutfitParts[outfitType], out);
    return true;
}

// Checks run in this order: stored look, type in range, part customizable, avatar record. Any
// failure leaves both the look and the avatar record untouched.
void CharacterManager::SetOutfitPart(const OutfitPart& part, Entities::Character& character, u32 outfitType) {
    Appearance* stored = StoredAppearance(character);
    if (!stored)
        return;
    if (outfitType >= NB_OUTFIT_PART_TYPE) {
        AGReport("Part type %u is out of range", outfitType);
        return;
    }
    if (!stored->OutfitParts[outfitType].Customizable) {
        AGReport("this OutfitPartType is not customizable");
        return;
    }
    Bridge::RenderableAvatarData* data = AvatarData(character);
    if (!data)
        return;
    CopyPart(part, stored->OutfitParts[outfitType]);
    data->m_PartNames[NB_ANATOMY_PART_TYPE + outfitType] = part.Name;
    // Reset to 0 after the name changes, so the avatar record is no longer marked as built.
    data->m_Built = 0;
    character.Synchronize = false;
}

// Only the hairstyle is exposed: this always reads anatomy part ANATOMY_HAIRSTYLE (index 3).
bool CharacterManager::GetAnatomyPart(const Entities::Character& character, AnatomyPart& out) const {
    const Appearance* stored = StoredAppearance(character);
    if (!stored)
        return false;
    CopyPart(stored->AnatomyParts[ANATOMY_HAIRSTYLE], out);
    return true;
}

// Works like SetOutfitPart but is fixed to the hairstyle. Its avatar index is 3 with no offset,
// because anatomy parts come first.
void CharacterManager::SetAnatomyPart(const AnatomyPart& part, Entities::Character& character) {
    Appearance* stored = StoredAppearance(character);
    if (!stored)
        return;
    if (!stored->AnatomyParts[ANATOMY_HAIRSTYLE].Customizable) {
        AGReport("this AnatomyPartType is not customizable");
        return;
    }
    Bridge::RenderableAvatarData* data = AvatarData(character);
    if (!data)
        return;
    CopyPart(part, stored->AnatomyParts[ANATOMY_HAIRSTYLE]);
    data->m_PartNames[ANATOMY_HAIRSTYLE] = part.Name;
    data->m_Built = 0;
    character.Synchronize = false;
}

}  // namespace GameServices::KorvoGame
