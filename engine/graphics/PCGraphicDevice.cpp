/*
 * Runs the platform OpenGL device for one SDL window. Initialize creates it and keeps only the
 * full screen and multisampling the device grants. RenderFrame draws each tick under the recursive
 * device lock, and ResetDevice rebuilds the device between callback calls with false and true. A
 * frame is first passed through the device's digest; one equal to the shown frame is skipped, and
 * where the back buffer survives only the changed rectangle is redrawn. m_shownValid,
 * m_shownDigest and m_shownOps carry that comparison from frame to frame.
 */
#include "engine/graphics/PCGraphicDevice.h"

#include <string>

#include "engine/core/AGLog.h"
#include "engine/graphics/PCContextManager.h"
#include "engine/graphics/PCRenderTarget.h"
#include "platform/core/Clock.h"

using namespace platform::gfx;

PCGraphicDevice::~PCGraphicDevice() {
    Shutdown();
}

// Maps mode bits to present parameters: modeFlags 6 gives full screen and multisampling, 4 only
// multisampling, and 0 a plain window.
PresentParams PCGraphicDevice::ParamsFor(u32 width, u32 height, u32 modeFlags) const {
    PresentParams params;
    params.width = width;
    params.height = height;
    params.fullscreen = (modeFlags & kModeFullscreen) != 0;
    params.multisample = (modeFlags & kModeMultisample) != 0;
    return params;
}

bool PCGraphicDevice::Initialize(void* window, u32 width, u32 height, u32 modeFlags) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_window = static_cast<SDL_Window*>(window);
    m_width = width;
    m_height = height;
    m_modeFlags = modeFlags;
    m_customRender = 0;
    m_is9Ex = false;
    m_pixelShader2 = false;
    m_failure = "";

    // Full screen is dropped before creation when the display has no mode of this size, so the
    // device is then created windowed.
    m_modeUnavailable = !Device::IsDisplayModeAvailable(m_window, width, height);
    if (m_modeUnavailable)
        m_modeFlags &= ~kModeFullscreen;
    std::string error;
    m_device = Device::Create(m_window, ParamsFor(width, height, m_modeFlags), error);
    if (!m_device) {
        m_failure = error.c_str();
        AGReport("Graphic device: cannot create the OpenGL device (%s).", error.c_str());
        return false;
    }
    // The device may refuse full screen or multisampling; the application adopts the flags.
    const PresentParams& granted = m_device->Granted();
    // Flags are only ever cleared here, so GetModeFlags reports a subset of what was asked.
    if (!granted.fullscreen)
        m_modeFlags &= ~kModeFullscreen;
    if (!granted.multisample)
        m_modeFlags &= ~kModeMultisample;
    m_pixelShader2 = m_device->GetCaps().pixelShader20;
    m_clientRect = {0, 0, i32(width), i32(height)};
    if (PCContextManager* context = PCContextManager::Get()) {
        context->SetDevice(m_device.get());
        context->Set9Ex(m_is9Ex);
    }
    SetDefaultStates();
    m_nextCallbackId = kFirstCallbackId;
    SetFrameCapture(nullptr);
    // m_shownValid is set false below so the first RenderFrame draws in full instead of comparing
    // against nothing.
    m_device->Clear(kClearTarget | kClearZBuffer, kClearColor, 1.0f, 0);
    m_shownValid = false;
    m_active = true;
    return true;
}

// ResetDevice calls this again after each reset, so these sampler, cull, lighting and antialias
// states also hold on the rebuilt device.
void PCGraphicDevice::SetDefaultStates() {
    Device& d = *m_device;
    d.SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Linear);
    d.SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Linear);
    d.SetRenderState(RenderState::CullMode, Cull::CW);
    d.SetRenderState(RenderState::Lighting, 0u);
    d.SetRenderState(RenderState::MultisampleAntialias, 1u);
}

void PCGraphicDevice::RenderFrame() {
    if (!m_device)
        return;
    m_frameSkipped = false;
    m_partialFrame = false;
    // In full screen m_active stands for visibility, while a window asks the device. A hidden
    // frame clears m_shownValid, so the first frame shown again draws in full.
    bool visible = (m_modeFlags & kModeFullscreen) ? m_active : m_device->IsWindowVisible();
    if (!visible) {
        m_shownValid = false;
        platform::SleepMs(kIdleSleepMs);
        return;
    }
    std::unique_lock<std::recursive_mutex> lock(m_lock);
    if (m_device->TestCooperativeLevel() == Result::DeviceNotReset)
        ResetDevice(m_width, m_height, m_modeFlags);
    // Lost, or a reset that did not take: try again at a later frame.
    if (m_device->TestCooperativeLevel() != Result::Ok) {
        m_shownValid = false;
        // The lock is released before sleeping, so other threads that take the device lock are not
        // held up for the idle sleep.
        lock.unlock();
        platform::SleepMs(kIdleSleepMs);
        return;
    }
    m_viewport = {0, 0, m_width, m_height, 0.0f, 1.0f};
    m_device->SetViewport(m_viewport);
    // The last layer's camera leaves the scissor test on; the frame clears the whole buffer.
    // Depth and stencil share a buffer: clearing both at once is much the cheaper.
    m_device->SetRenderState(RenderState::ScissorTestEnable, 0u);
    // The layers pass through the device's digest first: a frame that would draw what the
    // window shows already is neither drawn nor presented. A custom render or a frame capture
    // always draws.
    const bool digested = !m_customRender && !(m_frameCapture && m_frameCapture->enabled);
    u64 digest = 0;
    if (digested) {
        // When digested, the layers are walked twice per drawn frame: once into the digest here
        // and once for real below.
        m_device->BeginDigest();
        m_device->Clear(kClearTarget | kClearZBuffer | kClearStencil, 0, 1.0f, 0);
        AGGraphicDevice::RenderFrame();
        digest = m_device->EndDigest();
        // The frame returns without presenting; the unique_lock releases the device lock on the
        // way out.
        if (m_shownValid && digest == m_shownDigest) {
            m_frameSkipped = true;
            return;
        }
    }
    // Where the back buffer still holds the picture shown, only the part of the window where
    // the frame's clears and draws differ from that picture's is drawn again.
    const bool partial = digested && m_shownValid && m_device->KeepsBackBuffer() && !m_device->DigestReadBack();
    // FrameDamage compares the shown frame's recorded ops with this frame's to get the rectangle
    // to redraw. A full frame uses an empty Rect and sets no clip.
    const Rect damage = partial ? platform::gfx::FrameDamage(m_shownOps, m_device->DigestOps()) : Rect{};
    if (partial)
        m_device->SetFrameClip(&damage);
    m_device->Clear(kClearTarget | kClearZBuffer | kClearStencil, 0, 1.0f, 0);
    m_device->BeginScene();
    if (m_customRender) {
        if (m_customDraw)
            m_customDraw(m_customContext);
    } else {
        AGGraphicDevice::RenderFrame();
    }
    if (m_frameCapture)
        RunFrameCapture();
    m_device->EndScene();
    if (partial)
        m_device->SetFrameClip(nullptr);
    m_device->Present();
    m_shownDigest = digest;
    // A custom-render or capture frame leaves m_shownValid false, so the next frame draws in full
    // rather than comparing against a digest of 0.
    m_shownValid = digested;
    m_partialFrame = partial;
    if (digested)
        m_shownOps = m_device->DigestOps();
}

bool PCGraphicDevice::ResetDevice(u32 width, u32 height, u32 modeFlags) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_device)
        return false;
    CallResetCallbacks(false);
    m_width = width;
    m_height = height;
    m_clientRect = {0, 0, i32(width), i32(height)};
    m_modeUnavailable = !Device::IsDisplayModeAvailable(m_window, width, height);
    m_modeFlags = modeFlags;
    if (m_modeUnavailable)
        m_modeFlags &= ~kModeFullscreen;
    Result result;
    // Reset runs at most twice. If a full-screen reset fails, full screen is cleared, and the
    // windowed attempt ends the loop whatever its result.
    for (;;) {
        result = m_device->Reset(ParamsFor(width, height, m_modeFlags));
        if (result == Result::Ok || !(m_modeFlags & kModeFullscreen))
            break;
        m_modeFlags &= ~kModeFullscreen;
    }
    // Multisampling is cleared only after a successful reset; after a failure the flags keep what
    // was asked, less any full screen dropped above.
    if (result == Result::Ok && !m_device->Granted().multisample)
        m_modeFlags &= ~kModeMultisample;
    m_shownValid = false;
    SetDefaultStates();
    CallResetCallbacks(true);
    return result == Result::Ok;
}

void PCGraphicDevice::Shutdown() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        SetFrameCapture(nullptr);
        // The context manager's device is cleared only when it is this one, so a device set by
        // other code stays in place.
        if (PCContextManager* context = PCContextManager::Get())
            if (context->GetDevice() == m_device.get())
                context->SetDevice(nullptr);
        m_device.reset();
    }
    AGGraphicDevice::Shutdown();
}

AGRenderTarget* PCGraphicDevice::CreateRenderTarget(u32 /*width*/, u32 /*height*/) {
    return new PCRenderTarget();
}

u32 PCGraphicDevice::RegisterResetCallback(void* context, ResetCallback callback) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    u32 id = m_nextCallbackId;
    m_nextCallbackId += kCallbackIdStep;
    if (m_nextCallbackId == 0)
        m_nextCallbackId += kCallbackIdStep;
    m_resetCallbacks.Add({id, context, callback});
    return id;
}

void PCGraphicDevice::UnregisterResetCallback(u32 id) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (u32 i = 0; i < m_resetCallbacks.Count(); ++i)
        if (m_resetCallbacks[i].id == id) {
            m_resetCallbacks.RemoveAt(i);
            return;
        }
}

void PCGraphicDevice::CallResetCallbacks(bool restored) {
    // A callback may unregister itself or others: every call looks its entry up again, so
    // an entry removed meanwhile is never called.
    std::vector<u32> ids;
    for (const ResetEntry& entry : m_resetCallbacks)
        ids.push_back(entry.id);
    for (u32 id : ids)
        for (const ResetEntry& entry : m_resetCallbacks)
            if (entry.id == id) {
                // The entry is copied so the call does not hold a reference into an array the
                // callback may change; the break leaves the scan at once for the same reason.
                ResetEntry call = entry;
                if (call.callback)
                    call.callback(call.context, restored);
                break;
            }
}

void PCGraphicDevice::SetFrameCapture(PCFrameCapture* capture) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Passing the current capture again keeps it; any other pointer, null included, deletes the
    // old one.
    if (m_frameCapture != capture)
        delete m_frameCapture;
    m_frameCapture = capture;
}

void PCGraphicDevice::RunFrameCapture() {
    PCFrameCapture& capture = *m_frameCapture;
    // Nothing happens for a disabled capture, a missing consumer, a zero size or a failed
    // read-back.
    if (!capture.enabled || !capture.consumer || capture.width == 0 || capture.height == 0)
        return;
    if (!m_device->ReadBackBuffer(capture.source, capture.copy))
        return;
    // The destination holds width x height 32-bit pixels: a 320 x 180 capture gives 57600 entries
    // and a 1280-byte pitch, while the source pitch is the copy's width x 4.
    capture.destination.resize(size_t(capture.width) * capture.height);
    ScaleImageBox(capture.copy.pixels.data(), capture.copy.width, capture.copy.height, capture.copy.width * 4,
                  capture.destination.data(), capture.width, capture.height, capture.width * 4);
    AGBitmap bitmap;
    bitmap.pixels = capture.destination.data();
    bitmap.width = capture.width;
    bitmap.height = capture.height;
    bitmap.bytesPerPixel = 4;
    bitmap.pitch = capture.width * 4;
    bitmap.rowOrder = 0;
    capture.consumer->ReceiveBitmap(bitmap);
}
