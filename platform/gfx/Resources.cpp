/*
 * Implements reference counting, buffer range checks, texture locking and a cached opaque
 * rectangle per texture. UnlockRect after a write lock gives the texture a new process-wide
 * version and sets the dirty flag; OpaqueRect recomputes its rectangle only when the version
 * differs from the one it last saw. The destructor queues a texture's GL name on the shared
 * garbage list, under its mutex, while the device is alive.
 */
#include "platform/gfx/Resources.h"

namespace platform::gfx {

void Resource::Release() {
    // fetch_sub returns the previous count, so 1 means this was the last reference.
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void* BufferResource::Lock(uint32_t offset, uint32_t size) {
    uint8_t* base = m_bytes.get();
    // Example with m_size 100: Lock(40, 0) and Lock(40, 60) return base + 40, while Lock(100, 0)
    // and Lock(40, 61) return null.
    if (!base || offset > m_size)
        return nullptr;
    if (size == 0)
        return offset < m_size ? base + offset : nullptr;
    // Comparing with m_size - offset avoids the overflow that offset + size could reach.
    if (size > m_size - offset)
        return nullptr;
    return base + offset;
}

bool Texture::LockRect(LockedRect& out, bool readOnly) {
    if (!m_texels || m_locked)
        return false;
    m_locked = true;
    m_lockedForWrite = !readOnly;
    out.pitch = m_width * 4;
    out.bits = m_texels.get();
    return true;
}

void Texture::UnlockRect() {
    if (!m_locked)
        return;
    // A read lock leaves the version and upload state alone, so the cached rectangle stays valid.
    if (m_lockedForWrite) {
        Touch();
        m_dirty.store(true, std::memory_order_release);
    }
    m_locked = false;
    m_lockedForWrite = false;
}

bool Texture::OpaqueRect(Rect& out) {
    // Texels under a write lock may be half changed, so no answer is given.
    if (m_locked && m_lockedForWrite)
        return false;
    const uint64_t version = m_version.load(std::memory_order_acquire);
    // NextVersion never yields 0, so the initial m_opaqueVersion of 0 forces the first
    // computation.
    if (m_opaqueVersion != version) {
        m_opaqueVersion = version;
        m_opaque = {0, 0, 0, 0};
        if (m_texels && m_format == Format::X8R8G8B8) {
            m_opaque = {0, 0, int32_t(m_width), int32_t(m_height)};
        } else if (m_texels && m_format == Format::A8R8G8B8) {
            // Row by row, the run of opaque texels above each column; the largest rectangle
            // standing on the row is found with a stack of rising runs.
            std::vector<uint32_t> runs(m_width + 1, 0);
            std::vector<uint32_t> stack;
            uint64_t best = 0;
            for (uint32_t y = 0; y < m_height; ++y) {
                const uint32_t* row = m_texels.get() + size_t(y) * m_width;
                for (uint32_t x = 0; x < m_width; ++x)
                    runs[x] = (row[x] >> 24) == 0xFF ? runs[x] + 1 : 0;
                stack.clear();
                // x reaches m_width, whose run stays 0, so every column on the stack is popped at
                // the row's end. Example: runs 2, 3, 1 pop column 1 as a 1 x 3 area at x = 2, then
                // column 0 as a 2 x 2 area, which wins with area 4.
                for (uint32_t x = 0; x <= m_width; ++x) {
                    while (!stack.empty() && runs[stack.back()] >= runs[x]) {
                        const uint32_t height = runs[stack.back()];
                        stack.pop_back();
                        const uint32_t left = stack.empty() ? 0 : stack.back() + 1;
                        const uint64_t area = uint64_t(height) * (x - left);
                        // Strict comparison keeps the first rectangle found among equal areas.
                        if (area > best) {
                            best = area;
                            m_opaque = {int32_t(left), int32_t(y + 1 - height), int32_t(x), int32_t(y + 1)};
                        }
                    }
                    stack.push_back(x);
                }
            }
        }
    }
    out = m_opaque;
    return m_opaque.right > m_opaque.left && m_opaque.bottom > m_opaque.top;
}

uint64_t Texture::NextVersion() {
    static std::atomic<uint64_t> s_versions{0};
    // Adding 1 makes the first version 1, keeping 0 free as "not worked out".
    return s_versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

Texture::~Texture() {
    // A name of 0 was never created in GL, so nothing is queued.
    if (m_glName == 0)
        return;
    std::lock_guard<std::mutex> lock(m_garbage->mutex);
    if (m_garbage->alive)
        m_garbage->textures.push_back(m_glName);
}

}  // namespace platform::gfx
