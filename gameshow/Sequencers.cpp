/*
 * Routes sequence events to whatever their target names. EntitySequencer forwards the event name
 * and parameter to an entity found by a CRC32 hash of the target. CameraSequencer activates a
 * camera of its set on "SetActiveCamera". GameShowCameraSequencer must get onInitialize first,
 * which binds the GameShowCameraManager to the current level (or the given set when there is no
 * game); it then passes camera switches and animation requests to that manager.
 */
#include "gameshow/Sequencers.h"

#include "engine/core/AGLog.h"
#include "engine/core/Crc32Hash.h"
#include "gameservices/entities/Camera.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/GameFlowServices.h"
#include "gameshow/GameShowCamera.h"

namespace GameShow {

void EntitySequencer::onSequenceEvent(const TString<char>& name, const TString<char>& target,
                                      const TString<char>& parameter) {
    // Entities are keyed by the hash of their name, so registration has to use the same Crc32Hash;
    // a null entry is reported like a missing one.
    ISequenceableEntity** entity = m_Entities.Find(Crc32Hash(target.c_str()));
    if (entity && *entity)
        (*entity)->onSequenceEvent(name, parameter);
    else
        AGReport("EntitySequencer : can't find the Sequenceable Entity called '%s' !!!", target.c_str());
}

void CameraSequencer::onSequenceEvent(const TString<char>& name, const TString<char>& target, const TString<char>&) {
    if (!m_Set) {
        AGReport("CameraSequencer::onSequenceEvent : the set is NULL !!! Did you forget to initialize it ?");
        return;
    }
    GameServices::Entities::Camera* camera = m_Set->FindCamera(target);
    if (!camera) {
        AGReport("CameraSequencer::onSequenceEvent : can't find the camera '%s'", target.c_str());
        return;
    }
    // Any other event name is ignored once the camera is found.
    if (name != "SetActiveCamera")
        return;
    // Initialize runs only for a camera not yet active, so activating an already active camera
    // keeps its state.
    if (!camera->Activate)
        camera->Initialize();
    camera->Activate = true;
    // The rendering system brings the camera up to date at its next update.
    camera->Synchronize = true;
}

void GameShowCameraSequencer::onInitialize(GameServices::Entities::Set* set) {
    if (!set)
        AGReport("GameShowCameraSequencer::onInitialize : the set is NULL !!!");
    // Stored even when null; onSequenceEvent then reports and does nothing.
    m_Set = set;
    GameServices::KorvoGame::ICurrentGame* game = GameServices::KorvoGame::ICurrentGame::Get();
    // The running game's level wins over the passed set, which is used only when there is no
    // current game.
    GameServices::Entities::Set* level = game ? game->GetCurrentLevel() : set;
    GameShowCameraManager* cameras = GameShowCameraManager::Instance();
    cameras->SetSet(level);
    // Yields null when the level's active camera is not a GameShowCamera.
    cameras->SetActiveCamera(level ? dynamic_cast<GameShowCamera*>(level->GetActiveCamera()) : nullptr);
}

void GameShowCameraSequencer::onSequenceEvent(const TString<char>& name, const TString<char>& target,
                                              const TString<char>&) {
    if (!m_Set) {
        AGReport("GameShowCameraSequencer::onSequenceEvent : the set is NULL !!! Did you forget to initialize it ?");
        return;
    }
    // Unknown targets are skipped silently here, unlike in CameraSequencer, which reports them.
    if (!m_Set->FindCamera(target))
        return;
    if (name == "SetActiveCamera")
        GameShowCameraManager::Instance()->SetActiveCamera(target);
    else if (name == "PlayCameraAnimation")
        GameShowCameraManager::Instance()->PlayCameraAnimation();
}

}  // namespace GameShow
