/*
 * Runs posted jobs on one worker thread. Start builds a shared Worker holding the job ring and an
 * auto-reset event, then the thread. Post pushes from a single producer thread and calls Wake when
 * the ring reports its first pending job. Stop stores an exit request, wakes the worker and waits
 * a bounded time. The Worker is held both by this object and by the thread, so an abandoned worker
 * keeps its ring and event alive.
 */
#include "engine/core/PCJobber.h"

#include <cassert>

#include "engine/core/AGLog.h"
#include "platform/thread/Event.h"
#include "platform/thread/Thread.h"

// What the worker thread touches. Shared with the thread, so that an abandoned worker never
// runs on freed memory.
struct PCJobber::Worker {
    std::atomic<u32> state{kStateCreated};
    platform::Event event{false, false};  // auto-reset
    PCJobRing jobs;
};

namespace {
#ifndef NDEBUG
thread_local char t_threadTag;
#endif
}  // namespace

PCJobber::~PCJobber() {
    Stop();
}

bool PCJobber::Start(u32 /*reserved*/, u32 capacity, u32 affinityMask, bool ring, u32 /*reserved2*/) {
    if (m_worker)
        return false;
    if (!ring) {
        AGReport("PCJobber: only the job ring is available");
        return false;
    }
    auto worker = std::make_shared<Worker>();
    if (!worker->jobs.Setup(capacity))
        return false;
    // The thread gets its own heap-held reference to the Worker; if thread creation fails it is
    // deleted here instead.
    auto* context = new std::shared_ptr<Worker>(worker);
    m_thread = platform::Thread::Create(0, &PCJobber::WorkerRoutine, context);
    if (!m_thread) {
        delete context;
        return false;
    }
    if (affinityMask != 0)
        m_thread->SetAffinity(affinityMask);
    m_affinityMask = affinityMask;
    m_worker = std::move(worker);
    return true;
}

u32 PCJobber::WorkerRoutine(void* context) {
    // Takes over the reference Start handed in, so the Worker outlives Stop resetting m_worker.
    std::shared_ptr<Worker> worker = std::move(*static_cast<std::shared_ptr<Worker>*>(context));
    delete static_cast<std::shared_ptr<Worker>*>(context);
    for (;;) {
        worker->event.Wait(platform::kWaitInfinite);
        // The event only wakes; the state says why, and a wake in any other state just waits
        // again.
        const u32 state = worker->state.load(std::memory_order_acquire);
        if (state == kStateExitRequested)
            return 0;
        if (state == kStateRunRequested)
            worker->jobs.RunAll();
    }
}

void PCJobber::Stop() {
    if (!m_worker)
        return;
    // The state is stored with release before the event is set, so the worker's acquire load after
    // waking sees the exit request.
    m_worker->state.store(kStateExitRequested, std::memory_order_release);
    m_worker->jobs.Interrupt();
    m_worker->event.Set();
    // On time-out the thread keeps running; its own reference keeps the Worker valid after
    // m_worker is reset.
    if (!m_thread->Wait(m_stopTimeoutMs))
        AGReport("PCJobber: the worker did not stop within %u ms and is abandoned", m_stopTimeoutMs);
    delete m_thread;  // joins an ended thread, detaches a running one
    m_thread = nullptr;
    m_worker.reset();
}

bool PCJobber::Post(AGJobFn function, uintptr_t argument) {
    if (!m_worker)
        return false;
#ifndef NDEBUG
    // Debug builds remember the first posting thread by the address of its thread_local tag and
    // assert that every later post comes from that thread.
    if (!m_producer)
        m_producer = &t_threadTag;
    assert(m_producer == &t_threadTag && "PCJobber::Post from a second thread");
#endif
    if (!m_worker->jobs.Push(function, argument))
        return false;
    if (m_worker->jobs.IsFirstPending())
        Wake();
    return true;
}

i32 PCJobber::Count() const {
    return m_worker ? m_worker->jobs.Count() : 0;
}

u32 PCJobber::Room() const {
    return m_worker ? m_worker->jobs.Room() : 0;
}

void PCJobber::Wake() {
    if (!m_worker)
        return;
    m_worker->state.store(kStateRunRequested, std::memory_order_release);
    m_worker->event.Set();
}

void PCJobber::Interrupt() {
    if (m_worker)
        m_worker->jobs.Interrupt();
}

// Runs the ring's pending jobs on the calling thread; false when not started.
bool PCJobber::RunJobs() {
    return m_worker ? m_worker->jobs.RunAll() : false;
}
