/*
 * Holds a model's materials by name id in three parallel arrays: the ids, the material taken for
 * each id, and a flag that marks private copies. Take fills all three from a list of ids. Replace
 * swaps a single entry. GiveBack and ReleaseAll return each material through its provider the same
 * way it was taken. SetController hands a controller to every texture slot of every held material.
 */
#include "engine/graphics/AGModelMaterials.h"

#include "engine/graphics/AGMaterial.h"
#include "engine/graphics/AGResourceHolds.h"
#include "engine/graphics/AGTextureSlot.h"

void AGModelMaterials::Take(const u32* ids, u32 count, bool shared, u32 a, bool inPlace) {
    // Any materials held from before go back first, so a second Take never leaks earlier holds.
    ReleaseAll();
    // A resize that fails part way leaves the arrays with different sizes, so they are all emptied
    // again to keep their counts equal.
    if (count == 0 || !m_materials.Resize(count) || !m_ids.Resize(count) || !m_instances.Resize(count)) {
        ReleaseAll();
        return;
    }
    for (u32 i = 0; i < count; ++i) {
        m_ids[i] = ids[i];
        m_materials[i] = AGTakeResource<AGMaterial>(TypeKey::Material, ids[i], shared, a, inPlace);
        // A material that is not a base was taken as a private copy, which GiveBack must return
        // through ReleaseInstance.
        m_instances[i] = m_materials[i] && !m_materials[i]->IsBase();
    }
}

void AGModelMaterials::TakeCopiesOf(const AGModelMaterials& other) {
    if (this == &other)
        return;
    AGOwnedBuffer<u32> ids(other.m_ids);
    // With shared false, every material becomes a private copy of the same names as the other
    // holder's.
    Take(ids.Data(), ids.Count(), false);
}

void AGModelMaterials::GiveBack(u32 index) {
    // Taken by reference so that clearing it below also clears the array slot.
    AGMaterial*& material = m_materials[index];
    if (!material)
        return;
    if (AGBaseProvider* provider = AGProviderOf(TypeKey::Material)) {
        // How it was taken decides, so a holder never asks a material it may outlive.
        if (m_instances[index])
            provider->ReleaseInstance(material);
        else
            provider->Release(material);
    }
    // The slot is cleared even when there is no provider, so Find, SetController and a later
    // ReleaseAll skip it.
    material = nullptr;
}

void AGModelMaterials::ReleaseAll() {
    for (u32 i = 0; i < m_materials.Count(); ++i)
        GiveBack(i);
    m_materials.Release();
    m_ids.Release();
    m_instances.Release();
}

AGMaterial* AGModelMaterials::Find(u32 id) const {
    // Entries whose take gave null are skipped, and the first matching entry that holds a material
    // wins.
    for (u32 i = 0; i < m_ids.Count(); ++i)
        if (m_ids[i] == id && m_materials[i])
            return m_materials[i];
    return nullptr;
}

// Only the first entry with oldId is swapped; false when no entry has it.
bool AGModelMaterials::Replace(u32 oldId, u32 newId) {
    for (u32 i = 0; i < m_ids.Count(); ++i) {
        if (m_ids[i] != oldId)
            continue;
        GiveBack(i);
        m_ids[i] = newId;
        // The replacement is always taken shared, so its flag below is 0 and GiveBack will use
        // Release for it.
        m_materials[i] = AGTakeResource<AGMaterial>(TypeKey::Material, newId, true);
        m_instances[i] = 0;
        return true;
    }
    return false;
}

void AGModelMaterials::SetController(AGController* controller) {
    for (AGMaterial* material : m_materials) {
        if (!material)
            continue;
        for (u32 s = 0; s < material->SlotCount(); ++s)
            if (AGTextureSlot* slot = material->GetSlot(s))
                slot->SetController(controller);
    }
}
