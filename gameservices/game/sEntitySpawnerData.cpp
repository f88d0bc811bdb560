/*
 * Reads a spawner's list of spawn fields from a set element and builds an EntitySpawner with one
 * spawn entry per field. Each field's kind is looked up by name among the level's props. A failed
 * lookup is reported but never skips a field. Clone and CreateCopy build a new record and copy the
 * list only from a source of this type.
 */
#include "gameservices/game/sEntitySpawnerData.h"

#include "engine/core/AGLog.h"
#include "gameservices/entities/Set.h"
#include "gameservices/game/EntitySpawner.h"
#include "gameservices/game/sLevel.h"

namespace GameServices::MiniGame {

using KorvoGame::sEntityDataExtension;

const char* const sEntitySpawnerData::kKind = "EntitySpawner";

void sSpawnerDataField::Serialize(Utilities::ISerialization& s) {
    s.SerializeString("EntityType", EntityType, TString<char>());
    s.SerializeString("EntityName", EntityName, TString<char>());
    s.SerializeUInt("Probability", Probability, 0);
}

sEntitySpawnerData::sEntitySpawnerData() : sEntityDataExtension(kKind) {}

void sEntitySpawnerData::Serialize(Utilities::ISerialization& s) {
    if (s.IsReading())
        SpawnFields.Clear();
    s.SerializeObject("SpawnField", SpawnFields, true);
}

sEntityDataExtension* sEntitySpawnerData::Clone() const {
    return CreateCopy(*this);
}

bool sEntitySpawnerData::IsValid() const {
    return !SpawnFields.empty() && m_KindName == kKind;
}

Entities::Entity* sEntitySpawnerData::CreateEntity(const KorvoGame::sLevel& level, Entities::Set& set) {
    auto* spawner = new Entities::EntitySpawner();
    const std::vector<sSpawnerDataField> fields = SpawnFields.Items();
    for (const sSpawnerDataField& field : fields) {
        TString<char> kind;
        // Only "Prop" fields are looked up. Any other type leaves kind empty and named false, so
        // such a field is reported three times: for its type, its name and its kind.
        const bool isProp = field.EntityType == "Prop";
        bool named = false;
        if (isProp) {
            for (const KorvoGame::sProp& prop : level.Props) {
                // The first prop whose name matches wins. A match with an empty Kind still counts
                // as named but is reported for its kind.
                if (prop.Name == field.EntityName) {
                    kind = prop.Kind;
                    named = true;
                    break;
                }
            }
        } else {
            AGReport("The EntityType of a Spawner Field must be an entity!");
        }
        if (!named)
            AGReport("The Name of the Entity to spawn is invalid!");
        if (kind.IsEmpty())
            AGReport("A spawned Entity must have the attribute Kind!");
        spawner->AddSpawnInfo(Entities::SpawnInfo(kind, field.EntityType, field.EntityName, field.Probability));
    }
    // The set keeps the spawner in its extension entity list, and the same pointer is returned to
    // the caller.
    set.m_ExtensionEntities.push_back(spawner);
    return spawner;
}

sEntityDataExtension* sEntitySpawnerData::CreateCopy(const sEntityDataExtension& source) const {
    auto* copy = new sEntitySpawnerData();
    // From a source of another type the copy keeps an empty list, so IsValid fails for it.
    if (const auto* spawner = dynamic_cast<const sEntitySpawnerData*>(&source))
        copy->SpawnFields = spawner->SpawnFields;
    return copy;
}

}  // namespace GameServices::MiniGame
