// Asks a top-level X11 window to close the way a window manager would (WM_DELETE_WINDOW),
// so the app under test goes through its normal quit path.
// Usage: tovrani_close_window "<window name>" [timeout seconds] [--wait-only] [--pid-file FILE];
// prints "ready" once the app may start, and exits 0 once the window has gone after the
// request, or the time is up (with --wait-only: once the window is on screen, without
// closing it). With --pid-file only a
// window of the process whose id the file holds (written once the app has started) counts,
// so app tests that run at the same time on one display never touch each other's windows.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <thread>

namespace
{
// The _NET_WM_PID that JUCE sets on its windows, or -1.
long windowProcessId (Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;

    if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                            &type, &format, &count, &remaining, &data) == Success
        && data != nullptr && format == 32 && count == 1)
        pid = (long) *reinterpret_cast<unsigned long*> (data);

    if (data != nullptr)
        XFree (data);

    return pid;
}

long processIdFromFile (const char* path)
{
    long pid = -1;

    if (FILE* file = std::fopen (path, "r"))
    {
        if (std::fscanf (file, "%ld", &pid) != 1)
            pid = -1;

        std::fclose (file);
    }

    return pid;
}

// wantedPid < 0: any process.
Window findWindow (Display* display, Window parent, const char* name, long wantedPid)
{
    // JUCE writes WM_NAME as UTF8_STRING, which XFetchName (STRING only) does not read.
    XTextProperty windowName {};
    if (XGetWMName (display, parent, &windowName) != 0 && windowName.value != nullptr)
    {
        const bool matches = std::strcmp (reinterpret_cast<const char*> (windowName.value), name) == 0
                             && (wantedPid < 0 || windowProcessId (display, parent) == wantedPid);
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
        found = findWindow (display, children[i], name, wantedPid);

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
    bool waitOnly = false;
    const char* pidFile = nullptr;

    for (int i = 3; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--wait-only") == 0)
            waitOnly = true;
        else if (std::strcmp (argv[i], "--pid-file") == 0 && i + 1 < argc)
            pidFile = argv[++i];
    }

    // Windows of other programs on the display may vanish while the tree is walked; a query
    // on one then fails and is skipped instead of ending this program.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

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
        const auto wantedPid = pidFile != nullptr ? processIdFromFile (pidFile) : -1L;

        if (pidFile == nullptr || wantedPid > 0)
            window = findWindow (display, DefaultRootWindow (display), argv[1], wantedPid);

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

    // Xlib in the app can take the request off the socket into its own queue while it waits
    // for something else; with nothing more arriving, an idle app then never looks at it.
    // A window manager's traffic would wake it: here the request is sent again, every half
    // second, until the window is gone (or the time is up).
    do
    {
        XSendEvent (display, window, False, NoEventMask, &event);
        XFlush (display);
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
    } while (std::chrono::steady_clock::now() < deadline && XGetWindowAttributes (display, window, &attributes) != 0
             && attributes.map_state == IsViewable);

    XCloseDisplay (display);
    return 0;
}
