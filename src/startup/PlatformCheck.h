#pragma once

#include <memory>
#include <string>

// Decides, before the application object exists, whether Qt can open a window here.
// Qt aborts with a long plugin message when it cannot; this says why in one line.
struct PlatformCheck
{
    // Empty when the program may start; otherwise the one line to print before exiting with 1.
    std::string refusal;
    // The X connection the check opened. Held until Qt has opened its own: a server whose
    // last client leaves resets, and a connection made during the reset fails.
    std::shared_ptr<void> xConnection;
};

// Reads the platform arguments Qt takes (-platform, -display) and the environment
// (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY). Where a Wayland session has no Qt Wayland
// plugin, or its compositor does not answer, but an X server stands beside it, sets
// QT_QPA_PLATFORM=xcb so that XWayland is used.
PlatformCheck CheckPlatform(int argc, char **argv);
