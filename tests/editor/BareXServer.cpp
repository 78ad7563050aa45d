#include <X11/Xlib.h>

#include <initializer_list>

namespace
{
// JUCE looks up some window-manager atoms without creating them when it opens the display,
// and later sets window properties with them; on an X server without a window manager
// (Xvfb) they do not exist and creating a window dies with BadAtom. This program creates
// them before JUCE starts. The connection stays open, since the server forgets its atoms
// when its last client leaves.
bool createWindowManagerAtoms()
{
    static Display* const display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                              "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                              "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL" })
        XInternAtom (display, name, False);

    XFlush (display);

    // JUCE installs its forgiving X error handler only inside a standalone app; a test
    // program keeps Xlib's default one, which ends the process on any error, from inside
    // the event handler, running the static destructors under JUCE's feet. A window that
    // another client destroys while JUCE asks about it (focus changes, drags) is an
    // ordinary race on a shared display, not a fault of the test: ignore such errors as
    // the app does. Every GUI test program links this file (tests/CMakeLists.txt).
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    return true;
}

[[maybe_unused]] const bool atomsCreated = createWindowManagerAtoms();
} // namespace
