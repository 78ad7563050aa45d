// Shots of the preset browser (save, and load with a few presets and one auditioned) and
// of both tabs of the About / Reference panel.

#include "EditorGallery.h"

#include <initializer_list>

namespace
{
using PresetBrowser = TovraniAudioProcessorEditor::PresetBrowser;

// A few presets in the gallery's throw-away home, all holding the current state.
void writeGalleryPresets (TovraniAudioProcessor& processor)
{
    // Presets go into PresetBrowser's own preset folder, which is created first in case it does
    // not exist yet.
    const auto folder = PresetBrowser::presetFolder();
    folder.createDirectory();

    juce::MemoryBlock block;
    // Every preset holds the processor's state as it stands when this set-up runs.
    processor.getStateInformation (block);

    // The names mix case and numbers and include one name too long for a row of the list.
    for (const auto* name : { "Alpha", "Dub Spiral", "preset 2", "Preset 10", "Slapback", "Tape Wobble (slow)",
                              "A very long preset name that needs more room than a row of the list can give it" })
        PresetBrowser::presetFileFor (folder, name).replaceWithData (block.getData(), block.getSize());
}

// Selects the row in every ListBox child of the preset browser, which is how the load shot shows a
// preset auditioned.
void auditionRow (TovraniAudioProcessorEditor& editor, int row)
{
    for (auto* child : editor.presetBrowser.getChildren())
        if (auto* list = dynamic_cast<juce::ListBox*> (child))
            list->selectRow (row);
}

// Calling onClick directly opens the browser without a real mouse click.
const EditorGalleryShot presetShots[] {
    { "presets-save-1540x1000",
      [] { return renderEditorShot (1540, 1000, {}, [] (TovraniAudioProcessorEditor& e) { e.savePresetButton.onClick(); }); } },
    { "presets-load-1540x1000",
      [] {
          return renderEditorShot (1540, 1000, writeGalleryPresets, [] (TovraniAudioProcessorEditor& e) {
              e.loadPresetButton.onClick();
              // Row 1, the second row, is selected after the browser opens.
              auditionRow (e, 1);
          });
      } },
    { "presets-load-1300x960",
      [] {
          return renderEditorShot (1300, 960, writeGalleryPresets, [] (TovraniAudioProcessorEditor& e) {
              e.loadPresetButton.onClick();
          });
      } },
};

// The chart shot calls no showTab, so it relies on the panel's default tab; the history shots
// switch tabs after opening the panel.
const EditorGalleryShot aboutShots[] {
    { "about-chart-1540x1000",
      [] { return renderEditorShot (1540, 1000, {}, [] (TovraniAudioProcessorEditor& e) { e.logoHitArea.onRightClick(); }); } },
    { "about-history-1540x1000",
      [] {
          return renderEditorShot (1540, 1000, {}, [] (TovraniAudioProcessorEditor& e) {
              e.logoHitArea.onRightClick();
              e.aboutPanel.showTab (TovraniAudioProcessorEditor::AboutPanel::historyTab);
          });
      } },
    { "about-history-1800x1200",
      [] {
          return renderEditorShot (1800, 1200, {}, [] (TovraniAudioProcessorEditor& e) {
              e.logoHitArea.onRightClick();
              e.aboutPanel.showTab (TovraniAudioProcessorEditor::AboutPanel::historyTab);
          });
      } },
};
} // namespace
