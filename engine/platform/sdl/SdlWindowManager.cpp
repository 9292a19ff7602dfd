// SPDX-License-Identifier: MIT
#include "platform/sdl/SdlWindowManager.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(ORBVEIL_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace ov {

bool displayAvailable() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

bool windowManagerRuns() {
#if defined(ORBVEIL_HAVE_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;
    // A running window manager names its own window in this property of the root window.
    bool runs = false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check != 0) {  // else the name was never made: no manager ever set it
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                              &format, &count, &after, &data);
        runs = status == Success && type == XA_WINDOW && count == 1;
        if (data) XFree(data);
    }
    XCloseDisplay(display);
    return runs;
#else
    return true;
#endif
}

}  // namespace ov
