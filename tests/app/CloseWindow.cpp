// Asks a top-level X11 window to close the way a window manager would (WM_DELETE_WINDOW),
// so the app under test goes through its normal quit path.
// Usage: tovrani_close_window "<window name>" [timeout seconds] [--wait-only]; prints "ready"
// once the app may start, and exits 0 once the request is sent (with --wait-only: once the
// window is on screen, without closing it).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <thread>

namespace
{
Window findWindow (Display* display, Window parent, const char* name)
{
    // JUCE writes WM_NAME as UTF8_STRING, which XFetchName (STRING only) does not read.
    XTextProperty windowName {};
    if (XGetWMName (display, parent, &windowName) != 0 && windowName.value != nullptr)
    {
        const bool matches = std::strcmp (reinterpret_cast<const char*> (windowName.value), name) == 0;
        XFree (windowName.value);
        if (matches)
            return parent;
    }

    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return 0;

    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = findWindow (display, children[i], name);

    if (children != nullptr)
        XFree (children);

    return found;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <window name> [timeout seconds]\n", argv[0]);
        return 2;
    }

    const int timeoutSeconds = argc > 2 ? std::atoi (argv[2]) : 20;
    const bool waitOnly = argc > 3 && std::strcmp (argv[3], "--wait-only") == 0;
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "no X display\n");
        return 2;
    }

    // JUCE looks the window-manager atoms up only if they exist when it starts, and a bare
    // Xvfb server has none (it also drops them whenever its last client disconnects). Create
    // them as a window manager would, and keep this connection open until the request is sent.
    for (const char* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING" })
        XInternAtom (display, name, False);

    XSync (display, False);
    std::printf ("ready\n");
    std::fflush (stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (timeoutSeconds);
    Window window = 0;

    XWindowAttributes attributes {};

    // Wait until the window is on screen: a request sent to a window that is still being set
    // up may arrive before the app listens for it.
    while (std::chrono::steady_clock::now() < deadline)
    {
        window = findWindow (display, DefaultRootWindow (display), argv[1]);

        if (window != 0 && XGetWindowAttributes (display, window, &attributes) != 0
            && attributes.map_state == IsViewable)
            break;

        window = 0;
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    }

    if (window == 0)
    {
        std::fprintf (stderr, "window \"%s\" did not appear on screen\n", argv[1]);
        XCloseDisplay (display);
        return 1;
    }

    std::printf ("found window \"%s\" %dx%d\n", argv[1], attributes.width, attributes.height);

    if (waitOnly)
    {
        XCloseDisplay (display);
        return 0;
    }

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
    XCloseDisplay (display);
    return 0;
}
