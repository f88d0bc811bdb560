/*
 * Keeps the registry of resource providers by type id and the two ways resources are requested,
 * all under one process-wide lock. GetOrLoadResource either returns a registered resource with one
 * more hold, or creates one, fills it from the package that holds the id (or from nothing), and
 * registers it with one hold. CreateResourceInstance clones a base obtained the same way and gives
 * back the hold taken for it. ReleaseAll and the destructor repeat passes over every provider
 * until the count stops changing, because freeing one resource can leave others unheld.
 */
#include "engine/core/AGResourceManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/AGDirectory.h"
#include "engine/core/Crc32Hash.h"
#include "engine/core/AGLog.h"
#include "engine/core/AGMemBuffer.h"
#include "platform/core/CriticalSection.h"

using Lock = platform::CriticalSection::Lock;

// The lock lives on the heap and is never freed, so code that runs during exit-time teardown can
// still take it whatever the destruction order.
platform::CriticalSection& AGResourceLock() {
    static platform::CriticalSection* lock = new platform::CriticalSection;  // never destroyed
    return *lock;
}

AGResourceManager::~AGResourceManager() {
    Lock lock(AGResourceLock());
    // Unheld resources go first, each releasing what it holds, so that nothing is deleted
    // while another resource still refers to it.
    for (;;) {
        // Passes repeat because a freed resource can free its own holds. For example, pass one
        // deletes A, which drops its hold on B; pass two deletes B; pass three changes nothing and
        // the loop stops.
        const u32 before = TotalCount(0);
        for (auto& [id, provider] : m_providers)
            provider->ReleaseUnheld();
        if (TotalCount(0) == before)
            break;
    }
    // What survives every pass is still held by outside callers; it is only reported here and is
    // force-deleted below.
    if (const u32 held = TotalCount(0))
        AGReport("%u resources still held at shutdown", held);
    // Then what nobody gave back, clones among it, newest first: what a resource holds was
    // registered before it. A resource given back by one deleted earlier is gone, so it is
    // looked up by address only.
    std::vector<std::pair<u64, AGResource*>> left;
    // ForceDelete must go through the provider that listed the resource, so each address remembers
    // its provider.
    std::map<const AGResource*, AGBaseProvider*> owners;
    for (auto& [id, provider] : m_providers) {
        const size_t from = left.size();
        provider->CollectRegistered(left);
        for (size_t i = from; i < left.size(); ++i)
            owners[left[i].second] = provider;
    }
    // Larger registration order comes first, so the newest resource is deleted first.
    std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // A resource is deleted only while its provider still reports the collected order for that
    // address; any entry whose order differs is skipped.
    for (const auto& [order, resource] : left)
        if (owners[resource]->RegisteredOrder(resource) == order)
            owners[resource]->ForceDelete(resource);
    // Clones go after their bases. ReleaseAll(0) then sweeps what is left, and providers are
    // deleted last because resources give back through them.
    for (auto& [id, provider] : m_providers)
        provider->DeleteInstances();
    ReleaseAll(0);
    for (auto& [id, provider] : m_providers)
        delete provider;
    m_providers.clear();
}

// Registering the same pointer again keeps it and does not delete it.
void AGResourceManager::RegisterProvider(AGBaseProvider* provider) {
    if (!provider)
        return;
    Lock lock(AGResourceLock());
    // operator[] inserts a null slot for a new key, which the check below treats as empty.
    AGBaseProvider*& slot = m_providers[provider->GetTypeKey()];
    if (slot && slot != provider)
        delete slot;
    slot = provider;
}

AGBaseProvider* AGResourceManager::GetProvider(u32 typeId) const {
    Lock lock(AGResourceLock());
    auto it = m_providers.find(typeId);
    return it == m_providers.end() ? nullptr : it->second;
}

u32 AGResourceManager::TotalCount(u32 directoryId) const {
    Lock lock(AGResourceLock());
    u32 total = 0;
    for (const auto& [id, provider] : m_providers)
        total += provider->Count(directoryId);
    return total;
}

void AGResourceManager::ReleaseAll(u32 directoryId) {
    Lock lock(AGResourceLock());
    // Skips the passes when the package has nothing registered.
    if (TotalCount(directoryId) == 0)
        return;
    for (;;) {
        const u32 before = TotalCount(directoryId);
        for (auto& [id, provider] : m_providers)
            provider->ReleaseUnused(directoryId);
        if (TotalCount(directoryId) == before)
            break;
    }
}

AGResource* GetOrLoadResource(AGBaseProvider* provider, u32 nameId, u32 a, bool inPlace, bool shared) {
    if (!provider) {
        AGReport("GetOrLoadResource: no provider for resource 0x%08X", nameId);
        return nullptr;
    }
    Lock lock(AGResourceLock());
    // A registered resource only gains a hold; inPlace, shared and a are ignored for it.
    if (AGResource* found = provider->Find(nameId)) {
        found->AddRef();
        return found;
    }
    AGDirectory* package = AGDirectory::FindHolder(nameId);
    // Said once per name and provider: the empty resource stays registered, so a later
    // request finds it.
    if (!package) {
        const char* word = TypeKey::Word(provider->GetTypeKey());
        AGReport("resource not in any package: 0x%08X (%s)", nameId, word ? word : "unknown type");
    }
    AGResource* resource = provider->Create();
    if (!resource)
        return nullptr;
    resource->SetNameId(nameId);
    resource->SetIsBase(true);

    // haveBytes stays false when the package has no entry or the read fails; the resource is then
    // loaded from a null buffer.
    AGBlock block;
    bool haveBytes = false;
    if (package) {
        resource->SetDirectoryId(package->NameId());
        if (const AGDirectoryEntry* entry = package->FindEntry(nameId))
            haveBytes = package->ReadEntry(*entry, &block);
    }
    if (haveBytes) {
        AGMemBuffer buffer(block.data, block.size);
        // Only resident bytes outlive the load, so only they may be borrowed.
        resource->Load(&buffer, a, inPlace && block.resident, shared);
        package->ReleaseBlock(block);
    } else {
        resource->Load(nullptr, a, false, shared);
    }
    // One hold for the caller, then registration so later Find calls return this resource.
    resource->AddRef();
    provider->Insert(nameId, resource);
    return resource;
}

AGResource* CreateResourceInstance(AGBaseProvider* provider, u32 nameId, u32 a, bool inPlace) {
    if (!provider) {
        AGReport("CreateResourceInstance: no provider for resource 0x%08X", nameId);
        return nullptr;
    }
    Lock lock(AGResourceLock());
    // An already registered base is cloned as it is, and no hold is taken on it.
    AGResource* base = provider->Find(nameId);
    if (!base) {
        base = GetOrLoadResource(provider, nameId, a, inPlace, true);
        if (!base)
            return nullptr;
        // GetOrLoadResource gave the new base a count of 1; it drops to 0 because the clone does
        // not count as a holder.
        base->SetRefCount(base->RefCount() - 1);  // the instance holds no reference on it
    }
    AGResource* clone = provider->Clone(base);
    // The base loaded above stays registered even when cloning fails.
    if (!clone)
        return nullptr;
    clone->SetIsBase(false);
    provider->AddToGroup(base->NameId(), clone);
    return clone;
}
