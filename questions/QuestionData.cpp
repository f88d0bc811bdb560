/*
 * Looks up a raw file through the data provider by the CRC32 hash of its name, and hands its bytes
 * to `parse` only when they are non-empty.
 */
#include "questions/QuestionData.h"

#include "engine/core/AGData.h"
#include "engine/core/AGResourceManager.h"
#include "engine/core/Crc32Hash.h"

bool QZ2011::ReadQuestionDataFile(const char* name, const std::function<void(const void*, u32)>& parse) {
    AGResourceManager* manager = AGResourceManager::Get();
    AGBaseProvider* provider = manager ? manager->GetProvider(TypeKey::Data) : nullptr;
    if (!provider)
        return false;
    AGData* data = GetOrLoadResourceAs<AGData>(provider, Crc32Hash(name));
    if (!data)
        return false;
    bool present = data->Bytes() && data->Size() > 0;
    if (present)
        parse(data->Bytes(), data->Size());
    // Released whether or not `parse` ran, so no reference is kept once the call returns.
    provider->Release(data);
    return present;
}
