/*
 * Keeps the models that make up an avatar, one per part slot, together with the skins that animate
 * them. SetPart swaps the model in a slot and records the models to add, remove and release in
 * three lists. Each skin is bound to the parts whose model types it drives, and no two skins may
 * drive the same type. Show, Hide and ApplyTransform act on every part at once.
 */
#include "gameservices/bridge/systems/Avatar.h"

#include <algorithm>

#include "engine/core/AGLog.h"
#include "engine/core/AGResourceManager.h"
#include "engine/graphics/AGModel.h"
#include "gameservices/bridge/systems/RenderingSystem.h"
#include "gameservices/bridge/systems/RenderingSystemSlots.h"

namespace GameServices::Bridge {

namespace {

bool IsPart(i32 modelType) {
    // Valid types run from 0 to kNbAvatarParts minus one; SetPart ignores any other type.
    return modelType >= 0 && modelType < i32(kNbAvatarParts);
}

}  // namespace

bool AvatarSkin::Drives(i32 modelType) const {
    return std::find(m_ModelTypes.begin(), m_ModelTypes.end(), modelType) != m_ModelTypes.end();
}

bool AvatarSkin::SharesModels(const AvatarSkin& other) const {
    // True if the other skin drives any of this skin's model types. For example, {0,2} and {2,5}
    // share type 2.
    return std::any_of(m_ModelTypes.begin(), m_ModelTypes.end(), [&](i32 type) { return other.Drives(type); });
}

Avatar::Avatar() {
    m_Skins.reserve(2);
    m_World = platform::gfx::MatrixIdentity();
}

void Avatar::Clear() {
    m_ModelsToAdd.clear();
    m_ModelsToRemove.clear();
    m_ModelsToRelease.clear();
    m_Skins.clear();
    std::fill(std::begin(m_Parts), std::end(m_Parts), nullptr);
    m_World = platform::gfx::MatrixIdentity();
    m_Visible = 0;
    m_LayerInStep = 1;
    m_Layer = nullptr;
}

void Avatar::SetPart(i32 modelType, const TString<char>& modelName) {
    if (!IsPart(modelType))
        return;
    AGModel*& part = m_Parts[modelType];
    // The old model is queued for both removal and release rather than freed here.
    if (part) {
        m_ModelsToRemove.push_back(part);
        m_ModelsToRelease.push_back(part);
        part = nullptr;
    }
    // Every SetPart with a valid type zeroes m_LayerInStep, even one that only empties the slot.
    m_LayerInStep = 0;
    AGResourceManager* resources = AGResourceManager::Get();
    AGBaseProvider* provider = resources ? resources->GetProvider(TypeKey::Model) : nullptr;
    // An empty name or a missing provider leaves the slot empty, so SetPart with an empty name
    // just removes the part.
    if (modelName.IsEmpty() || !provider)
        return;
    part = RenderingSystem::KeepAs<AGModel>(TypeKey::Model,
                                            CreateResourceInstance(provider, Crc32Hash(modelName.c_str()), 0, false));
    if (!part)
        return;
    // A new part takes the avatar's current visibility, then the skeleton of the first skin that
    // drives its type, or no skin at all.
    SetActive(part, m_Visible != 0);
    m_ModelsToAdd.push_back(part);
    part->SetSkin(nullptr);
    for (const AvatarSkin& skin : m_Skins) {
        if (skin.Drives(modelType)) {
            part->SetSkin(skin.m_Skeleton);
            break;
        }
    }
}

bool Avatar::AddSkin(const AvatarSkin& skin) {
    for (const AvatarSkin& other : m_Skins) {
        // A skin that drives any type another skin already drives is refused with a report, so
        // each part has at most one skin.
        if (other.SharesModels(skin)) {
            AGReport("you have two skin that influence the same Model");
            return false;
        }
    }
    // Parts already in place get the new skeleton at once; parts set later get it in SetPart.
    for (i32 type = 0; type < i32(kNbAvatarParts); ++type)
        if (m_Parts[type] && skin.Drives(type))
            m_Parts[type]->SetSkin(skin.m_Skeleton);
    m_Skins.push_back(skin);
    return true;
}

bool Avatar::HasSkin(const AGSkin* skeleton) const {
    // Matches skins by skeleton pointer only.
    return std::any_of(m_Skins.begin(), m_Skins.end(), [&](const AvatarSkin& s) { return s.m_Skeleton == skeleton; });
}

void Avatar::Hide() {
    for (AGModel* part : m_Parts)
        SetActive(part, false);
    m_Visible = 0;
}

void Avatar::Show() {
    for (AGModel* part : m_Parts)
        SetActive(part, true);
    m_Visible = 1;
}

void Avatar::ApplyTransform() {
    for (AGModel* part : m_Parts)
        if (part)
            part->SetLocal(m_World);
}

}  // namespace GameServices::Bridge
