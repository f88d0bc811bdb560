/*
 * Makes SDL the default window backend, and shows an SDL error box only when the video driver is
 * unset, x11 or wayland and a display variable is set, returning false otherwise.
 */
#include <cstdlib>
#include <cstring>

#include "platform/window/SdlWindowBackend.h"

namespace platform::window {

Backend* CreateDefaultBackend() {
    return new SdlBackend;
}

bool ShowErrorBox(const char* title, const char* text) {
    auto set = [](const char* name) {
        const char* value = getenv(name);
        return value && *value ? value : nullptr;
    };
    const char* driver = set("SDL_VIDEODRIVER");
    if (driver && strcmp(driver, "x11") != 0 && strcmp(driver, "wayland") != 0)
        return false;
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0;
}

}  // namespace platform::window
