/*
 * Keeps the window's state in plain fields and serves messages from a queue that the test fills.
 * Create starts watching termination signals, and Destroy or the destructor stops it, once per
 * live window, so the watch count stays balanced. PollMessage turns a noted signal into Terminate
 * at the back of the queue.
 */
#include "platform/window/TestWindowBackend.h"

#include <cstdio>

#include "platform/window/TerminationSignals.h"

namespace platform::window {

bool TestBackend::Create(const WindowDesc& desc) {
    // A failed Create leaves m_alive false, so no watch is started and the destructor stops none.
    if (m_createFails) {
        fprintf(stderr, "Cannot create the window (test backend set to fail).\n");
        return false;
    }
    m_desc = desc;
    m_width = desc.width;
    m_height = desc.height;
    m_fullscreen = desc.fullscreen;
    m_cursorHidden = desc.hideCursor;
    m_alive = true;
    WatchTerminationSignals();
    return true;
}

TestBackend::~TestBackend() {
    if (m_alive)
        StopWatchingTerminationSignals();
}

void TestBackend::Destroy() {
    if (!m_alive)
        return;
    m_alive = false;
    StopWatchingTerminationSignals();
    // Queued after m_alive is cleared, so the Destroy message finds HasWindow() already false.
    Inject(MessageKind::Destroy);
}

bool TestBackend::PollMessage(Message& out) {
    // After Destroy a noted signal stays pending in the shared flag, because nothing takes it
    // here.
    if (m_alive && TakeTerminationRequest())
        Inject(MessageKind::Terminate);
    if (m_queue.empty())
        return false;
    out = m_queue.front();
    m_queue.pop_front();
    ++m_polled;
    return true;
}

void TestBackend::ApplyStyle(bool fullscreen, uint32_t width, uint32_t height) {
    ++m_styleChanges;
    m_fullscreen = fullscreen;
    m_width = width;
    m_height = height;
    // Leaving full screen keeps the corner unchanged until SetPosition moves it.
    if (fullscreen)
        m_left = m_top = 0;
}

void TestBackend::GetClientSize(uint32_t& width, uint32_t& height) const {
    width = m_width;
    height = m_height;
}

void TestBackend::GetPosition(int32_t& left, int32_t& top) const {
    left = m_left;
    top = m_top;
}

void TestBackend::SetPosition(int32_t left, int32_t top) {
    m_left = left;
    m_top = top;
}

}  // namespace platform::window
