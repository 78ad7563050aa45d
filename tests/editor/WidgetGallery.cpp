// Renders every look of the shared widgets into one PNG, so the drawing can be checked by
// eye: tovrani_widget_gallery <output.png>

#include "editor/PluginEditor.h"

#include <BinaryData.h>

#include <iostream>
#include <memory>

namespace
{
using CaldLookAndFeel = TovraniAudioProcessorEditor::CaldLookAndFeel;
using ContextSlider = TovraniAudioProcessorEditor::ContextSlider;
using DiceButton = TovraniAudioProcessorEditor::DiceButton;
using SvgActionButton = TovraniAudioProcessorEditor::SvgActionButton;

// Fill for the whole image. main paints it once, before any row, so every sample sits on the same
// ground.
const juce::Colour pageBackground { 0xff0d0f15 };
const juce::Colour captionColour { 0xff8d8a9c };

// Wraps the one Graphics context that every row draws into. place paints a whole component at an
// offset and captions it; label and heading write text. The public g lets rows that call the
// look-and-feel directly set their own origin.
class Gallery
{
public:
    // Keeps only a reference, so the Graphics must outlive the Gallery; main creates both in the
    // same scope.
    explicit Gallery (juce::Graphics& graphics) : g (graphics) {}

    // Paints a component at (x, y) with its caption below.
    void place (juce::Component& c, int x, int y, const juce::String& caption)
    {
        {
            // The saved state restores origin and clip when the inner block ends, so the caption
            // is placed in page coordinates and not shifted a second time by (x, y).
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, y);
            // Paints the component and its children, such as a slider's text box, even though the
            // component is on no window.
            c.paintEntireComponent (g, false);
        }
        // The caption box is at least 90 px wide, so a 40 px dice still gets a readable caption;
        // it starts 2 px below the component.
        label (caption, x, y + c.getHeight() + 2, juce::jmax (c.getWidth(), 90));
    }

    void label (const juce::String& text, int x, int y, int width)
    {
        g.setColour (captionColour);
        g.setFont (11.0f);
        // At most two lines in a 28 px box, squeezed to fit the width, so long captions stay under
        // their own widget.
        g.drawFittedText (text, x, y, width, 28, juce::Justification::centredTop, 2);
    }

    void heading (const juce::String& text, int y)
    {
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (15.0f, juce::Font::bold));
        // Headings start at x 16, where every row also begins.
        g.drawText (text, 16, y, 600, 20, juce::Justification::centredLeft);
    }

    // Public so that buttonRow and menuColumn, which draw without place, can use the same context.
    juce::Graphics& g;
};

// Draws one rotary slider per table case, each 110 x 130 and 122 px apart. The cases differ only
// in value and in properties set on the slider, which the look-and-feel can read while painting.
void knobRow (Gallery& gallery, CaldLookAndFeel& lf, int y)
{
    // glowInMs sets how far ahead the glow end time lies; assigned and delta set the modulation
    // properties; inverted sets the channel-colour flag; value is a fraction of the 0..100 range.
    struct Knob
    {
        const char* caption;
        double glowInMs;
        bool assigned;
        double delta;
        bool inverted;
        double value;
    };

    // "glow" sets its end 100000 ms ahead, so the mark stays in the future however slowly the
    // paint runs. "mod past 1" uses a delta of 2.0, far larger than any other case.
    const Knob knobs[] {
        { "plain", 0.0, false, 0.0, false, 0.35 },
        { "glow", 100000.0, false, 0.0, false, 0.35 },
        { "glow half", 225.0, false, 0.0, false, 0.35 },
        { "mod ring, delta 0", 0.0, true, 0.0, false, 0.35 },
        { "mod +0.3", 0.0, true, 0.3, false, 0.35 },
        { "mod -0.2", 0.0, true, -0.2, false, 0.35 },
        { "mod past 1", 0.0, true, 2.0, false, 0.35 },
        { "right channel", 0.0, false, 0.0, true, 0.7 },
        { "right, glow, mod", 100000.0, true, -0.25, true, 0.7 },
    };

    auto x = 16;

    for (const auto& k : knobs)
    {
        // A fresh slider for each case, so properties set for one case never carry over to the
        // next.
        ContextSlider slider;
        slider.setLookAndFeel (&lf);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 72, 20);
        slider.setRange (0.0, 100.0, 0.1);
        // The fraction is scaled to the range: 0.35 becomes 35.0. No notification is sent, because
        // nothing listens.
        slider.setValue (100.0 * k.value, juce::dontSendNotification);
        slider.setBounds (0, 0, 110, 130);

        auto& properties = slider.getProperties();
        if (k.glowInMs > 0.0)
            properties.set ("caldGlowUntil", juce::Time::getMillisecondCounterHiRes() + k.glowInMs);
        if (k.assigned)
        {
            properties.set ("caldModAssigned", true);
            // The delta is set only together with the assigned flag, so unassigned cases carry
            // neither property.
            properties.set ("caldModDelta", k.delta);
        }
        if (k.inverted)
            properties.set ("caldInvertChannelColours", true);

        gallery.place (slider, x, y, k.caption);
        // Clears the slider's look-and-feel before the slider is destroyed at the end of the
        // iteration, so no destroyed component was ever left pointing at lf.
        slider.setLookAndFeel (nullptr);
        x += 122;
    }
}

// Draws text buttons in fixed states by calling the look-and-feel's background and text routines
// directly. Hover and press are passed in as arguments rather than coming from a mouse. Widths
// differ, so x moves on by each width plus 14.
void buttonRow (Gallery& gallery, CaldLookAndFeel& lf, int y)
{
    // When property is not null, it names a flag set true on the button; highlighted and down go
    // straight into both drawing calls.
    struct Look
    {
        const char* text;
        const char* property;
        bool toggled, highlighted, down;
        int width, height;
    };

    // PANIC is shown three times: plain, hovered, and toggled on while held down.
    const Look looks[] {
        { "LINK", nullptr, false, false, false, 70, 30 },
        { "LINK", nullptr, false, true, false, 70, 30 },
        { "FREEZE", nullptr, true, false, false, 90, 30 },
        { "FREEZE", nullptr, true, true, true, 90, 30 },
        { "?", "caldHelpButton", false, false, false, 40, 40 },
        { "LFO", "caldModSectionHeader", true, false, false, 90, 36 },
        { "PANIC", "caldPanic", false, false, false, 90, 30 },
        { "PANIC", "caldPanic", false, true, false, 90, 30 },
        { "PANIC", "caldPanic", true, false, true, 90, 30 },
        { "BUCKET BRIGADE", nullptr, false, false, false, 150, 44 },
    };

    auto x = 16;

    for (const auto& l : looks)
    {
        juce::TextButton button (l.text);
        button.setLookAndFeel (&lf);
        button.setBounds (0, 0, l.width, l.height);
        button.setToggleState (l.toggled, juce::dontSendNotification);
        // Only cases that name a property set one, so plain buttons carry no extra flag.
        if (l.property != nullptr)
            button.getProperties().set (l.property, true);

        {
            juce::Graphics::ScopedSaveState state (gallery.g);
            gallery.g.setOrigin (x, y);
            // A default-constructed colour goes in as the background colour argument.
            lf.drawButtonBackground (gallery.g, button, {}, l.highlighted, l.down);
            lf.drawButtonText (gallery.g, button, l.highlighted, l.down);
        }

        // Caption built from the flags; the last PANIC case reads "on, down".
        juce::String caption (l.toggled ? "on" : "off");
        if (l.highlighted)
            caption << ", over";
        if (l.down)
            caption << ", down";
        gallery.label (caption, x, y + l.height + 2, l.width);

        button.setLookAndFeel (nullptr);
        // A 70 px LINK button moves x by 84.
        x += l.width + 14;
    }
}

// One combo box per case, all with the same item list. Apart from the shown text, only the
// component name differs: empty for the plain box and "WaveShapeSelector" for the rest.
void comboRow (Gallery& gallery, CaldLookAndFeel& lf, int y)
{
    struct Box
    {
        const char* name;
        const char* text;
    };

    const Box boxes[] {
        { "", "FREE" },
        { "WaveShapeSelector", "Sine" },
        { "WaveShapeSelector", "Triangle" },
        { "WaveShapeSelector", "Saw Up" },
        { "WaveShapeSelector", "Saw Down" },
        { "WaveShapeSelector", "Square" },
        { "WaveShapeSelector", "S&H" },
        { "WaveShapeSelector", "Smooth Random" },
    };

    auto x = 16;

    for (const auto& b : boxes)
    {
        juce::ComboBox box (b.name);
        box.setLookAndFeel (&lf);
        // IDs are numbered from 1 in list order, so Sine is 1 and FREE is 8.
        box.addItemList ({ "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Smooth Random", "FREE" }, 1);
        box.setText (b.text, juce::dontSendNotification);
        box.setBounds (0, 0, 140, 26);
        // The caption depends only on whether the name is empty; the first case reads "plain box".
        gallery.place (box, x, y, juce::String (b.name).isEmpty() ? "plain box" : "shape selector");
        box.setLookAndFeel (nullptr);
        // A 140 px box plus a 12 px gap.
        x += 152;
    }
}

// Paints a popup menu without opening one, by calling the look-and-feel's background and item
// routines for a column of 24 px rows. The items include a ticked row, highlighted rows, a
// disabled Square and a separator.
void menuColumn (Gallery& gallery, CaldLookAndFeel& lf, int x, int y)
{
    struct Item
    {
        const char* text;
        // Passed in this order as drawPopupMenuItem's separator, active, highlighted and ticked
        // flags; active false draws the item as disabled.
        bool separator, active, highlighted, ticked;
    };

    const Item items[] {
        { "Sine", false, true, false, true },
        { "Triangle", false, true, true, false },
        { "Saw Up", false, true, false, false },
        { "Saw Down", false, true, false, false },
        { "Square", false, false, false, false },
        { "S&H", false, true, false, false },
        { "Smooth Random", false, true, false, false },
        { "", true, true, false, false },
        { "square (not a shape)", false, true, false, false },
        { "Other item, ticked", false, true, false, true },
        { "Other item, highlighted", false, true, true, false },
    };

    const int width = 200;
    const int rowHeight = 24;
    // 11 items of 24 px make a 264 px tall menu.
    const int height = rowHeight * (int) std::size (items);

    {
        juce::Graphics::ScopedSaveState state (gallery.g);
        gallery.g.setOrigin (x, y);
        gallery.g.reduceClipRegion (0, 0, width, height);  // the background fills the whole clip
        lf.drawPopupMenuBackground (gallery.g, width, height);

        auto row = 0;
        for (const auto& item : items)
        {
            // Rows keep a fixed 24 px pitch; the separator gets a 10 px area inside its slot, so
            // row 7 is at y 168 and the next item at 192.
            const juce::Rectangle<int> area (0, row * rowHeight, width, item.separator ? 10 : rowHeight);
            // No submenu, shortcut text, icon or text colour is passed, so only the four flags
            // vary from row to row.
            lf.drawPopupMenuItem (gallery.g, area, item.separator, item.active, item.highlighted, item.ticked, false,
                                  item.text, {}, nullptr, nullptr);
            ++row;
        }
    }

    gallery.label ("popup menu (Square disabled)", x, y + height + 2, width);
}

// Shows dice buttons in several sizes and states, then undo/redo buttons. Each lambda builds a
// fresh button, forces its state with setState so no mouse is needed, places it, and advances the
// shared x.
void iconButtonRow (Gallery& gallery, int y)
{
    auto x = 16;

    // Captures x by reference, so each call lands to the right of the previous one.
    const auto placeDice = [&] (int w, int h, bool toggled, juce::Button::ButtonState state, const char* caption)
    {
        DiceButton dice (BinaryData::dice_svg, BinaryData::dice_svgSize);
        dice.setBounds (0, 0, w, h);
        dice.setToggleState (toggled, juce::dontSendNotification);
        dice.setState (state);
        gallery.place (dice, x, y, caption);
        // The step is at least the 90 px caption width plus 10, so a 40 px dice and a 26 px dice
        // both move x by 100.
        x += juce::jmax (w, 90) + 10;
    };

    placeDice (40, 40, false, juce::Button::buttonNormal, "dice");
    placeDice (40, 40, false, juce::Button::buttonOver, "dice, over");
    placeDice (40, 40, false, juce::Button::buttonDown, "dice, down");
    placeDice (40, 40, true, juce::Button::buttonNormal, "dice AUTO");
    // These two toggled dice differ in height by a single pixel, 28 and 27, side by side for
    // comparison.
    placeDice (30, 28, true, juce::Button::buttonNormal, "AUTO, 28 high");
    placeDice (30, 27, true, juce::Button::buttonNormal, "on, 27 high");
    placeDice (26, 26, false, juce::Button::buttonNormal, "small dice");

    const auto placeUndo = [&] (bool redo, juce::Button::ButtonState state, const char* caption)
    {
        SvgActionButton button ("UndoRedo", BinaryData::undo_left_svg, BinaryData::undo_left_svgSize);
        // The alternate icon is the right-hand artwork; the redo case below turns it on with
        // toggle state true.
        button.setAlternateIcon (BinaryData::undo_right_svg, BinaryData::undo_right_svgSize);
        button.setBounds (0, 0, 40, 40);
        button.setToggleState (redo, juce::dontSendNotification);
        button.setState (state);
        gallery.place (button, x, y, caption);
        // A fixed 100 px step: the 90 px caption minimum plus 10.
        x += 100;
    };

    placeUndo (false, juce::Button::buttonNormal, "undo");
    placeUndo (false, juce::Button::buttonOver, "undo, over");
    placeUndo (true, juce::Button::buttonOver, "redo (right held)");
}

// The artwork large, to check its drawing.
void largeIconRow (Gallery& gallery, int x, int y)
{
    // Each button is 120 px square and placed 140 px apart, leaving 20 px between them.
    DiceButton dice (BinaryData::dice_svg, BinaryData::dice_svgSize);
    dice.setBounds (0, 0, 120, 120);
    gallery.place (dice, x, y, "dice, large");

    SvgActionButton undoRedo ("UndoRedo", BinaryData::undo_left_svg, BinaryData::undo_left_svgSize);
    undoRedo.setAlternateIcon (BinaryData::undo_right_svg, BinaryData::undo_right_svgSize);
    undoRedo.setBounds (0, 0, 120, 120);
    gallery.place (undoRedo, x + 140, y, "undo, large");
    // The same button is painted twice; switching its toggle state between the two calls shows
    // both of its icons.
    undoRedo.setToggleState (true, juce::dontSendNotification);
    gallery.place (undoRedo, x + 280, y, "redo, large");
}
} // namespace

int main (int argc, char** argv)
{
    // Takes exactly one argument, the output path. A wrong count exits with 2, a failed write with
    // 1 and success with 0.
    if (argc != 2)
    {
        std::cerr << "usage: tovrani_widget_gallery <output.png>\n";
        return 2;
    }

    // Starts JUCE's GUI runtime for this scope. It is declared before the look-and-feel and every
    // component, so it is destroyed after them.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    CaldLookAndFeel lf;

    // 1260 x 800 ARGB, cleared on creation and then filled in full by fillAll.
    juce::Image image (juce::Image::ARGB, 1260, 800, true);
    {
        // Scoped so the Graphics is finished with the image before the image is written out.
        juce::Graphics g (image);
        g.fillAll (pageBackground);
        Gallery gallery (g);

        // Each heading sits 24 px above the row it names.
        gallery.heading ("Knobs", 8);
        knobRow (gallery, lf, 32);
        gallery.heading ("Text buttons", 200);
        buttonRow (gallery, lf, 224);
        gallery.heading ("Combo boxes", 300);
        comboRow (gallery, lf, 324);
        gallery.heading ("Dice and undo/redo", 380);
        iconButtonRow (gallery, 404);
        gallery.heading ("Popup menu", 480);
        menuColumn (gallery, lf, 16, 504);
        // Shares the popup menu's y and sits to the right of its 200 px column.
        largeIconRow (gallery, 300, 504);
    }

    // A relative path resolves against the working directory.
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    // A FileOutputStream writes after any existing content, so the old file is deleted first.
    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;

    // A stream that fails to open and a failed PNG encode both end with the same message and exit
    // code 1.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "could not write " << argv[1] << "\n";
        return 1;
    }

    return 0;
}
