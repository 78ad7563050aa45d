#pragma once

// The editor gallery: a program that draws named shots of the editor into PNGs, so the
// pages can be checked by eye (scripts/render-editor-gallery.sh). Each .cpp file in this
// folder may register shots with a file-scope EditorGalleryShot:
//
//     static const EditorGalleryShot shot ("delaylab-gate", [] {
//         return renderEditorShot (1540, 1000, {}, [] (TovraniAudioProcessorEditor& e) {
//             e.deepEditPanel.showPage (DelayLabPage::gate);
//         });
//     });
//
// and the gallery's build picks the file up by itself.

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <functional>
#include <string>
#include <vector>

struct EditorGalleryShot
{
    EditorGalleryShot (std::string name, std::function<juce::Image()> render);

    std::string name;
    std::function<juce::Image()> render;
};

// Every registered shot, in registration order.
std::vector<const EditorGalleryShot*>& editorGalleryShots();

// Sets a parameter to a plain value as a user would.
void setGalleryParameter (TovraniAudioProcessor&, const juce::String& parameterID, float plainValue);

// Builds a processor and an editor of the given size in a window on the desktop, lets the
// set-up functions change them (either may be empty), runs the message loop for
// settleMs so timers and layouts settle, and returns a snapshot of the whole editor.
juce::Image renderEditorShot (int width, int height,
                              const std::function<void (TovraniAudioProcessor&)>& setUpProcessor,
                              const std::function<void (TovraniAudioProcessorEditor&)>& setUpEditor,
                              int settleMs = 120);

// Runs the message loop for the given real time.
void pumpGalleryMessages (int milliseconds);
