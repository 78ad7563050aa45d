#pragma once

#include "processor/PluginProcessor.h"

#include <cstring>

// The processor's current state block.
inline juce::MemoryBlock saveState (TovraniAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// A state block around any XML text: magic number, text length, text and a zero byte.
inline juce::MemoryBlock blockFromText (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto* utf8 = xmlText.toRawUTF8();
    const auto length = (juce::uint32) std::strlen (utf8);
    const juce::uint32 header[2] = { juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356),
                                     juce::ByteOrder::swapIfBigEndian (length) };
    block.append (header, sizeof (header));
    block.append (utf8, length);
    block.append ("", 1);
    return block;
}
