/*
 * Keeps one borrowed prototype per ApplicationData kind and uses it to read a record's optional
 * ApplicationData element into a fresh clone.
 */
#include "gameservices/game/ApplicationData.h"

namespace GameServices::KorvoGame {

namespace {
ApplicationData* g_prototypes[ApplicationData::kKindCount] = {};
}

// The prototype itself serves as the read buffer: it is cleared, filled, then cloned, so
// afterwards it still holds the last record read.
ApplicationData* ApplicationData::Create(Utilities::ISerialization& serialization) {
    Clear();
    serialization.SerializeObject("ApplicationData", *this, false);
    return serialization.WasFound() ? Clone() : nullptr;
}

void ApplicationData::RegisterPrototype(Kind kind, ApplicationData* prototype) {
    // Kinds at or past kKindCount are ignored here, and GetPrototype returns null for them.
    if (kind < kKindCount)
        g_prototypes[kind] = prototype;
}

ApplicationData* ApplicationData::GetPrototype(Kind kind) {
    return kind < kKindCount ? g_prototypes[kind] : nullptr;
}

void SerializeApplicationData(Utilities::ISerialization& serialization, ApplicationData::Kind kind,
                              ClonePtr<ApplicationData>& data) {
    if (serialization.IsReading()) {
        ApplicationData* prototype = ApplicationData::GetPrototype(kind);
        // Reading always replaces data; it becomes null when the kind has no prototype or the
        // element is absent.
        data.Reset(prototype ? prototype->Create(serialization) : nullptr);
    } else if (data) {
        serialization.SerializeObject("ApplicationData", *data, false);
    }
}

}  // namespace GameServices::KorvoGame
