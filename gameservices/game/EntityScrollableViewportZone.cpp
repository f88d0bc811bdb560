/*
 * Creates scrollable viewport zone entities and exposes their zone name as a property.
 */
#include "gameservices/game/EntityScrollableViewportZone.h"

#include "gameservices/entities/Set.h"

namespace GameServices::Entities {

EntityScrollableViewportZone::EntityScrollableViewportZone() {
    m_Properties.Register("ScrollableViewportZoneName", &m_ZoneName);
}

// The new zone is appended to the set's extension entities, and the same pointer is returned.
EntityScrollableViewportZone* EntityScrollableViewportZone::Create(u32 dimensionX, u32 dimensionY, Set& set) {
    auto* zone = new EntityScrollableViewportZone();
    zone->m_DimensionX = dimensionX;
    zone->m_DimensionY = dimensionY;
    set.m_ExtensionEntities.push_back(zone);
    return zone;
}

}  // namespace GameServices::Entities
