/*
 * A stage prop whose one behavior takes its template from the entity's QZApplicationDataProps.
 * GetStageBehavior gives that behavior to callers that hold only a generic Entity.
 */
#include "game/presentation/QZStageProps.h"

#include "engine/core/AGLog.h"
#include "game/presentation/QZApplicationData.h"
#include "gameservices/entities/TypeIds.h"

namespace QZ2011 {

QZStageProps::QZStageProps() {
    Behaviors.Add(&m_Behavior);
}

bool QZStageProps::IsA(const u32& typeId) const {
    return typeId == kTypeId || typeId == GameServices::Entities::TypeIds::Prop;
}

void QZStageProps::Initialize() {
    // Only application data of this exact kind supplies the template. Otherwise TemplateName keeps
    // its current value and is still used for the retarget below.
    if (auto* data = dynamic_cast<QZApplicationDataProps*>(Attributes.FindApplicationData()))
        TemplateName = data->TemplateBehavior;
    else
        AGReport("Missing applicationData  for the Prop!");
    m_Behavior.Retarget(TemplateName, m_Behavior.BehaviorFilePath);
    StartTicking();
}

// Returns null for a null entity or for any entity that is not a QZStageProps.
BehaviorStage* GetStageBehavior(GameServices::Entities::Entity* entity) {
    auto* prop = dynamic_cast<QZStageProps*>(entity);
    return prop ? &prop->m_Behavior : nullptr;
}

}  // namespace QZ2011
