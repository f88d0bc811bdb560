/*
 * Keeps one lazily created GameAudioAssetFactory that holds a default audio asset pool and a
 * registry of pools by kind. FindOwner tries the default pool before the registry.
 */
#include "gameservices/entities/GameAudioAssetFactory.h"

#include "gameservices/entities/RuntimeParameters.h"

namespace GameServices::Entities {

namespace {
GameAudioAssetFactory* g_GameAudioAssetFactory = nullptr;
}  // namespace

GameAudioAssetFactory* GameAudioAssetFactory::Instance() {
    if (!g_GameAudioAssetFactory)
        g_GameAudioAssetFactory = new GameAudioAssetFactory();
    return g_GameAudioAssetFactory;
}

void GameAudioAssetFactory::Destroy() {
    delete g_GameAudioAssetFactory;
    // Set back to null so that a later Instance call builds a new factory.
    g_GameAudioAssetFactory = nullptr;
}

GameAudioAssetFactory::~GameAudioAssetFactory() {
    delete m_DefaultFactory;
}

void GameAudioAssetFactory::RegisterAudioAssetFactory() {
    // The new pool is built before the old one is deleted, and its capacity is read under the key
    // FactoryAudioAsset.
    IAudioAssetFactory* fresh =
        new AudioAssetFactory<AudioAsset>(KorvoGame::GetFactoryCapacity("FactoryAudioAsset"), "AudioAsset");
    delete m_DefaultFactory;
    m_DefaultFactory = fresh;
}

void GameAudioAssetFactory::RegisterFactory(const TString<char>& kindName, IAudioAssetFactory* factory) {
    m_Factories.Register(kindName, factory);
}

IAudioAssetFactory* GameAudioAssetFactory::GetFactory(u32 kindId) const {
    return m_Factories.Get(kindId);
}

IAudioAssetFactory* GameAudioAssetFactory::FindOwner(const AudioAsset* asset) const {
    // A null asset has no owner.
    if (!asset)
        return nullptr;
    if (m_DefaultFactory && m_DefaultFactory->Owns(asset))
        return m_DefaultFactory;
    return m_Factories.FindOwner(asset);
}

}  // namespace GameServices::Entities
