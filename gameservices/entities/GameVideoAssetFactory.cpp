/*
 * Keeps the single default pool of video assets behind a singleton made on the first Instance()
 * call; RegisterVideoAssetFactory builds that pool with the capacity of the runtime parameter
 * "FactoryVideoAsset".
 */
#include "gameservices/entities/GameVideoAssetFactory.h"

#include "gameservices/entities/RuntimeParameters.h"

namespace GameServices::Entities {

namespace {
GameVideoAssetFactory* g_GameVideoAssetFactory = nullptr;
}  // namespace

GameVideoAssetFactory* GameVideoAssetFactory::Instance() {
    if (!g_GameVideoAssetFactory)
        g_GameVideoAssetFactory = new GameVideoAssetFactory();
    return g_GameVideoAssetFactory;
}

void GameVideoAssetFactory::Destroy() {
    delete g_GameVideoAssetFactory;
    g_GameVideoAssetFactory = nullptr;
}

GameVideoAssetFactory::~GameVideoAssetFactory() {
    delete m_DefaultFactory;
}

void GameVideoAssetFactory::RegisterVideoAssetFactory() {
    // The replacement pool is built before the old one is deleted, and the old pool's assets go
    // with it.
    auto* fresh = new GameObjectFactory<VideoAsset>(KorvoGame::GetFactoryCapacity("FactoryVideoAsset"), "VideoAsset");
    delete m_DefaultFactory;
    m_DefaultFactory = fresh;
}

}  // namespace GameServices::Entities
