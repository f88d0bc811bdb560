/*
 * A set keeps the members of a loaded level in per-kind lists. Clear gives each pooled member back
 * to the pool that owns it, deletes what was not pooled, and empties every list; RemoveAll only
 * forgets the pointers. Name lookups and the active camera are linear scans. ComponentLevel is a
 * set that also answers to its own type id.
 */
#include "gameservices/entities/Set.h"

#include <algorithm>

#include "gameservices/entities/AudioAsset.h"
#include "gameservices/entities/Camera.h"
#include "gameservices/entities/Character.h"
#include "gameservices/entities/GameAudioAssetFactory.h"
#include "gameservices/entities/GameEntityFactory.h"
#include "gameservices/entities/GameVideoAssetFactory.h"
#include "gameservices/entities/Light.h"
#include "gameservices/entities/Prop.h"
#include "gameservices/entities/SetElement.h"
#include "gameservices/entities/TypeIds.h"
#include "gameservices/entities/VideoAsset.h"

namespace GameServices::Entities {

namespace {

template <typename T>
T* FindByName(const std::vector<T*>& list, const TString<char>& name) {
    // Null entries are skipped, and the first name match wins.
    for (T* member : list)
        if (member && member->Name == name)
            return member;
    return nullptr;
}

// Hands each member back to the pool that created it (its kind's default pool first).
template <typename T>
void ReleaseAll(std::vector<T*>& list, IEntityFactory* defaultPool, bool clearComponents) {
    const GameEntityFactory* factories = GameEntityFactory::Instance();
    for (T* member : list) {
        if (!member)
            continue;
        if (clearComponents)
            member->ClearComponents();
        // A member that no pool owns is neither released nor deleted; it is only dropped when the
        // list is cleared.
        if (IEntityFactory* owner = factories->FindOwner(member, defaultPool))
            owner->Release(member);
    }
    list.clear();
}

template <typename T>
void RemoveFirst(std::vector<T*>& list, T* member) {
    auto it = std::find(list.begin(), list.end(), member);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

bool Set::IsA(const u32& typeId) const {
    return typeId == TypeIds::Set;
}

void Set::Reset() {
    // The set is marked for synchronizing before its members go.
    Synchronize = true;
    Clear();
}

void Set::Clear() {
    GameEntityFactory* factories = GameEntityFactory::Instance();

    // Cameras go back to their pool only through m_MemberCameras; m_Cameras and m_OtherEntities
    // are only emptied.
    ReleaseAll(m_MemberCameras, factories->GetCameraFactory(), true);
    m_OtherEntities.clear();
    m_Cameras.clear();
    ReleaseAll(m_Lights, factories->GetLightFactory(), true);
    ReleaseAll(m_Props, factories->GetPropFactory(), true);
    // A character keeps its components; the loader replaces its application data.
    ReleaseAll(m_Characters, factories->GetCharacterFactory(), false);

    // Floors are made by the loader, not taken from a pool: such an element is deleted
    // here unless it is an extension-made entity, which the extension list deletes below.
    for (SetElement* element : m_SetElements) {
        if (!element)
            continue;
        element->ClearComponents();
        // A pooled element is released. An unpooled one listed in m_ExtensionEntities is left for
        // the deletion loop below, so it is not deleted twice.
        if (IEntityFactory* owner = factories->FindOwner(element, factories->GetSetElementFactory()))
            owner->Release(element);
        else if (std::find(m_ExtensionEntities.begin(), m_ExtensionEntities.end(), static_cast<Entity*>(element)) ==
                 m_ExtensionEntities.end())
            delete element;
    }
    m_SetElements.clear();

    const GameAudioAssetFactory* audio = GameAudioAssetFactory::Instance();
    // The owning pool is looked up across the audio pools; an asset no pool owns is only dropped.
    for (AudioAsset* asset : m_AudioAssets)
        if (IAudioAssetFactory* owner = audio->FindOwner(asset))
            owner->Release(asset);
    m_AudioAssets.clear();
    // Video assets go back to the default pool only if it exists; otherwise they are only dropped.
    if (auto* video = GameVideoAssetFactory::Instance()->GetDefaultFactory())
        for (VideoAsset* asset : m_VideoAssets)
            video->Release(asset);
    m_VideoAssets.clear();

    // Widgets are only forgotten, never released or deleted here.
    m_Widgets.clear();
    for (Entity* entity : m_ExtensionEntities)
        delete entity;
    m_ExtensionEntities.clear();

    // A component level's members come from the same pools; they go back before the
    // level is deleted, or every reload would drain the pools.
    for (ComponentLevel* level : m_ComponentLevels) {
        if (!level)
            continue;
        level->Clear();
        delete level;
    }
    m_ComponentLevels.clear();
}

// This releases and deletes nothing, so the caller takes over every member; a later Clear finds
// empty lists and gives nothing back.
void Set::RemoveAll() {
    m_SetElements.clear();
    m_Lights.clear();
    m_Cameras.clear();
    m_Props.clear();
    m_Characters.clear();
    m_Widgets.clear();
    m_ComponentLevels.clear();
    m_AudioAssets.clear();
    m_VideoAssets.clear();
    m_ExtensionEntities.clear();
    m_OtherEntities.clear();
    m_MemberCameras.clear();
}

SetElement* Set::FindSetElement(const TString<char>& name) const {
    return FindByName(m_SetElements, name);
}

Prop* Set::FindProp(const TString<char>& name) const {
    return FindByName(m_Props, name);
}

Character* Set::FindCharacter(const TString<char>& name) const {
    return FindByName(m_Characters, name);
}

Camera* Set::FindCamera(const TString<char>& name) const {
    return FindByName(m_Cameras, name);
}

ComponentLevel* Set::FindComponentLevel(const TString<char>& name) const {
    return FindByName(m_ComponentLevels, name);
}

AudioAsset* Set::FindAudioAsset(const TString<char>& name) const {
    return FindByName(m_AudioAssets, name);
}

VideoAsset* Set::FindVideoAsset(const TString<char>& name) const {
    return FindByName(m_VideoAssets, name);
}

Camera* Set::GetActiveCamera() const {
    // Only m_Cameras is searched. The first camera with Activate set wins, and the result is null
    // when none is set.
    for (Camera* camera : m_Cameras)
        if (camera && camera->Activate)
            return camera;
    return nullptr;
}

void Set::RemoveAudioAsset(AudioAsset* asset) {
    // Only the first occurrence is removed, and the asset is not given back to its pool.
    RemoveFirst(m_AudioAssets, asset);
}

void Set::RemoveVideoAsset(VideoAsset* asset) {
    RemoveFirst(m_VideoAssets, asset);
}

bool ComponentLevel::IsA(const u32& typeId) const {
    // Answering to TypeIds::Set as well lets a component level be treated as a set.
    return typeId == TypeIds::Set || typeId == TypeIds::ComponentLevel;
}

}  // namespace GameServices::Entities
