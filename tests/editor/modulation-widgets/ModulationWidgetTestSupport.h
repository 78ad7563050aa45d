#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/WidgetTestSupport.h"
#include "processor/ParameterTables.h"

#include <array>
#include <functional>
#include <map>

// Fills a combo box as the modulation page fills its matrix lists: item id = choice index
// + 1, each heading just before the item whose index it names.
template <size_t N>
void fillGrouped (juce::ComboBox& box, const std::array<const char*, N>& names, const std::map<int, const char*>& headers)
{
    box.clear (juce::dontSendNotification);

    for (size_t i = 0; i < N; ++i)
    {
        if (const auto h = headers.find ((int) i); h != headers.end())
            box.addSectionHeading (h->second);

        box.addItem (names[i], (int) i + 1);
    }
}

inline const std::map<int, const char*> sourceHeaders { { 1, "LFO" }, { 5, "WANDER" }, { 9, "STEP SEQ" }, { 11, "EXTERNAL" } };
inline const std::map<int, const char*> destinationHeaders { { 1, "DELAY" }, { 9, "CHARACTER" }, { 14, "BUCKET BRIGADE" },
                                                             { 20, "TONE" }, { 21, "PITCH" }, { 24, "MOTION" },
                                                             { 28, "FADE & DYNAMICS" } };
