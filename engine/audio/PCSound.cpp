/*
 * Manages sound descriptors as resources. Acquire finds a descriptor by the CRC32 of its
 * normalized name through the Sound provider. Load parses the descriptor from a buffer and, for
 * sounds that are not streamed, takes a reference to the data resource it names from the Data
 * provider. Unload hands that data reference back, and Give hands the descriptor back. Both use
 * Release for a base resource and ReleaseInstance for an instance. Load records its arguments so
 * that a copy can take its own data reference in the same way.
 */
#include "engine/audio/PCSound.h"

#include <string>

#include "engine/core/AGLog.h"
#include "engine/core/AGMemBuffer.h"
#include "engine/core/AGResourceManager.h"
#include "engine/core/Crc32Hash.h"

namespace {

AGBaseProvider* DataProvider() {
    AGResourceManager* manager = AGResourceManager::Get();
    return manager ? manager->GetProvider(TypeKey::Data) : nullptr;
}

}  // namespace

// Turns backslashes into slashes and ASCII capitals into lower case, so "Sfx\Door.OGG" and
// "sfx/door.ogg" give the same string and therefore the same hash. A null name becomes the empty
// string.
TString<char> PCSound::NormalizeName(const char* name) {
    std::string out = name ? name : "";
    for (char& c : out) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return TString<char>(out.c_str());
}

PCSound* PCSound::Acquire(const char* name) {
    AGResourceManager* manager = AGResourceManager::Get();
    AGBaseProvider* provider = manager ? manager->GetProvider(TypeKey::Sound) : nullptr;
    if (!provider) {
        AGReport("Audio: no sound provider; cannot open %s.", name ? name : "");
        return nullptr;
    }
    const TString<char> normalized = NormalizeName(name);
    auto* sound = GetOrLoadResourceAs<PCSound>(provider, Crc32Hash(normalized.c_str()));
    // The provider can return a descriptor whose parse failed (m_loaded false); that descriptor is
    // handed straight back, so the caller gets null instead.
    if (sound && !sound->IsLoaded()) {
        AGReport("Audio: sound descriptor %s could not be loaded.", normalized.c_str());
        Give(sound);
        sound = nullptr;
    }
    return sound;
}

// Does nothing for a null sound or when no Sound provider is registered.
void PCSound::Give(PCSound* sound) {
    AGResourceManager* manager = AGResourceManager::Get();
    AGBaseProvider* provider = manager ? manager->GetProvider(TypeKey::Sound) : nullptr;
    if (!sound || !provider)
        return;
    if (sound->IsBase())
        provider->Release(sound);
    else
        provider->ReleaseInstance(sound);
}

// m_data is not copied from the other sound. Instead the copy takes its own data reference with
// the recorded load arguments, so each object's destructor releases only the reference it took.
PCSound::PCSound(const PCSound& other)
    : AGSound(),
      AGResource(other),
      m_streamed(other.m_streamed),
      m_dataName(other.m_dataName),
      m_loaded(other.m_loaded),
      m_loadA(other.m_loadA),
      m_loadInPlace(other.m_loadInPlace),
      m_loadShared(other.m_loadShared) {
    for (int i = 0; i < 3; ++i)
        m_params[i] = other.m_params[i];
    // Only a sound that holds data (a loaded, non-streamed one) takes a reference here.
    if (other.m_data)
        TakeData(m_loadA, m_loadInPlace, m_loadShared);
}

PCSound::~PCSound() {
    Unload();
}

void PCSound::Unload() {
    if (!m_data)
        return;
    if (AGBaseProvider* provider = DataProvider()) {
        if (m_data->IsBase())
            provider->Release(m_data);
        else
            provider->ReleaseInstance(m_data);
    }
    // Cleared even when the Data provider is gone, so a later Unload does not try a second
    // release.
    m_data = nullptr;
}

void PCSound::TakeData(u32 a, bool inPlace, bool shared) {
    AGBaseProvider* provider = DataProvider();
    // With no provider or no data name, m_data is left as it was; Load has already cleared it by
    // this point.
    if (!provider || m_dataName.IsEmpty())
        return;
    m_data = static_cast<AGData*>(GetOrLoadResource(provider, Crc32Hash(m_dataName.c_str()), a, inPlace, shared));
}

void PCSound::Load(AGMemBuffer* buffer, u32 a, bool inPlace, bool shared) {
    // Everything is reset first, so a truncated or missing buffer leaves an unloaded descriptor
    // holding no data.
    Unload();
    m_loaded = false;
    m_streamed = false;
    m_dataName = TString<char>();
    m_params[0] = m_params[1] = m_params[2] = 0;
    if (!buffer)
        return;
    // Layout after 12 skipped bytes: three u32 parameters, a u32 streamed flag, then the data name
    // string.
    buffer->Skip(12);
    u32 params[3];
    for (u32& p : params)
        p = buffer->ReadU32();
    const u32 streamed = buffer->ReadU32();
    const bool named = buffer->ReadString();
    if (buffer->Failed() || !named) {
        AGReport("Audio: sound descriptor 0x%08X is truncated.", NameId());
        return;
    }
    for (int i = 0; i < 3; ++i)
        m_params[i] = params[i];
    // Only the value 1 marks the sound as streamed; any other value is treated as in-memory data.
    m_streamed = streamed == 1;
    m_dataName = NormalizeName(buffer->LastString().c_str());
    m_loaded = true;
    m_loadA = a;
    m_loadInPlace = inPlace;
    m_loadShared = shared;
    // A streamed sound takes no data resource here; its data name is kept for the code that opens
    // the stream.
    if (!m_streamed)
        TakeData(a, inPlace, shared);
}

// The provider is created with new and handed to the manager; nothing is registered when manager
// is null.
void RegisterSoundProvider(AGResourceManager* manager) {
    if (manager)
        manager->RegisterProvider(new AGProvider<PCSound>(TypeKey::Sound));
}
