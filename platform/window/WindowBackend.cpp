/*
 * Chooses what CreateBackend builds through a replaceable factory pointer. Also recognises
 * software GL renderers by name and sets llvmpipe's thread count from the processors this process
 * may use.
 */
#include "platform/window/WindowBackend.h"

#include <sched.h>

#include <cstdlib>
#include <string>

namespace platform::window {

namespace {
BackendFactory g_factory = nullptr;
}

Backend* CreateBackend() {
    return g_factory ? g_factory() : CreateDefaultBackend();
}

void SetBackendFactory(BackendFactory factory) {
    g_factory = factory;
}

bool IsSoftwareRenderer(const char* glRenderer) {
    if (!glRenderer)
        return false;
    std::string lower(glRenderer);
    // Only ASCII letters are lowered, so "LLVMpipe" still matches "llvmpipe".
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(name) != std::string::npos)
            return true;
    return false;
}

const char* RasteriserThreadsFor(int cpus) {
    // For example, 2 processors give "0", while 4, or a count of 0, give null.
    return cpus >= 1 && cpus <= 2 ? "0" : nullptr;
}

void ChooseRasteriserThreads() {
    if (getenv("LP_NUM_THREADS"))
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    // When the affinity cannot be read, the variable stays unset.
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return;
    if (const char* threads = RasteriserThreadsFor(CPU_COUNT(&set)))
        setenv("LP_NUM_THREADS", threads, 0);
}

}  // namespace platform::window
