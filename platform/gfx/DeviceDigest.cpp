// The frame digest: a pass of the frame's calls that reaches no GL and tells whether the
// frame would draw what the last one drew.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/Device.h"
#include "platform/gfx/GfxMath.h"

namespace platform::gfx {

namespace {

constexpr uint64_t kDigestSeed = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t h, uint64_t word) {
    h ^= word;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

}  // namespace

// Starts a digest pass by saving every piece of device state a draw may change, so EndDigest can
// put it back. It also takes a reference on each bound object, so the saved copy keeps them alive.
// A call while a pass is already open does nothing, so passes do not nest. The op list and
// read-back flag are cleared for the new pass.
void Device::BeginDigest() {
    if (m_digest)
        return;
    auto pass = std::make_unique<DigestPass>();
    pass->digest = kDigestSeed;
    m_digestOps.clear();
    m_digestReadBack = false;
    // The render states are a plain array, so a byte copy is the whole snapshot.
    std::memcpy(pass->renderStates, m_renderStates, sizeof m_renderStates);
    pass->renderStatesDirty = m_renderStatesDirty;
    for (uint32_t i = 0; i < kMaxStages; ++i) {
        pass->stages[i] = m_stages[i];
        // The snapshot holds its own reference here; EndDigest drops it only after rebinding the
        // saved texture.
        if (Texture* texture = pass->stages[i].texture)
            texture->AddRef();
    }
    pass->world = m_world;
    pass->view = m_view;
    pass->projection = m_projection;
    pass->projectionDirty = m_projectionDirty;
    pass->modelviewDirty = m_modelviewDirty;
    pass->viewport = m_viewport;
    pass->scissor = m_scissor;
    pass->viewportDirty = m_viewportDirty;
    pass->scissorDirty = m_scissorDirty;
    pass->light = m_light;
    pass->lightEnabled = m_lightEnabled;
    pass->lightDirty = m_lightDirty;
    pass->material = m_material;
    pass->materialDirty = m_materialDirty;
    pass->declaration = m_declaration;
    for (uint32_t i = 0; i < kMaxStreams; ++i) {
        pass->streams[i] = m_streams[i];
        if (VertexBuffer* buffer = pass->streams[i].buffer)
            buffer->AddRef();
    }
    pass->indices = m_indices;
    if (m_declaration)
        m_declaration->AddRef();
    if (m_indices)
        m_indices->AddRef();
    // m_digest is set last; draws test it to take the hashing path instead of issuing GL.
    m_digest = std::move(pass);
}

// Ends the pass and restores the snapshot, so calls made during the pass leave no trace on the
// device. Returns the frame hash, or 0 when no pass is open.
uint64_t Device::EndDigest() {
    if (!m_digest)
        return 0;
    // Moving the pass out clears m_digest at once, so draws after this point go to GL again.
    std::unique_ptr<DigestPass> pass = std::move(m_digest);
    std::memcpy(m_renderStates, pass->renderStates, sizeof m_renderStates);
    m_renderStatesDirty = pass->renderStatesDirty;
    for (uint32_t i = 0; i < kMaxStages; ++i) {
        Stage& saved = pass->stages[i];
        // Release comes after Rebind, so the saved texture is still held by the snapshot while it
        // is made current again.
        Rebind(m_stages[i].texture, saved.texture);
        if (saved.texture)
            saved.texture->Release();
        m_stages[i] = saved;
    }
    m_world = pass->world;
    m_view = pass->view;
    m_projection = pass->projection;
    m_projectionDirty = pass->projectionDirty;
    m_modelviewDirty = pass->modelviewDirty;
    m_viewport = pass->viewport;
    m_scissor = pass->scissor;
    m_viewportDirty = pass->viewportDirty;
    m_scissorDirty = pass->scissorDirty;
    m_light = pass->light;
    m_lightEnabled = pass->lightEnabled;
    m_lightDirty = pass->lightDirty;
    m_material = pass->material;
    m_materialDirty = pass->materialDirty;
    for (uint32_t i = 0; i < kMaxStreams; ++i) {
        Stream& saved = pass->streams[i];
        Rebind(m_streams[i].buffer, saved.buffer);
        if (saved.buffer)
            saved.buffer->Release();
        m_streams[i] = saved;
    }
    Rebind(m_declaration, pass->declaration);
    if (pass->declaration)
        pass->declaration->Release();
    Rebind(m_indices, pass->indices);
    if (pass->indices)
        pass->indices->Release();
    // The value is every op hash folded in EndOp order, plus anything digested outside an op.
    return pass->digest;
}

// Hashes a byte range into the current hash. The length goes in first, so {1,2,3} and {1,2,3,0}
// differ even though both end in the same zero-padded word. The data then goes in as 8-byte words,
// with the rest padded with zeros. For example, 13 bytes give the length, one full word, then 5
// bytes plus 3 zero bytes. A pass must be open, because m_digest is used directly.
void Device::Digest(const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint64_t h = Mix(m_digest->digest, size);
    for (; size >= 8; p += 8, size -= 8) {
        uint64_t word;
        // memcpy reads words at any alignment; the word's value follows the host byte order.
        std::memcpy(&word, p, 8);
        h = Mix(h, word);
    }
    if (size) {
        uint64_t word = 0;
        std::memcpy(&word, p, size);
        h = Mix(h, word);
    }
    m_digest->digest = h;
}

// Saves the frame hash and reseeds, so an op's hash covers only its own state and data, whatever
// came before. That is what lets FrameDamage match ops across frames by hash. A nested BeginOp
// would overwrite m_frameDigest, so ops must not overlap.
void Device::BeginOp() {
    m_frameDigest = m_digest->digest;
    m_digest->digest = kDigestSeed;
}

// Records the op's hash and screen bounds for FrameDamage, then folds the op hash into the saved
// frame hash, so the frame hash depends on every op and their order.
void Device::EndOp(const Rect& bounds) {
    const uint64_t op = m_digest->digest;
    m_digestOps.push_back({op, bounds});
    m_digest->digest = Mix(m_frameDigest, op);
}

// Finds the pixels any draw could touch: the viewport, cut by the scissor rectangle when scissor
// testing is on, then by the target size. 64-bit sums keep x + width from overflowing. For
// example, a viewport at 10,10 of 100x50 on an 80x600 target gives {10,10,80,60}. An empty area
// returns {0,0,0,0}.
Rect Device::ReachableRect() const {
    int64_t x0 = m_viewport.x, y0 = m_viewport.y;
    int64_t x1 = x0 + m_viewport.width, y1 = y0 + m_viewport.height;
    if (m_renderStates[uint32_t(RenderState::ScissorTestEnable)]) {
        x0 = std::max<int64_t>(x0, m_scissor.left);
        y0 = std::max<int64_t>(y0, m_scissor.top);
        x1 = std::min<int64_t>(x1, m_scissor.right);
        y1 = std::min<int64_t>(y1, m_scissor.bottom);
    }
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, m_params.width);
    y1 = std::min<int64_t>(y1, m_params.height);
    if (x1 <= x0 || y1 <= y0)
        return {0, 0, 0, 0};
    return {int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
}

// Finds the screen box the drawn vertices can cover by projecting each position through world,
// view and projection. Whenever positions cannot be read or projected, it falls back to the whole
// reachable rectangle, so bounds err toward too large.
Rect Device::DrawBounds(int64_t baseVertex, uint32_t first, uint32_t count) const {
    const Rect reach = ReachableRect();
    if (!m_declaration || baseVertex < 0 || count == 0)
        return reach;
    const VertexElement* position = nullptr;
    // If several elements are positions, the last one is used.
    for (const VertexElement& e : m_declaration->Elements())
        if (e.usage == DeclUsage::Position && e.stream < kMaxStreams)
            position = &e;
    if (!position || (position->type != DeclType::Float3 && position->type != DeclType::Float2))
        return reach;
    const Stream& stream = m_streams[position->stream];
    const uint32_t size = position->type == DeclType::Float3 ? 12 : 8;
    if (!stream.buffer || stream.stride == 0)
        return reach;
    // Byte offset of the first drawn vertex's position inside the buffer.
    const uint64_t start = stream.offset + position->offset + uint64_t(baseVertex + first) * stream.stride;
    if (start + uint64_t(count - 1) * stream.stride + size > stream.buffer->Size())
        return reach;  // the draw itself is refused
    // Vectors multiply on the left, so the translation sits in m[12..14] and each output uses one
    // column of m.
    const Matrix m = MatrixMultiply(MatrixMultiply(m_world, m_view), m_projection);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const uint8_t* p = stream.buffer->Data() + start;
    for (uint32_t i = 0; i < count; ++i, p += stream.stride) {
        // Float2 positions copy only 8 bytes, leaving z at 0.
        float v[3] = {0.0f, 0.0f, 0.0f};
        std::memcpy(v, p, size);
        const float cx = v[0] * m.m[0] + v[1] * m.m[4] + v[2] * m.m[8] + m.m[12];
        const float cy = v[0] * m.m[1] + v[1] * m.m[5] + v[2] * m.m[9] + m.m[13];
        const float cw = v[0] * m.m[3] + v[1] * m.m[7] + v[2] * m.m[11] + m.m[15];
        // A vertex at or behind the eye projects nowhere useful: the draw may reach anywhere.
        if (!(cw > 1e-6f) || !std::isfinite(cx) || !std::isfinite(cy))
            return reach;
        // Tracks the normalised device x and y extent of all vertices.
        x0 = std::min(x0, cx / cw);
        x1 = std::max(x1, cx / cw);
        y0 = std::min(y0, cy / cw);
        y1 = std::max(y1, cy / cw);
    }
    // Clip space to pixels (y runs down), with two pixels to spare for the half-pixel shift,
    // the edge rule and multisampling.
    const float w = float(m_viewport.width) * 0.5f, h = float(m_viewport.height) * 0.5f;
    // For example, a viewport at x 0 with width 640 gives w = 320, so x0 = -0.5 maps to floor(160)
    // - 2 = 158. The right and bottom edges get 3 because those ends are exclusive.
    const double left = std::floor(double(m_viewport.x) + (1.0 + x0) * w) - 2.0;
    const double right = std::ceil(double(m_viewport.x) + (1.0 + x1) * w) + 3.0;
    const double top = std::floor(double(m_viewport.y) + (1.0 - y1) * h) - 2.0;
    const double bottom = std::ceil(double(m_viewport.y) + (1.0 - y0) * h) + 3.0;
    // Clamping into the reachable area keeps bounds on pixels a draw could touch. A box lying
    // wholly off one side collapses to zero width and is returned empty.
    Rect r{int32_t(std::clamp<double>(left, reach.left, reach.right)),
           int32_t(std::clamp<double>(top, reach.top, reach.bottom)),
           int32_t(std::clamp<double>(right, reach.left, reach.right)),
           int32_t(std::clamp<double>(bottom, reach.top, reach.bottom))};
    if (r.right <= r.left || r.bottom <= r.top)
        return {0, 0, 0, 0};
    return r;
}

// Records one draw as one op: its state and data hashed between BeginOp and EndOp, tagged with its
// screen bounds.
void Device::DigestDraw(PrimitiveType type, int64_t baseVertex, uint32_t first, uint32_t count, const uint16_t* indices,
                        uint64_t indexCount) {
    BeginOp();
    DigestDrawState(type, baseVertex, first, count, indices, indexCount);
    EndOp(DrawBounds(baseVertex, first, count));
}

// Hashes everything the draw would read: the arguments, render and stage states, transforms,
// viewport, scissor, light, material, indices, declaration layout, and the vertex bytes of the
// drawn range. Textures and buffers are hashed by address, so equal content in another object
// still changes the hash.
void Device::DigestDrawState(PrimitiveType type, int64_t baseVertex, uint32_t first, uint32_t count,
                             const uint16_t* indices, uint64_t indexCount) {
    DigestValue(uint32_t(type));
    DigestValue(baseVertex);
    DigestValue(first);
    DigestValue(count);
    DigestValue(m_renderStates);
    for (const Stage& stage : m_stages) {
        DigestValue(stage.states);
        DigestValue(stage.sampler);
        DigestValue(stage.textureMatrix);
        DigestValue(stage.texture);
        // The version counter makes a texture updated in place change the hash even though its
        // address stays the same.
        DigestValue(stage.texture ? stage.texture->m_version.load(std::memory_order_acquire) : 0);
    }
    DigestValue(m_world);
    DigestValue(m_view);
    DigestValue(m_projection);
    DigestValue(m_viewport);
    DigestValue(m_scissor);
    DigestValue(m_light);
    DigestValue(m_lightEnabled);
    DigestValue(m_material);
    if (indices)
        Digest(indices, size_t(indexCount) * 2);
    if (!m_declaration)
        return;
    const std::vector<VertexElement>& elements = m_declaration->Elements();
    for (const VertexElement& e : elements)
        DigestValue(uint64_t(e.stream) | uint64_t(e.offset) << 16 | uint64_t(e.type) << 32 | uint64_t(e.usage) << 40 |
                    uint64_t(e.usageIndex) << 48);
    // Every stream the declaration reads, over the vertices drawn.
    uint32_t digested = 0;
    for (const VertexElement& e : elements) {
        // The bit mask makes a stream read by several elements get hashed once.
        if (e.stream >= kMaxStreams || (digested & (1u << e.stream)))
            continue;
        digested |= 1u << e.stream;
        const Stream& stream = m_streams[e.stream];
        DigestValue(stream.buffer);
        DigestValue(stream.offset);
        DigestValue(stream.stride);
        if (!stream.buffer || baseVertex < 0)
            continue;
        const uint64_t size = stream.buffer->Size();
        // Begin and end are clamped to the buffer size, so hashing stays inside the buffer. A
        // stride of 0 counts as 1. For example, stride 20, first 10, count 5 and size 300 hash
        // bytes 200 to 300.
        const uint64_t begin = std::min<uint64_t>(stream.offset + uint64_t(baseVertex + first) * stream.stride, size);
        const uint64_t end = std::min<uint64_t>(begin + uint64_t(count) * std::max<uint32_t>(stream.stride, 1), size);
        Digest(stream.buffer->Data() + begin, size_t(end - begin));
    }
}

// Returns the smallest rectangle that covers every pixel that may differ between two frames,
// judged from their op lists. Matching lists give {0,0,0,0}.
Rect FrameDamage(const std::vector<DigestOp>& shown, const std::vector<DigestOp>& next) {
    Rect damage{0, 0, 0, 0};
    // Empty rectangles are skipped. While damage is still empty it is replaced outright, so its
    // zero corner never joins the union.
    auto add = [&damage](const Rect& r) {
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        if (damage.right <= damage.left) {
            damage = r;
            return;
        }
        damage = {std::min(damage.left, r.left), std::min(damage.top, r.top), std::max(damage.right, r.right),
                  std::max(damage.bottom, r.bottom)};
    };
    // Ops match only when both hash and bounds agree; the same op drawn at another place still
    // counts as damage.
    auto same = [](const DigestOp& a, const DigestOp& b) {
        return a.hash == b.hash && a.bounds.left == b.bounds.left && a.bounds.top == b.bounds.top &&
               a.bounds.right == b.bounds.right && a.bounds.bottom == b.bounds.bottom;
    };
    // With equal lengths, ops are compared one to one, and each mismatch damages both its old and
    // its new place.
    if (shown.size() == next.size()) {
        for (size_t i = 0; i < next.size(); ++i)
            if (!same(shown[i], next[i])) {
                add(shown[i].bounds);
                add(next[i].bounds);
            }
        return damage;
    }
    // Frames of different lengths share a run of operations at their start and one at their end;
    // what lies between was added, dropped or changed. A pixel outside the places of the
    // operations between, in either frame, meets the same operations in the same order.
    const size_t shorter = std::min(shown.size(), next.size());
    size_t head = 0, tail = 0;
    while (head < shorter && same(shown[head], next[head]))
        ++head;
    // The tail run is limited to what the head run left, so the two never overlap. For example,
    // shown A B C D and next A X D give head 1 and tail 1. Damage is then B and C from shown plus
    // X from next.
    while (tail < shorter - head && same(shown[shown.size() - 1 - tail], next[next.size() - 1 - tail]))
        ++tail;
    for (size_t i = head; i < shown.size() - tail; ++i)
        add(shown[i].bounds);
    for (size_t i = head; i < next.size() - tail; ++i)
        add(next[i].bounds);
    return damage;
}

}  // namespace platform::gfx
