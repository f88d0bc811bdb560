/*
 * Formats printf-style messages into whole lines and sends each line to one place: the sink
 * installed with AGSetLogSink, else standard error when the environment variable is set, else
 * nowhere. AGReport first offers the line to g_pLogReporter when one is set. AGReportFatal also
 * makes sure the line reaches standard error, and raises a flag that stays set until
 * AGClearFatalError.
 */
#include "engine/core/AGLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

AGLog* g_pLogReporter = nullptr;

namespace {

std::atomic<bool> g_fatalError{false};

bool LogGoesToStderr() {
    // The variable is read once, on the first log call, so setting it later has no effect.
    static const bool toStderr = getenv("TALLYVOX_LOG") != nullptr;
    return toStderr;
}

std::mutex g_sinkLock;
AGLogSinkFn g_sink = nullptr;
void* g_sinkContext = nullptr;

// The whole formatted line, however long: a path or a message is never cut.
std::string Format(const char* format, va_list args) {
    char small[512];
    va_list again;
    // The first vsnprintf consumes args, so the copy feeds the second pass.
    va_copy(again, args);
    const int length = vsnprintf(small, sizeof small, format, args);
    std::string line;
    if (length < 0) {
        line = format;
    } else if (size_t(length) < sizeof small) {
        line.assign(small, size_t(length));
    } else {
        // A 600-character message overflows the 512-byte buffer, so the string is sized to 600 and
        // the second pass writes 600 characters plus the terminator std::string keeps.
        line.resize(size_t(length));
        vsnprintf(line.data(), line.size() + 1, format, again);
    }
    va_end(again);
    return line;
}

void EmitV(const char* format, va_list args) {
    AGLogEmit(Format(format, args).c_str());
}

}  // namespace

void AGSetLogSink(AGLogSinkFn sink, void* context) {
    std::lock_guard<std::mutex> lock(g_sinkLock);
    g_sink = sink;
    g_sinkContext = context;
}

void AGLogEmit(const char* line) {
    // The lock is held while the sink runs, so a sink that logs through AGLogEmit would block on
    // this non-recursive mutex.
    std::lock_guard<std::mutex> lock(g_sinkLock);
    if (g_sink) {
        g_sink(g_sinkContext, line);
        return;
    }
    if (LogGoesToStderr())
        fprintf(stderr, "%s\n", line);
}

void PCLog::Report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    EmitV(format, args);
    va_end(args);
}

void AGReport(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (g_pLogReporter == nullptr)
        EmitV(format, args);
    else
        g_pLogReporter->Report("%s", Format(format, args).c_str());
    va_end(args);
}

void AGReportFatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = Format(format, args);
    va_end(args);
    AGReport("%s", line.c_str());
    bool shown;
    {
        std::lock_guard<std::mutex> lock(g_sinkLock);
        shown = !g_sink && LogGoesToStderr();
    }
    if (!shown)
        fprintf(stderr, "%s\n", line.c_str());
    g_fatalError.store(true);
}

bool AGFatalErrorRaised() {
    return g_fatalError.load();
}

void AGClearFatalError() {
    g_fatalError.store(false);
}
