/*
 * Two prop types, the score board and the score desk. Each registers one BehaviorScore, answers to
 * its own type id and Prop, and retargets the behavior to its own template and file before
 * ticking. GetScoreBehavior reaches that behavior from a generic Entity.
 */
#include "game/presentation/ScoreProps.h"

#include "gameservices/entities/TypeIds.h"

namespace QZ2011 {

ScoreBoardProps::ScoreBoardProps() {
    Behaviors.Add(&m_Behavior);
}

bool ScoreBoardProps::IsA(const u32& typeId) const {
    return typeId == kTypeId || typeId == GameServices::Entities::TypeIds::Prop;
}

void ScoreBoardProps::Initialize() {
    m_Behavior.Retarget(m_Behavior.m_EntityTemplate, m_Behavior.BehaviorFilePath);
    StartTicking();
}

ScoreDeskProps::ScoreDeskProps() {
    Behaviors.Add(&m_Behavior);
}

bool ScoreDeskProps::IsA(const u32& typeId) const {
    return typeId == kTypeId || typeId == GameServices::Entities::TypeIds::Prop;
}

void ScoreDeskProps::Initialize() {
    m_Behavior.Retarget(m_Behavior.m_EntityTemplate, m_Behavior.BehaviorFilePath);
    StartTicking();
}

// The board is tried before the desk. An entity that is neither, or null, gives null.
BehaviorScore* GetScoreBehavior(GameServices::Entities::Entity* entity) {
    if (auto* board = dynamic_cast<ScoreBoardProps*>(entity))
        return &board->m_Behavior;
    if (auto* desk = dynamic_cast<ScoreDeskProps*>(entity))
        return &desk->m_Behavior;
    return nullptr;
}

}  // namespace QZ2011
