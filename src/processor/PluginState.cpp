#include "processor/PluginProcessor.h"
#include "processor/StateValidation.h"

void TovraniAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // copyState writes every parameter's current value into the tree first.
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void TovraniAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreStateBlock (data, sizeInBytes);
}

bool TovraniAudioProcessor::restoreStateBlock (const void* data, int sizeInBytes)
{
    // State blocks come from hosts and preset files: anything we cannot trust is ignored
    // as a whole, before the XML parser sees it. The text follows an 8-byte header whose
    // second word gives its length; the loader reads no further than that or the block's end.
    constexpr int headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    const auto textLength = juce::jmin (sizeInBytes - headerSize, declaredLength);

    if (textLength <= 0 || ! stateBlockTextIsSafeToParse (bytes + headerSize, (size_t) textLength))
        return false;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()) || xmlHasDuplicateAttributes (*xml))
        return false;

    // The tag may differ in case only; the tree keeps its own type so the next save is well-formed.
    xml->setTagName (apvts.state.getType());

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return false;

    removeNonFiniteParameterValues (tree);

    // The editor's knobs follow the new values while the tree is replaced; they must not
    // mirror one side onto the other meanwhile.
    stateBeingReplaced.store (true);
    apvts.replaceState (tree);
    stateBeingReplaced.store (false);
    stateRestored.exchange (true);
    return true;
}
