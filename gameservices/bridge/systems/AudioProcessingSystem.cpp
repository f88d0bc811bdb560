/*
 * Drives the engine sounds behind a Set's audio assets. Initialize reads the voice limits, sets up
 * the engine's voices, and gives each asset an engine sound or stream opened from its AudioData
 * file. The first Update afterwards plays or stops each newly set-up asset once, following its
 * IsPlaying flag, with m_Reset marking that this has been done. The name-based calls find an asset
 * in the Set and act on its engine sound. Cleanup frees every sound and AudioData, while
 * CreateAudioAsset and DestroyAudioAsset add or remove single assets at run time using the same
 * setup and release steps.
 */
#include "gameservices/bridge/systems/AudioProcessingSystem.h"

#include "engine/audio/AGAudioStream.h"
#include "engine/core/AGAudioManager.h"
#include "engine/core/AGLog.h"
#include "gameservices/entities/AudioAsset.h"
#include "gameservices/entities/GameAudioAssetFactory.h"
#include "gameservices/entities/RuntimeParameters.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/RenderableModelData.h"

namespace GameServices::Bridge {

using Entities::AudioAsset;
using Entities::Set;
namespace Keys = Entities::VolatileDataKeys;

namespace {

constexpr u32 kDefaultMaxSounds = 10;
constexpr u32 kDefaultMaxStreams = 4;
// These hold the limits of the latest Initialize, and the defaults until it runs.
u32 s_MaxSounds = kDefaultMaxSounds;
u32 s_MaxStreams = kDefaultMaxStreams;

// The state bits of an engine sound.
constexpr u32 kLoaded = 0x1;
constexpr u32 kPlaying = 0x2;

// Deleting null is harmless, so this also serves assets that have no sound. The key is removed so
// later lookups do not return a freed pointer.
void DeleteEngineSound(AudioAsset& asset) {
    // The player closes (and so stops) with its sound.
    delete AudioProcessingSystem::GetEngineSound(asset);
    asset.VolatileDatas.Remove(Keys::kENGINE_DATA_AUDIO);
}

void SetUp(AudioAsset& asset) {
    if (AudioProcessingSystem::GetEngineSound(asset)) {
        AGReport("call AudioProcessingSystem::Cleanup(..) before!");
        // The sound it replaces would otherwise play on out of reach.
        DeleteEngineSound(asset);
    }
    // Without AudioData the asset gets no engine sound and its m_Reset is left as it is, so the
    // name-based calls find nothing for it.
    AudioData* data = asset.VolatileDatas.GetAudioData();
    if (!data) {
        AGReport("Audio asset %s has no audio data", asset.Name.c_str());
        return;
    }
    // m_Streamed picks a stream over a fully loaded sound.
    AGAudioObject* sound = asset.m_Streamed ? static_cast<AGAudioObject*>(new AGAudioStream())
                                            : static_cast<AGAudioObject*>(new AGAudioSound());
    // The file name is lower-cased in the stored AudioData itself, so the change persists.
    data->m_FileName.ToLower();
    // A file that fails to open is only reported; the sound is still stored and configured below.
    if (!sound->Open(data->m_FileName.c_str()))
        AGReport("Audio asset %s: cannot open %s", asset.Name.c_str(), data->m_FileName.c_str());
    asset.VolatileDatas.Set(Keys::kENGINE_DATA_AUDIO, sound);
    sound->SetVolume(asset.m_Volume);
    sound->SetLoop(asset.m_Looped);
    if (asset.m_IsPlaying)
        sound->Play();
    else
        sound->Stop();
    // The first update plays or stops it once more.
    asset.m_Reset = false;
}

// Frees both the sound and the AudioData, so the asset needs SetAudioData again before it can be
// set up anew.
void Release(AudioAsset& asset) {
    DeleteEngineSound(asset);
    delete asset.VolatileDatas.GetAudioData();
    asset.VolatileDatas.Remove(Keys::kAUDIO_DATA);
}

// The engine sound of the named asset; reports a name the Set lacks unless quiet.
AGAudioObject* Find(Set* set, const TString<char>& name, bool quiet = false) {
    AudioAsset* asset = set ? set->FindAudioAsset(name) : nullptr;
    if (!asset) {
        if (!quiet)
            AGReport("FindAudioAsset failed %s", name.c_str());
        return nullptr;
    }
    return AudioProcessingSystem::GetEngineSound(*asset);
}

}  // namespace

AGAudioObject* AudioProcessingSystem::GetEngineSound(const AudioAsset& asset) {
    return asset.VolatileDatas.GetAs<AGAudioObject>(Keys::kENGINE_DATA_AUDIO);
}

u32 AudioProcessingSystem::GetMaxSounds() {
    return s_MaxSounds;
}

u32 AudioProcessingSystem::GetMaxStreams() {
    return s_MaxStreams;
}

void AudioProcessingSystem::Initialize(Set* set) {
    const KorvoGame::RuntimeParameters* parameters = KorvoGame::RuntimeParameters::Instance();
    // The limits go back to their defaults before reading, so a parameter that is absent now does
    // not keep its value from an earlier call.
    s_MaxStreams = kDefaultMaxStreams;
    s_MaxSounds = kDefaultMaxSounds;
    parameters->GetParameter<u32>(&s_MaxStreams, "Audio", "MaxStreams");
    parameters->GetParameter<u32>(&s_MaxSounds, "Audio", "MaxSounds");
    AGAudioManager* manager = AGAudioManager::Get();
    if (manager && manager->GetImpl())
        manager->GetImpl()->Initialize(s_MaxSounds, s_MaxStreams);
    if (!set)
        return;
    for (AudioAsset* asset : set->m_AudioAssets)
        if (asset)
            SetUp(*asset);
}

void AudioProcessingSystem::Update(Set* set) {
    if (!set)
        return;
    for (AudioAsset* asset : set->m_AudioAssets) {
        // An asset whose m_Reset is already true is passed by, so each setup gets its play or stop
        // applied at most once.
        if (!asset || asset->m_Reset)
            continue;
        if (AGAudioObject* sound = GetEngineSound(*asset)) {
            if (asset->m_IsPlaying)
                sound->Play();
            else
                sound->Stop();
        }
        // This is set even when the asset has no sound, so the asset is not looked at again.
        asset->m_Reset = true;
    }
}

void AudioProcessingSystem::Cleanup(Set* set) {
    if (!set)
        return;
    for (AudioAsset* asset : set->m_AudioAssets)
        if (asset)
            Release(*asset);
}

void AudioProcessingSystem::Play(Set* set, const TString<char>& name) {
    if (AGAudioObject* sound = Find(set, name))
        sound->Play();
}

void AudioProcessingSystem::Stop(Set* set, const TString<char>& name) {
    if (AGAudioObject* sound = Find(set, name))
        sound->Stop();
}

bool AudioProcessingSystem::IsLoaded(Set* set, const TString<char>& name) {
    AGAudioObject* sound = Find(set, name, true);
    // Tests only the loaded bit of the sound's state. An unknown name gives false without a
    // report.
    return sound && (sound->GetState() & kLoaded) != 0;
}

bool AudioProcessingSystem::IsPlaying(Set* set, const TString<char>& name) {
    AGAudioObject* sound = Find(set, name);
    return sound && (sound->GetState() & kPlaying) != 0;
}

void AudioProcessingSystem::SetVolume(Set* set, const TString<char>& name, f32 volume) {
    if (AGAudioObject* sound = Find(set, name))
        sound->SetVolume(volume);
}

f32 AudioProcessingSystem::GetVolume(Set* set, const TString<char>& name) {
    AGAudioObject* sound = Find(set, name);
    return sound ? sound->GetVolume() : 0.0f;
}

void AudioProcessingSystem::SetCategory(Set* set, const TString<char>& name, u32 category) {
    if (AGAudioObject* sound = Find(set, name))
        sound->SetCategory(category);
}

void AudioProcessingSystem::SetEndCallback(Set* set, const TString<char>& name, EndCallback callback, void* context) {
    if (AGAudioObject* sound = Find(set, name))
        sound->SetEndCallback(callback, context);
}

void AudioProcessingSystem::ClearEndCallback(Set* set, const TString<char>& name) {
    if (AGAudioObject* sound = Find(set, name))
        sound->ClearEndCallback();
}

// Existing data is overwritten in place, so the pointer under the AUDIO_DATA key stays the same.
void AudioProcessingSystem::SetAudioData(AudioAsset& asset, const AudioData& data) {
    if (AudioData* kept = asset.VolatileDatas.GetAudioData())
        *kept = data;
    else
        asset.VolatileDatas.Set(Keys::kAUDIO_DATA, new AudioData(data));
}

AudioAsset* AudioProcessingSystem::CreateAudioAsset(Set* set, const TString<char>& name, const TString<char>& fileName,
                                                    f32 volume, bool streamed, bool looped) {
    if (!set)
        return nullptr;
    Entities::IAudioAssetFactory* pool = Entities::GameAudioAssetFactory::Instance()->GetDefaultFactory();
    AudioAsset* asset = pool ? pool->Alloc() : nullptr;
    if (!asset) {
        AGReport("CreateAudioAsset: no free audio asset for %s", name.c_str());
        return nullptr;
    }
    asset->Name = name;
    // The AudioData has to be present before SetUp, which otherwise makes no sound.
    SetAudioData(*asset, AudioData(fileName, TString<char>()));
    asset->m_Volume = volume;
    asset->m_Streamed = streamed;
    asset->m_Looped = looped;
    // With IsPlaying false, SetUp stops the new sound.
    asset->m_IsPlaying = false;
    set->m_AudioAssets.push_back(asset);
    SetUp(*asset);
    // A made asset keeps the state its maker gives it: the level's first update, which applies
    // the level file's IsPlaying, passes it by (it would stop a sound played meanwhile).
    asset->m_Reset = true;
    return asset;
}

void AudioProcessingSystem::DestroyAudioAsset(Set* set, const TString<char>& name) {
    AudioAsset* asset = set ? set->FindAudioAsset(name) : nullptr;
    if (!asset) {
        AGReport("FindAudioAsset failed %s", name.c_str());
        return;
    }
    // The asset is released while still in the Set and only then removed. If no pool owns it, it
    // is just taken out of the Set.
    Release(*asset);
    set->RemoveAudioAsset(asset);
    if (Entities::IAudioAssetFactory* owner = Entities::GameAudioAssetFactory::Instance()->FindOwner(asset))
        owner->Release(asset);
}

}  // namespace GameServices::Bridge
