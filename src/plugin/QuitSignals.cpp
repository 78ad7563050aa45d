#include "plugin/QuitSignals.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <unistd.h>

namespace
{
int signalPipe[2] { -1, -1 };

// Only async-signal-safe calls in here: write() into a non-blocking pipe, errno kept.
void onQuitSignal (int signalNumber)
{
    const auto savedErrno = errno;
    const auto byte = (char) signalNumber;
    [[maybe_unused]] const auto written = ::write (signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void quitOnMessageThread (int fd)
{
    char bytes[16];

    while (::read (fd, bytes, sizeof (bytes)) > 0)
    {
    }

    // The stock standalone app saves the plugin state here, then quits; its shutdown saves
    // the audio settings and the window position and closes the device.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
} // namespace

void watchQuitSignals()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (signalPipe[0] >= 0 || ! juce::JUCEApplicationBase::isStandaloneApp())
        return;

    if (::pipe (signalPipe) != 0)
    {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }

    for (const auto fd : signalPipe)
    {
        ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) | O_NONBLOCK);
        ::fcntl (fd, F_SETFD, FD_CLOEXEC);
    }

    juce::LinuxEventLoop::registerFdCallback (signalPipe[0], quitOnMessageThread);

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = (int) (SA_RESTART | SA_RESETHAND); // a second signal takes the default action

    for (const auto signalNumber : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction (signalNumber, &action, nullptr);
}

#else

void watchQuitSignals() {}

#endif
