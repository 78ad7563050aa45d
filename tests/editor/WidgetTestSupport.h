#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <string>

// The message loop step that JUCE's own dispatch loops use on Linux; JUCE declares it only
// inside its sources.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// Runs the message loop for the given real time, so that timers fire. The messages already
// waiting run first in any case: a busy machine may start this call after its time is up.
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

// Runs the message loop until a condition holds or the time is up; true when it holds.
// Waits on what the machine does (repaints, fades, asynchronous menus) without assuming
// how fast a busy machine does it.
inline bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        pumpMessages (5);
    }

    return true;
}

// A window on the (virtual) desktop holding one widget, with a mouse that goes through
// the window's peer like a real one: hover, click counting, drags and double clicks are
// JUCE's own. The real pointer rests on the widget's centre. Event times are made up, so
// click counting does not depend on the speed of the machine; timers run on real time.
class MouseHarness
{
public:
    explicit MouseHarness (juce::Component& widget, int width = 80, int height = 100)
    {
        // Every window centres on the same screen point, so that test programs running side
        // by side on one display all want the real pointer at the same place.
        host.setBounds (pointerRest.x - width / 2, pointerRest.y - height / 2, width, height);
        widget.setBounds (0, 0, width, height);
        host.addAndMakeVisible (widget);
        host.addToDesktop (0);  // see BareXServer.cpp for running on a bare X server
        host.setVisible (true);
        // Each window starts its own clock well after the last one's events.
        time = lastEventTime() += 60000;

        // Hover tests (isMouseOver) read the real pointer: put it on the widget too, and
        // let the window take the motion it causes before the made-up events start.
        juce::Desktop::setMousePosition (pointerRest);
        pumpMessages (30);
        move (centre());
    }

    ~MouseHarness()
    {
        juce::ModifierKeys::currentModifiers = {};
        host.removeFromDesktop();
    }

    void move (juce::Point<float> position, juce::ModifierKeys mods = {})
    {
        send (position, mods);
    }

    void press (juce::Point<float> position, juce::ModifierKeys mods)
    {
        send (position, mods);
    }

    void release (juce::Point<float> position)
    {
        // The keys stay as they were; only the buttons go up.
        send (position, juce::ModifierKeys::currentModifiers.withoutMouseButtons());
    }

    // A press and a release at the widget's centre, gapMs after the previous event.
    void click (juce::ModifierKeys mods, int gapMs = 30)
    {
        advance (gapMs);
        press (centre(), mods);
        advance (20);
        release (centre());
    }

    void advance (int milliseconds) { time = (lastEventTime() += milliseconds); }

    juce::Point<float> centre() const { return host.getLocalBounds().getCentre().toFloat(); }

    juce::Component host;

    static constexpr juce::Point<int> pointerRest { 300, 300 };

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods)
    {
        juce::ModifierKeys::currentModifiers = mods;

        if (auto* peer = host.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
    }

    static juce::int64& lastEventTime()
    {
        static juce::int64 t = juce::Time::currentTimeMillis();
        return t;
    }

    juce::int64 time = 0;
};

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys controlLeftButton { juce::ModifierKeys::leftButtonModifier
                                                    | juce::ModifierKeys::ctrlModifier };

// Paints a function into a fresh opaque black image.
inline juce::Image renderImage (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    paint (g);
    return image;
}

// Whether a pixel is close to an expected colour, channel by channel.
inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 4)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
        && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

inline std::string describe (juce::Colour c)
{
    return c.toDisplayString (false).toStdString();
}
