/*
 * Drives the application's life: Initialize runs kStartSteps in table order and stops at the first
 * step that returns false, Shutdown runs all of kStopSteps, and Run pumps window messages and
 * ticks the game in between. Each manager is created by its step and published through its class's
 * SetInstance. The tick and the delete steps here look managers up again through Get, so one that
 * was never created is skipped. A step hook shared by every instance is told each step's name as
 * it runs. Shutdown may be called twice, since the destructor calls it again.
 */
#include "engine/core/PCApplicationImpl.h"

#include "engine/core/AGAppEventsHandler.h"
#include "engine/core/AGApplicationGraphics.h"
#include "engine/core/AGAudioManager.h"
#include "engine/core/AGGameContext.h"
#include "engine/core/AGLog.h"
#include "engine/core/AGRadixManager.h"
#include "engine/core/AGStatsManager.h"
#include "engine/core/AGVideoPlayer.h"
#include "engine/core/PCTimerManager.h"
#include "platform/core/AlertableSleep.h"
#include "platform/core/Clock.h"

namespace {
// Process-wide, not per instance: SetStepHook on any application replaces the hook for all of
// them, and the context is handed back unchanged on every call.
PCApplicationImpl::StepHook g_stepHook = nullptr;
void* g_stepHookContext = nullptr;
}  // namespace

// The caller owns the returned object; it starts unstarted, so deleting it before Initialize runs
// no stop step.
AGApplicationImpl* CreatePCApplicationImpl() {
    return new PCApplicationImpl();
}

void PCApplicationImpl::SetStepHook(StepHook hook, void* context) {
    g_stepHook = hook;
    g_stepHookContext = context;
}

// Each manager is published through its class's instance pointer as soon as it exists, so
// later steps can reach it.
const PCApplicationImpl::Step<PCApplicationImpl::StartFn> PCApplicationImpl::kStartSteps[] = {
    {"PCLog", &PCApplicationImpl::CreateLog},
    {"InitRegistryKey", &PCApplicationImpl::InitRegistryKey},
    // Before anything is read or written: a second game on the save folder ends here.
    {"SaveFolderLock", &PCApplicationImpl::LockSaveFolder},
    {"CreateMainWindow", &PCApplicationImpl::CreateMainWindow},
    {"DetectUILanguage", &PCApplicationImpl::DetectUILanguage},
    {"PCThreadingManager", &PCApplicationImpl::CreateThreadingManager},
    {"PCJobsManager", &PCApplicationImpl::CreateJobsManager},
    {"AGRadixManager", &PCApplicationImpl::CreateRadixManager},
    {"PCTimerManager", &PCApplicationImpl::CreateTimerManager},
    {"PCGraphicDevice", &PCApplicationImpl::CreateGraphicDeviceObject},
    {"AGAudioManager", &PCApplicationImpl::CreateAudioManager},
    {"AGVideoPlayer", &PCApplicationImpl::CreateVideoPlayer},
    {"AGResourceManager", &PCApplicationImpl::CreateResourceManager},
    {"AGMemoryPoolManager", &PCApplicationImpl::CreateMemoryPoolManager},
    {"PCFileManager", &PCApplicationImpl::CreateFileManager},
    {"PCContextManager", &PCApplicationImpl::CreateContextManager},
    {"AGDeviceManager", &PCApplicationImpl::CreateDeviceManager},
    {"AGAppEventsHandler", &PCApplicationImpl::CreateAppEventsHandler},
    {"TimerInitialize", &PCApplicationImpl::InitializeTimer},
    {"PCSavegameManager", &PCApplicationImpl::CreateSavegameManager},
    {"AGStatsManager", &PCApplicationImpl::CreateStatsManager},
    {"ResourceProviders", &PCApplicationImpl::RegisterResourceProviders},
    {"MemoryMapping", &PCApplicationImpl::LoadMemoryMapping},
    {"GraphicDevice", &PCApplicationImpl::CreateGraphicDevice},
};

// The worker is stopped first: its jobs (archive mounts) use the resource manager and the
// named heaps, which go before the jobs manager itself.
const PCApplicationImpl::Step<PCApplicationImpl::StopFn> PCApplicationImpl::kStopSteps[] = {
    {"StopJobbers", &PCApplicationImpl::StopJobbers},
    {"AGVideoPlayer", &PCApplicationImpl::DeleteVideoPlayer},
    {"AGAudioManager", &PCApplicationImpl::DeleteAudioManager},
    {"PCGraphicDevice", &PCApplicationImpl::DeleteGraphicDevice},
    {"PCFileManager", &PCApplicationImpl::DeleteFileManager},
    {"PCContextManager", &PCApplicationImpl::DeleteContextManager},
    {"PCTimerManager", &PCApplicationImpl::DeleteTimerManager},
    {"AGRadixManager", &PCApplicationImpl::DeleteRadixManager},
    {"AGResourceManager", &PCApplicationImpl::DeleteResourceManager},
    {"AGMemoryPoolManager", &PCApplicationImpl::DeleteMemoryPoolManager},
    {"AGDeviceManager", &PCApplicationImpl::DeleteDeviceManager},
    {"AGAppEventsHandler", &PCApplicationImpl::DeleteAppEventsHandler},
    {"PCSavegameManager", &PCApplicationImpl::DeleteSavegameManager},
    {"SaveFolderLock", &PCApplicationImpl::UnlockSaveFolder},
    {"AGStatsManager", &PCApplicationImpl::DeleteStatsManager},
    {"PCJobsManager", &PCApplicationImpl::DeleteJobsManager},
    {"PCThreadingManager", &PCApplicationImpl::DeleteThreadingManager},
    {"MainWindow", &PCApplicationImpl::DestroyMainWindow},
    {"PCLog", &PCApplicationImpl::DeleteLog},
};

PCApplicationImpl::~PCApplicationImpl() {
    // Nothing left to do when Shutdown already ran.
    Shutdown();
}

bool PCApplicationImpl::Initialize() {
    // Set before the first step, so a start-up that fails part way still lets Shutdown run the
    // whole stop table over whatever was created.
    m_started = true;
    for (const auto& step : kStartSteps) {
        // The hook hears a step's name before the step runs, so after a failed start the last name
        // it got is the step that failed.
        if (g_stepHook)
            g_stepHook(g_stepHookContext, step.name, true);
        // Calls the step through its pointer-to-member; a false result returns at once, leaving
        // the later steps unrun and m_started still true.
        if (!(this->*step.run)())
            return false;
    }
    return true;
}

void PCApplicationImpl::Shutdown() {
    if (!m_started)
        return;
    // Stop steps return nothing, so there is no early exit: every step in the table runs.
    for (const auto& step : kStopSteps) {
        if (g_stepHook)
            g_stepHook(g_stepHookContext, step.name, false);
        (this->*step.run)();
    }
    // Cleared last, so the destructor's second call returns at the guard above.
    m_started = false;
}

void PCApplicationImpl::Quit() {
    // Asks for a close the same way the window's close button does: WindowProc handles the
    // CloseRequest and destroys the window unless the close callback refuses.
    if (!HasWindow())
        return;
    platform::window::Message close;
    close.kind = platform::window::MessageKind::CloseRequest;
    m_window->Post(close);
}

void PCApplicationImpl::Run(AGGameContext& context) {
    // A fatal error left over from an earlier run would otherwise end this loop before its first
    // tick.
    AGClearFatalError();
    context.Initialize();
    if (!m_window) {
        // Nothing can post the quit message: the game starts and stops without a tick.
        AGReport("The run loop has no window.");
        context.Shutdown();
        return;
    }
    m_tickStart = platform::NowNs();
    bool quit = false;
    // A missing file the game cannot run without ends the run (reported where it was found).
    while (!quit && !AGFatalErrorRaised()) {
        platform::window::Message message;
        // Messages take priority: a tick runs only on an iteration that finds the queue empty.
        if (m_window->PollMessage(message)) {
            // Every waiting message is dispatched before the next tick.
            do {
                if (message.kind == platform::window::MessageKind::Quit) {
                    quit = true;
                    // This break leaves only the inner loop; the continue below returns to the
                    // while test, which then sees quit.
                    break;
                }
                DispatchMessage(message);
            } while (m_window->PollMessage(message));
            continue;
        }
        // Ticks run while the window exists, active or not; after it is gone only the
        // quit message is awaited.
        if (m_window->HasWindow())
            Tick(context);
        else
            platform::SleepMs(1);
    }
    // Reached on quit and on a fatal error alike, so a context that was initialized is shut down
    // once on either path.
    context.Shutdown();
}

void PCApplicationImpl::Tick(AGGameContext& context) {
    m_tickStart = platform::NowNs();
    PCTimerManager* timer = PCTimerManager::Get();
    // The frame length given to the game when there is no timer manager, close to the kMinTickNs
    // floor.
    u32 frameMs = 16;
    if (timer) {
        timer->Update();
        frameMs = timer->GetFrameMs();
    }
    context.Update(frameMs);
    if (AGAudioManager* audio = AGAudioManager::Get())
        audio->Update();
    if (AGVideoPlayer* video = AGVideoPlayer::Get())
        video->Update();
    RenderFrame();
    PollDevices();
    platform::AlertableSleep(0);
    // A skipped frame did not wait for the display either.
    if (!m_window->IsVsyncPaced() || (m_graphics && m_graphics->FrameSkipped())) {
        // Example: a tick that took 4 ms (4000000 ns) sleeps 12666667 ns more to reach kMinTickNs,
        // and a tick longer than the floor does not sleep, which keeps unpaced frames near 60 per
        // second.
        u64 elapsed = platform::NowNs() - m_tickStart;
        if (elapsed < kMinTickNs)
            platform::SleepNs(kMinTickNs - elapsed);
    }
}

// --- Core managers -------------------------------------------------------------------

bool PCApplicationImpl::CreateLog() {
    // This is the first start step, so the instance and the global reporter point at the log
    // before its Initialize runs and before any later step can report.
    PCLog* log = new PCLog();
    PCLog::SetInstance(log);
    g_pLogReporter = log;
    log->Initialize();
    return true;
}

void PCApplicationImpl::DeleteLog() {
    PCLog* log = PCLog::Get();
    if (!log)
        return;
    log->Shutdown();
    // Cleared only while it still points at this log, so a reporter installed elsewhere stays.
    if (g_pLogReporter == log)
        g_pLogReporter = nullptr;
    // The instance pointer is cleared before the delete, so no Get can return the freed object.
    PCLog::SetInstance(nullptr);
    delete log;
}

bool PCApplicationImpl::CreateRadixManager() {
    AGRadixManager* radix = new AGRadixManager();
    AGRadixManager::SetInstance(radix);
    radix->Reserve(0, 256);
    radix->Reserve(1, 64);
    return true;
}

void PCApplicationImpl::DeleteRadixManager() {
    AGRadixManager* radix = AGRadixManager::Get();
    if (!radix)
        return;
    radix->FreeBuffers();
    AGRadixManager::SetInstance(nullptr);
    delete radix;
}

bool PCApplicationImpl::CreateTimerManager() {
    PCTimerManager::SetInstance(new PCTimerManager());
    return true;
}

// The timer is created early but initialized only at this later step; a missing timer is skipped
// here, and Tick then falls back to 16 ms.
bool PCApplicationImpl::InitializeTimer() {
    if (PCTimerManager* timer = PCTimerManager::Get())
        timer->Initialize();
    return true;
}

void PCApplicationImpl::DeleteTimerManager() {
    PCTimerManager* timer = PCTimerManager::Get();
    if (!timer)
        return;
    timer->Shutdown();
    PCTimerManager::SetInstance(nullptr);
    delete timer;
}

bool PCApplicationImpl::CreateAudioManager() {
    AGAudioManager::SetInstance(new AGAudioManager());
    return true;
}

// No shutdown call, unlike the log and the timer: the pointer is cleared and the object deleted,
// and deleting a null Get result does nothing.
void PCApplicationImpl::DeleteAudioManager() {
    AGAudioManager* audio = AGAudioManager::Get();
    AGAudioManager::SetInstance(nullptr);
    delete audio;
}

bool PCApplicationImpl::CreateVideoPlayer() {
    AGVideoPlayer::SetInstance(new AGVideoPlayer());
    return true;
}

void PCApplicationImpl::DeleteVideoPlayer() {
    AGVideoPlayer* video = AGVideoPlayer::Get();
    AGVideoPlayer::SetInstance(nullptr);
    delete video;
}

bool PCApplicationImpl::CreateAppEventsHandler() {
    AGAppEventsHandler::SetInstance(new AGAppEventsHandler());
    return true;
}

void PCApplicationImpl::DeleteAppEventsHandler() {
    AGAppEventsHandler* events = AGAppEventsHandler::Get();
    AGAppEventsHandler::SetInstance(nullptr);
    delete events;
}

bool PCApplicationImpl::CreateStatsManager() {
    AGStatsManager::SetInstance(new AGStatsManager());
    return true;
}

void PCApplicationImpl::DeleteStatsManager() {
    AGStatsManager* stats = AGStatsManager::Get();
    AGStatsManager::SetInstance(nullptr);
    delete stats;
}
