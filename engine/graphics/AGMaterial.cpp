/*
 * Loads and holds a material's colours, specular power, alpha track and texture slots. Load reads
 * every field into locals first and commits the colours and slots only when the whole buffer read
 * succeeded. Slots are taken by name id through the resource holds and given back by
 * ReleaseTextureSlots, which Load and SetSingleSlot call before taking new ones. m_flipBook
 * records whether any held slot is a flip book. BindTextures, UpdateControllers,
 * GetLargestTextureSize and GetAlphaFrame then work only on the held slots.
 */
#include "engine/graphics/AGMaterial.h"

#include "engine/core/AGLog.h"
#include "engine/core/AGMemBuffer.h"
#include "engine/graphics/AGResourceHolds.h"
#include "engine/graphics/AGTextureSlot.h"
#include "engine/graphics/PCTexture.h"
#include "platform/gfx/GfxTypes.h"

AGMaterial::AGMaterial(const AGMaterial& other)
    : AGResource(other),
      m_alphaTrack(other.m_alphaTrack),
      m_ambient(other.m_ambient),
      m_diffuse(other.m_diffuse),
      m_specular(other.m_specular),
      m_power(other.m_power) {
    // The copy takes the slots again by the source's ids, with a = 0, neither in place nor shared;
    // the destructor gives these holds back.
    TakeSlots(other.m_slotIds.Data(), other.m_slotIds.Count(), 0, false, false);
}

AGMaterial::~AGMaterial() {
    // Not virtual here: the device side is already gone.
    AGMaterial::ReleaseTextureSlots();
}

void AGMaterial::SetSingleSlot(AGTextureSlot* slot) {
    ReleaseTextureSlots();
    // On a null slot or a failed resize both arrays are emptied and the slot is handed back, so
    // the material ends with no slots and m_flipBook stays 0 from the release.
    if (!slot || !m_slots.Resize(1) || !m_slotIds.Resize(1)) {
        m_slots.Release();
        m_slotIds.Release();
        AGGiveBackResource(TypeKey::TextureSlot, slot);
        return;
    }
    m_slots[0] = slot;
    m_slotIds[0] = 0;
    m_flipBook = slot->IsFlipBook() ? 1 : 0;
}

void AGMaterial::TakeSlots(const u32* ids, u32 count, u32 a, bool inPlace, bool shared) {
    AGTakeAll(TypeKey::TextureSlot, ids, count, shared, a, inPlace, m_slotIds, m_slots);
    // m_flipBook is only ever set here, never cleared, so it stays accurate only because loaders
    // release first.
    for (const AGTextureSlot* slot : m_slots)
        if (slot && slot->IsFlipBook())
            m_flipBook = 1;
}

void AGMaterial::Load(AGMemBuffer* buffer, u32 a, bool inPlace, bool shared) {
    ReleaseTextureSlots();
    m_alphaTrack.Clear();
    if (buffer) {
        AGMemBuffer& b = *buffer;
        b.Skip(12);
        const u32 diffuse = b.ReadU32();
        const u32 ambient = b.ReadU32();
        const u32 specular = b.ReadU32();
        const f32 power = b.ReadF32();
        // The alpha track is read only when the fixed fields were read without failure.
        if (!b.Failed())
            m_alphaTrack.Read(b, inPlace);
        AGOwnedBuffer<u32> ids;
        AGReadNameIds(b, b.ReadU32(), ids);
        // On failure the previous colours and power stay, but the slots are already released and
        // the alpha track is empty.
        if (b.Failed()) {
            m_alphaTrack.Clear();
            AGReport("Material 0x%08X: truncated or corrupt file, left empty.", NameId());
        } else {
            m_diffuse = diffuse;
            m_ambient = ambient;
            m_specular = specular;
            m_power = power;
            TakeSlots(ids.Data(), ids.Count(), a, inPlace, shared);
        }
    }
    // Update runs in every case, also for a null buffer or a failed read.
    Update();
}

void AGMaterial::UpdateControllers() {
    for (AGTextureSlot* slot : m_slots)
        if (slot && slot->GetOwnedController())
            slot->GetOwnedController()->UpdateOncePerFrame();
}

void AGMaterial::ReleaseTextureSlots() {
    AGGiveBackAll(TypeKey::TextureSlot, m_slotIds, m_slots);
    m_flipBook = 0;
}

void AGMaterial::BindTextures() {
    if (m_slots.Empty()) {
        UnbindTexture();
        return;
    }
    // Slots beyond the device's stages have nowhere to go.
    const u32 stages = m_slots.Count() < platform::gfx::kMaxStages ? m_slots.Count() : platform::gfx::kMaxStages;
    // Stage i gets slot i, and a null slot unbinds stage i so no earlier texture stays bound
    // there.
    for (u32 i = 0; i < stages; ++i) {
        if (m_slots[i])
            m_slots[i]->Update(i);
        else
            PCTexture::Unbind(i);
    }
}

bool AGMaterial::GetLargestTextureSize(u32& width, u32& height) const {
    u32 w = 0, h = 0;
    // Width and height are maxed independently, so 256x64 and 128x128 give 256x128; textures with
    // a zero side are skipped.
    for (const AGTextureSlot* slot : m_slots) {
        const PCTexture* texture = slot ? slot->GetCurrentTexture() : nullptr;
        if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
            continue;
        if (texture->GetWidth() > w)
            w = texture->GetWidth();
        if (texture->GetHeight() > h)
            h = texture->GetHeight();
    }
    // On false, width and height are left untouched.
    if (w == 0)
        return false;
    width = w;
    height = h;
    return true;
}

f32 AGMaterial::GetAlphaFrame() const {
    const AGTextureSlot* first = m_slots.Empty() ? nullptr : m_slots[0];
    const AGController* controller = first ? first->GetController() : nullptr;
    // 0 when there are no slots, the first slot is null, or it has no controller.
    return controller ? controller->GetOutput() : 0.0f;
}
