/*
 * Builds a drawable from embedded SVG bytes, swapping its two dark artwork colours for the
 * look-and-feel accent; missing or unreadable data gives null.
 */
#include "editor/AccentIcon.h"

#include "editor/style/CaldLookAndFeel.h"

std::unique_ptr<juce::Drawable> createAccentIcon (const void* svgData, int svgSize)
{
    if (svgData == nullptr || svgSize <= 0)
        return {};

    auto icon = juce::Drawable::createFromImageData (svgData, (size_t) svgSize);

    if (icon != nullptr)
    {
        const juce::Colour accent (CaldLookAndFeel::accentArgb);
        icon->replaceColour (juce::Colour (0xff000000), accent);
        icon->replaceColour (juce::Colour (0xff1c274c), accent);
    }

    return icon;
}
