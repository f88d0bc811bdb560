// Device creation, back buffer, frame, reset, read-back and resource creation.
#include "platform/gfx/Device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "platform/gfx/GlHeaders.h"

namespace platform::gfx {

namespace {

// Highest sample count asked for a multisampled back buffer.
constexpr int32_t kWantedSamples = 4;

// Matches whole words of the space-separated GL_EXTENSIONS string, so a name that is only a prefix
// of a longer extension does not count.
bool HasExtension(const char* name) {
    auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    size_t len = std::strlen(name);
    // After a hit that fails the boundary test, the search resumes len bytes further on and cannot
    // find the same spot again.
    for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += len)
        if ((p == all || p[-1] == ' ') && (p[len] == ' ' || p[len] == '\0'))
            return true;
    return false;
}

}  // namespace

std::unique_ptr<Device> Device::Create(SDL_Window* window, const PresentParams& wanted, std::string& error) {
    if (!window) {
        error = "no window to draw into";
        return nullptr;
    }
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        error = "the window was not created for OpenGL";
        return nullptr;
    }
    if (wanted.width == 0 || wanted.height == 0) {
        error = "the back buffer size is 0";
        return nullptr;
    }
    // Profile mask 0 asks for no core profile, which the fixed-function calls below need. The
    // version actually granted is checked after creation.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 2.1 context: ") + SDL_GetError();
        return nullptr;
    }
    // From here on, every early return destroys device, and its destructor deletes the context
    // because m_context is set.
    std::unique_ptr<Device> device(new Device());
    device->m_window = window;
    device->m_context = context;
    device->m_garbage = std::make_shared<GlGarbage>();

    int major = 0, minor = 0;
    auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Versions compare as major * 10 + minor, so 2.1 is 21, 3.2 is 32 and 4.5 is 45.
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21) {
        error = std::string("OpenGL 2.1 is needed, the context offers ") + (version ? version : "none");
        return nullptr;
    }
    // Framebuffer objects are core from GL 3.0; older contexts need the ARB extension.
    if (major < 3 && !HasExtension("GL_ARB_framebuffer_object")) {
        error = "OpenGL lacks framebuffer objects (GL_ARB_framebuffer_object)";
        return nullptr;
    }
    // BGRA vertex colours are core from 3.2.
    if (major * 10 + minor < 32 && !HasExtension("GL_ARB_vertex_array_bgra")) {
        error = "OpenGL lacks BGRA vertex colours (GL_ARB_vertex_array_bgra)";
        return nullptr;
    }
    glGetIntegerv(GL_MAX_SAMPLES, &device->m_maxSamples);
    // glClipControl is core from 4.5. m_upright is set only when the call raised no GL error, so a
    // pointer that exists but fails leaves the flipped path in use.
    if (major * 10 + minor >= 45 || HasExtension("GL_ARB_clip_control")) {
        auto clipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
        if (clipControl) {
            clipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
            device->m_upright = glGetError() == GL_NO_ERROR;
        }
    }
    GLint bits[7] = {};
    const GLenum kBits[7] = {GL_RED_BITS,   GL_GREEN_BITS,   GL_BLUE_BITS, GL_ALPHA_BITS,
                             GL_DEPTH_BITS, GL_STENCIL_BITS, GL_SAMPLES};
    for (int i = 0; i < 7; ++i)
        glGetIntegerv(kBits[i], &bits[i]);
    // An alpha channel would change what blending reads as the destination's alpha.
    device->m_windowFormatFits =
        bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && bits[3] == 0 && bits[4] == 24 && bits[5] == 8;
    // The window is tested against exactly the formats CreateBackBuffer gives its own buffers:
    // GL_RGB8 colour and DEPTH24_STENCIL8.
    device->m_windowSamples = bits[6];
    // Runs before any frame, while the window's contents do not matter yet.
    device->m_windowKeepsBuffer = device->WindowKeepsBuffer();
    SDL_GL_SetSwapInterval(1);  // refused by some drivers; frames are then paced by the caller

    PresentParams granted = wanted;
    granted.fullscreen = wanted.fullscreen && IsDisplayModeAvailable(window, wanted.width, wanted.height);
    // Multisampling needs at least 2 samples; a GL_MAX_SAMPLES of 0 or 1 turns the request off.
    granted.multisample = wanted.multisample && device->m_maxSamples >= 2;
    // The first failure retries without multisampling, which needs less memory and fewer formats.
    if (!device->CreateBackBuffer(granted)) {
        granted.multisample = false;
        if (!device->CreateBackBuffer(granted)) {
            error = "cannot make a " + std::to_string(wanted.width) + " x " + std::to_string(wanted.height) +
                    " back buffer";
            return nullptr;
        }
    }
    device->m_params = granted;

    // Fixed GL settings the device relies on and never changes afterwards.
    glDisable(GL_DITHER);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    // Rows of 32-bit texels always start on 4-byte boundaries, so an alignment of 4 never pads
    // them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);

    // A 1 x 1 opaque white texture, bound where a stage has no texture so that it reads white.
    const uint32_t white = 0xFFFFFFFFu;
    glGenTextures(1, &device->m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, device->m_whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);

    device->ResetStates();
    return device;
}

bool Device::WindowKeepsBuffer() {
    // Two near-black pictures in turn: a window whose buffers take turns shows, after a swap,
    // an older picture (or nothing) in its back buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    bool kept = true;
    // After a swap, a buffer that is kept still holds the level just cleared. Reading it back, 2 /
    // 255 * 255 + 0.5 truncates to 2. Flipping buffers show the older level, or undefined
    // contents, on at least one of the two passes.
    for (const float level : {1.0f / 255.0f, 2.0f / 255.0f}) {
        glClearColor(level, level, level, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(m_window);
        uint8_t pixel[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        kept = kept && pixel[0] == uint8_t(level * 255.0f + 0.5f) && glGetError() == GL_NO_ERROR;
    }
    // The window is left cleared to black after the test.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return kept;
}

bool Device::IsDisplayModeAvailable(SDL_Window* window, uint32_t width, uint32_t height) {
    // A null window, or a failed lookup, falls back to display 0.
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0)
        display = 0;
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // Only width and height are compared; refresh rate and pixel format are ignored.
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w == int(width) && mode.h == int(height))
            return true;
    }
    return false;
}

Device::~Device() {
    // Without a context there are no GL names to free.
    if (!m_context)
        return;
    // Makes this context current so that the deletions below reach its names and not another
    // context's.
    SDL_GL_MakeCurrent(m_window, m_context);
    // Clearing each binding releases the reference that binding held.
    for (auto& stage : m_stages)
        Rebind(stage.texture, static_cast<Texture*>(nullptr));
    for (auto& stream : m_streams)
        Rebind(stream.buffer, static_cast<VertexBuffer*>(nullptr));
    Rebind(m_indices, static_cast<IndexBuffer*>(nullptr));
    Rebind(m_declaration, static_cast<VertexDeclaration*>(nullptr));
    // Queued texture names are deleted while the context is still current. alive is then cleared
    // under the queue's own mutex, which textures share through m_garbage.
    if (m_garbage) {
        CollectGarbage();
        std::lock_guard<std::mutex> lock(m_garbage->mutex);
        m_garbage->alive = false;
    }
    DestroyBackBuffer();
    if (m_whiteTexture)
        glDeleteTextures(1, &m_whiteTexture);
    for (uint32_t program : m_programs)
        if (program)
            glDeleteProgram(program);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

Caps Device::GetCaps() const {
    // A negative sample count reads as 0.
    return {true, uint32_t(std::max(m_maxSamples, 0))};
}

bool Device::IsWindowVisible() const {
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool Device::WindowServes(const PresentParams& params) const {
    // Without the upper-left clip origin, the device draws with rows flipped and only a blit can
    // turn them back, so the window's own buffer cannot stand in for the back buffer.
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    // A multisampled window serves without multisampling too, drawn with it turned off.
    return m_upright && m_windowFormatFits && (!params.multisample || m_windowSamples >= 2) &&
           dw == int(params.width) && dh == int(params.height);
}

bool Device::CreateBackBuffer(const PresentParams& params) {
    DestroyBackBuffer();
    // A successful build leaves a different framebuffer bound, so the cached binding of m_target
    // is dropped.
    m_glTargetBound = false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // The size is checked before any GL name is made. For example, 8192 wide with a renderbuffer
    // limit of 4096 fails here.
    if (params.width == 0 || params.height == 0 || params.width > uint32_t(maxSize) ||
        params.height > uint32_t(maxSize))
        return false;
    // The copy framebuffer is made on both paths; the quad present and StretchBackBufferTo attach
    // their textures to it.
    glGenFramebuffers(1, &m_copyFbo);
    GLsizei w = GLsizei(params.width), h = GLsizei(params.height);
    if (WindowServes(params)) {
        // m_target stays 0, the window's own framebuffer. A multisampled window also gets a
        // single-sample resolve buffer for reads.
        bool ok = m_windowSamples == 0 || CreateResolveBuffer(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_hasBackBuffer = ok && glGetError() == GL_NO_ERROR;
        if (!m_hasBackBuffer)
            DestroyBackBuffer();
        return m_hasBackBuffer;
    }
    // Samples are capped at 4 and at GL's limit; 0 asks for an ordinary, single-sample
    // renderbuffer.
    GLsizei samples = params.multisample ? std::min(kWantedSamples, m_maxSamples) : 0;

    glGenFramebuffers(1, &m_fbo);
    glGenRenderbuffers(1, &m_colorRb);
    glGenRenderbuffers(1, &m_depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colorRb);
    // No alpha channel, matching the window formats accepted above.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGB8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthRb);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Only a multisampled buffer needs the resolve copy.
    if (ok && samples > 0)
        ok = CreateResolveBuffer(w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // CreateResolveBuffer left its own framebuffer bound, so the new back buffer is bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // glGetError reports an error from any call since the last check, such as storage the driver
    // could not allocate.
    if (glGetError() != GL_NO_ERROR)
        ok = false;
    m_target = m_fbo;
    m_hasBackBuffer = ok;
    if (!ok)
        DestroyBackBuffer();
    return ok;
}

bool Device::CreateResolveBuffer(int32_t width, int32_t height) {
    glGenFramebuffers(1, &m_resolveFbo);
    glGenRenderbuffers(1, &m_resolveRb);
    glBindRenderbuffer(GL_RENDERBUFFER, m_resolveRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_resolveRb);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Leaves the resolve framebuffer bound; each caller binds what it needs next.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Device::DestroyBackBuffer() {
    // Once the back buffer is rebuilt, it no longer holds the presented picture or a known stencil
    // value.
    m_holdsPresented = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_glTargetBound = false;
    m_stencilKnown = false;
    GLuint fbos[] = {m_fbo, m_resolveFbo, m_copyFbo};
    GLuint rbs[] = {m_colorRb, m_depthRb, m_resolveRb};
    // GL ignores names of 0 here, so a partly built or window-backed set is deleted the same way.
    glDeleteFramebuffers(3, fbos);
    glDeleteRenderbuffers(3, rbs);
    m_fbo = m_resolveFbo = m_copyFbo = 0;
    m_colorRb = m_depthRb = m_resolveRb = 0;
    m_target = 0;
    m_hasBackBuffer = false;
    // The present texture is sized for the old back buffer, so it is made again at the next quad
    // present.
    if (m_presentTexture)
        glDeleteTextures(1, &m_presentTexture);
    m_presentTexture = 0;
}

void Device::BindResolvedForRead() {
    // Blits honour the scissor test; the draw states bring it back at the next draw.
    glDisable(GL_SCISSOR_TEST);
    RenderStateChangedInGl(RenderState::ScissorTestEnable);
    m_glTargetBound = false;
    // A multisampled buffer is resolved with a same-size blit, then the resolve copy is bound for
    // reading and m_target for drawing. A single-sample buffer is read directly.
    if (m_resolveFbo) {
        GLint w = GLint(m_params.width), h = GLint(m_params.height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_target);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    }
}

Result Device::Reset(const PresentParams& wanted) {
    // A lost device stays lost until the test hook forces another level.
    if (m_cooperativeLevel == Result::DeviceLost)
        return Result::DeviceLost;
    // This check runs before CreateBackBuffer destroys anything, so this failure keeps the old
    // back buffer.
    if (wanted.fullscreen && !IsDisplayModeAvailable(m_window, wanted.width, wanted.height)) {
        m_cooperativeLevel = Result::DeviceNotReset;
        return Result::Failed;
    }
    PresentParams granted = wanted;
    granted.multisample = wanted.multisample && m_maxSamples >= 2;
    // From here on, any failure leaves the device with no back buffer until a later Reset
    // succeeds.
    if (!CreateBackBuffer(granted)) {
        granted.multisample = false;
        if (!CreateBackBuffer(granted)) {
            m_cooperativeLevel = Result::DeviceNotReset;
            return Result::Failed;
        }
    }
    m_params = granted;
    ResetStates();
    m_cooperativeLevel = Result::Ok;
    return Result::Ok;
}

void Device::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    if (!m_hasBackBuffer)
        return;
    // While digesting, GL is never touched. The clear folds its arguments, the scissor enable, the
    // viewport and the scissor, with its reachable area as its bounds.
    if (m_digest) {
        BeginOp();
        const uint32_t values[] = {flags, argb, stencil, m_renderStates[uint32_t(RenderState::ScissorTestEnable)]};
        DigestValue(values);
        DigestValue(z);
        DigestValue(m_viewport);
        DigestValue(m_scissor);
        EndOp(ReachableRect());
        return;
    }
    const Rect reach = ReachableRect();
    // A reach of no width clears nothing.
    if (reach.right <= reach.left)
        return;
    // Under a frame clip only the colour is limited to it: depth and stencil outside it are read
    // by no draw of the frame, and the next frame clears them first. A clear of the whole
    // buffer is the driver's fast one; a part is often cleared by drawing.
    if (m_clipOn && (flags & kClearTarget)) {
        // For example, with reach (0, 0, 640, 480) and clip (100, 100, 200, 150), colour is
        // cleared only in the clip, while depth and stencil are cleared over all 640 x 480.
        const Rect clipped = Intersection(reach, m_clip);
        if (clipped.right > clipped.left && clipped.bottom > clipped.top)
            ClearRect(clipped, kClearTarget, argb, z, stencil);
        flags &= ~kClearTarget;
    }
    if (flags)
        ClearRect(reach, flags, argb, z, stencil);
}

void Device::ClearRect(const Rect& rect, uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    // Widened to 64 bits so that x1 - x0 and the comparisons with the unsigned size cannot
    // overflow.
    const int64_t x0 = rect.left, y0 = rect.top, x1 = rect.right, y1 = rect.bottom;
    if (!m_glTargetBound) {
        m_glTargetBound = true;
        glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    }
    // A whole-buffer clear goes without the scissor test, which drivers clear fastest.
    const bool whole = x0 == 0 && y0 == 0 && x1 == int64_t(m_params.width) && y1 == int64_t(m_params.height);
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        // GlRow turns rows counted from the top into GL rows. With a height of 480 and the upright
        // origin, top 10 and height 50 start at GL row 420; without it, at row 10.
        glScissor(GLint(x0), GlRow(y0, y1 - y0), GLsizei(x1 - x0), GLsizei(y1 - y0));
        // The draw's own scissor must be sent again, and GL's scissor no longer matches the
        // mirror.
        m_scissorDirty = true;
        m_glScissorKnown = false;
    }
    RenderStateChangedInGl(RenderState::ScissorTestEnable);
    GLbitfield mask = 0;
    if (flags & kClearTarget) {
        // Unpacks 0xAARRGGBB. For example, 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128 /
        // 255.
        glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                     float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearZBuffer) {
        // glClear honours the depth write mask, so writes are turned on and the shadowed
        // ZWriteEnable is marked to be sent again.
        glDepthMask(GL_TRUE);
        RenderStateChangedInGl(RenderState::ZWriteEnable);
        // GL's depth range is [0, 1], so a z of 1.5 clears to 1.
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kClearStencil) {
        stencil &= 0xFF;
        // A whole clear makes the stencil uniform. A partial clear keeps it uniform only when it
        // writes the value already known.
        if (whole)
            m_stencilKnown = true;
        else if (m_stencilValue != stencil)
            m_stencilKnown = false;
        m_stencilValue = stencil;
    }
    // The stencil keeps its value either way; see m_stencilKnown.
    if ((flags & kClearStencil) || ((flags & kClearZBuffer) && m_stencilKnown)) {
        // glClear honours the stencil write mask, so all 8 bits are enabled for the clear.
        glStencilMask(0xFF);
        glClearStencil(GLint(m_stencilValue));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
}

void Device::Present() {
    if (m_digest)
        return;
    // Texture names queued from any thread are deleted once per frame, on the GL thread.
    CollectGarbage();
    // The blits and the quad below need fixed-function GL with no program bound.
    UseNoProgram();
    if (!m_hasBackBuffer)
        return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    // A zero-size drawable, such as a minimised window, skips the copy and the swap.
    if (dw > 0 && dh > 0) {
        // No blit may write into a multisampled window, so an offscreen buffer reaches it through
        // a textured quad.
        if (m_target != 0 && m_windowSamples > 0) {
            PresentThroughQuad(dw, dh);
        } else if (m_target != 0) {
            GLint w = GLint(m_params.width), h = GLint(m_params.height);
            bool sameSize = dw == w && dh == h;
            // A multisampled buffer resolves straight into the window when neither scaling
            // nor a flip is needed; otherwise it is resolved first.
            if ((sameSize && m_upright) || !m_resolveFbo) {
                glDisable(GL_SCISSOR_TEST);
                RenderStateChangedInGl(RenderState::ScissorTestEnable);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
            } else {
                BindResolvedForRead();
            }
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Without the upright origin, the destination rows run from dh down to 0, which flips
            // the picture into the window.
            GLint top = m_upright ? dh : 0, bottom = m_upright ? 0 : dh;
            // Linear filtering only when scaling; a same-size copy stays exact.
            glBlitFramebuffer(0, 0, w, h, 0, bottom, dw, top, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        }
        SDL_GL_SwapWindow(m_window);
        m_holdsPresented = m_target != 0 || m_windowKeepsBuffer;
        m_stencilKnown = false;  // a swapped window's buffers are undefined
        // The window changed size or came back to the back buffer's: draw where it is cheapest
        // from the next frame on.
        if (WindowServes(m_params) != (m_target == 0) && !CreateBackBuffer(m_params))
            m_cooperativeLevel = Result::DeviceNotReset;
    }
    // The blits left other framebuffers bound, so the back buffer is made the draw target again.
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    m_glTargetBound = true;
}

void Device::PresentThroughQuad(int drawableWidth, int drawableHeight) {
    GLint w = GLint(m_params.width), h = GLint(m_params.height);
    // Made once per back buffer and deleted by DestroyBackBuffer, so its size always matches
    // m_params.
    if (!m_presentTexture) {
        glGenTextures(1, &m_presentTexture);
        glBindTexture(GL_TEXTURE_2D, m_presentTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Null data allocates storage only; the blit below fills it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target);
    // The blit into a single-sample texture also resolves a multisampled back buffer.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFbo);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_presentTexture, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Detaches the texture so that the copy framebuffer holds no attachment for its next use.
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // Turns off every fixed-function stage that could change the quad's colours or discard its
    // pixels.
    for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_CULL_FACE, GL_LIGHTING, GL_STENCIL_TEST, GL_FOG})
        glDisable(cap);
    RenderStateChangedInGl(RenderState::Shade);
    // Units are walked downward so that unit 0 ends up active, and the bind below lands on it.
    for (uint32_t unit = kMaxStages; unit-- > 0;) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        (unit == 0 ? glEnable : glDisable)(GL_TEXTURE_2D);
    }
    glBindTexture(GL_TEXTURE_2D, m_presentTexture);
    // REPLACE takes the texel alone, with no vertex colour or lighting.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The texture's row 0 is GL's first row of the back buffer: with either clip origin it
    // goes where clip y = 1 lands.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex2f(-1, 1);
    glTexCoord2f(1, 0);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, -1);
    glEnd();

    // Every state the quad changed is sent again before the next draw.
    ForgetGlState();
}

bool Device::ReadBackBuffer(const Rect& rect, Image& out) {
    out = Image();
    // Clipped to the back buffer: for example, (-10, -10, 50, 20) reads (0, 0, 50, 20).
    int32_t x0 = std::max(rect.left, 0), y0 = std::max(rect.top, 0);
    int32_t x1 = std::min(rect.right, int32_t(m_params.width));
    int32_t y1 = std::min(rect.bottom, int32_t(m_params.height));
    if (!m_hasBackBuffer || x1 <= x0 || y1 <= y0 || m_digest)
        return false;
    uint32_t w = uint32_t(x1 - x0), h = uint32_t(y1 - y0);
    // One u32 per pixel.
    out.pixels.resize(size_t(w) * h);
    BindResolvedForRead();
    // BGRA with the packed 8_8_8_8_REV type puts alpha in the high byte of each u32 whatever the
    // byte order, giving ARGB values.
    glReadPixels(x0, GlRow(y0, h), GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    m_glTargetBound = true;
    // Upright, GL gives the bottom row first.
    for (uint32_t top = 0, bottom = h - 1; m_upright && top < bottom; ++top, --bottom)
        std::swap_ranges(out.pixels.begin() + ptrdiff_t(top) * w, out.pixels.begin() + ptrdiff_t(top + 1) * w,
                         out.pixels.begin() + ptrdiff_t(bottom) * w);
    out.width = w;
    out.height = h;
    // The back buffer has no alpha channel, so the result is marked as having none.
    out.format = Format::X8R8G8B8;
    return true;
}

bool Device::StretchBackBufferTo(Texture* target, bool linear) {
    if (!m_hasBackBuffer || !target || !(target->m_usage & kUsageRenderTarget))
        return false;
    if (m_digest) {
        DigestValue(target);
        DigestValue(linear);
        // Records that this frame copies the back buffer, so a partial redraw must draw all of it
        // before the copy.
        m_digestReadBack = true;
        return true;
    }
    target->Touch();
    UploadTexture(*target);  // makes its GL storage
    BindResolvedForRead();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFbo);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->m_glName, 0);
    bool ok = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // A texture holds its top row first (row 0 is v = 0): an upright picture is flipped.
        GLint w = GLint(m_params.width), h = GLint(m_params.height);
        GLint th = GLint(target->m_height);
        // The destination rows run from th down to 0 when upright, because the texture's row 0 is
        // the picture's top. For example, h 600 onto a 256-high texture scales and flips in one
        // blit.
        glBlitFramebuffer(0, 0, w, h, 0, m_upright ? th : 0, GLint(target->m_width), m_upright ? 0 : th,
                          GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
    }
    // Detaches the target so the copy framebuffer no longer refers to a texture that may be
    // deleted.
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_target);
    m_glTargetBound = true;
    return ok;
}

void Device::CollectGarbage() {
    std::vector<uint32_t> names;
    {
        // The names are swapped out under the lock and deleted outside it, so threads queueing
        // names never wait on GL calls.
        std::lock_guard<std::mutex> lock(m_garbage->mutex);
        names.swap(m_garbage->textures);
    }
    if (names.empty())
        return;
    // GL unbinds a deleted texture, and may give its name to a new one.
    for (Stage& stage : m_stages)
        if (std::find(names.begin(), names.end(), stage.glTexture) != names.end())
            stage.glTexture = kUnknown;
    glDeleteTextures(GLsizei(names.size()), names.data());
}

VertexDeclaration* Device::CreateVertexDeclaration(const VertexElement* elements, uint32_t count) {
    // A null list with a count of 0 makes an empty declaration.
    if (!elements && count != 0)
        return nullptr;
    std::vector<VertexElement> list;
    for (uint32_t i = 0; i < count; ++i) {
        const VertexElement& e = elements[i];
        // Each element is checked against the last enumerators served; one bad element rejects the
        // whole list.
        if (e.stream >= kMaxStreams || uint32_t(e.type) > uint32_t(DeclType::Color) ||
            uint32_t(e.usage) > uint32_t(DeclUsage::TexCoord) || e.usageIndex >= kMaxStages)
            return nullptr;
        list.push_back(e);
    }
    // nothrow new gives null when memory runs out, as the header promises.
    return new (std::nothrow) VertexDeclaration(std::move(list));
}

VertexBuffer* Device::CreateVertexBuffer(uint32_t bytes, uint32_t /*usage*/) {
    if (bytes == 0)
        return nullptr;
    // The () value-initialises the bytes to zero.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes]());
    if (!data)
        return nullptr;
    return new (std::nothrow) VertexBuffer(std::move(data), bytes);
}

IndexBuffer* Device::CreateIndexBuffer(uint32_t bytes) {
    // At least one 16-bit index.
    if (bytes < 2)
        return nullptr;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[bytes]());
    if (!data)
        return nullptr;
    return new (std::nothrow) IndexBuffer(std::move(data), bytes);
}

Texture* Device::CreateTexture(uint32_t width, uint32_t height, uint32_t usage, Format format) {
    if (width == 0 || height == 0 || width > kMaxImageSize || height > kMaxImageSize ||
        (format != Format::A8R8G8B8 && format != Format::X8R8G8B8))
        return nullptr;
    std::unique_ptr<uint32_t[]> texels;
    // A render target keeps no texel copy in memory.
    if (!(usage & kUsageRenderTarget)) {
        texels.reset(new (std::nothrow) uint32_t[size_t(width) * height]());
        if (!texels)
            return nullptr;
    }
    return new (std::nothrow) Texture(m_garbage, width, height, usage, format, std::move(texels));
}

Texture* Device::CreateTextureFromPng(const void* bytes, size_t size, uint32_t usage, std::string& error) {
    Image image;
    if (!DecodePng(bytes, size, image, error))
        return nullptr;
    // The render-target bit is stripped so that the texture gets the in-memory texels the copy
    // below fills.
    Texture* texture = CreateTexture(image.width, image.height, usage & ~kUsageRenderTarget, image.format);
    if (!texture) {
        error = "out of memory for the texture";
        return nullptr;
    }
    // 4 bytes per pixel, matching the u32 texels.
    std::memcpy(texture->m_texels.get(), image.pixels.data(), image.pixels.size() * 4);
    return texture;
}

}  // namespace platform::gfx
