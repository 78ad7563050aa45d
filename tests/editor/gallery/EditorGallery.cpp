// The gallery's frame: the shot registry, the editor set-up and the program's main.
//   tovrani_editor_gallery <output-folder> [name-part ...]
// writes <output-folder>/<name>.png for every shot (or for those whose name contains one
// of the given parts).

#include "EditorGallery.h"

#include <iostream>
#include <memory>

namespace juce
{
// Declares JUCE's function that dispatches one message from the system queue; pumpGalleryMessages
// calls it to run the message loop by hand.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// The shot stores its own address in the registry, so it must not move after construction and must
// outlive main's loop; file-scope objects meet both.
EditorGalleryShot::EditorGalleryShot (std::string shotName, std::function<juce::Image()> renderShot)
    : name (std::move (shotName)), render (std::move (renderShot))
{
    editorGalleryShots().push_back (this);
}

std::vector<const EditorGalleryShot*>& editorGalleryShots()
{
    // A function-local static, so shots that register during other files' static initialisation
    // find the list already built, whatever order the files start in.
    static std::vector<const EditorGalleryShot*> shots;
    return shots;
}

void pumpGalleryMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    // Messages are dispatched until time runs out; when the queue is empty it sleeps 2 ms instead
    // of spinning.
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

void setGalleryParameter (TovraniAudioProcessor& processor, const juce::String& parameterID, float plainValue)
{
    processor.setParameterPlain (parameterID, plainValue);
}

juce::Image renderEditorShot (int width, int height,
                              const std::function<void (TovraniAudioProcessor&)>& setUpProcessor,
                              const std::function<void (TovraniAudioProcessorEditor&)>& setUpEditor,
                              int settleMs)
{
    // The processor is set up before the editor exists, so the editor builds from the changed
    // parameters.
    auto processor = std::make_unique<TovraniAudioProcessor>();

    if (setUpProcessor)
        setUpProcessor (*processor);

    auto editor = std::make_unique<TovraniAudioProcessorEditor> (*processor);
    editor->setSize (width, height);
    editor->setTopLeftPosition (20, 20);
    // On the desktop the editor gets a real window for its timers and layout; the 30 ms pump lets
    // the first layout run before setUpEditor.
    editor->addToDesktop (0);
    editor->setVisible (true);
    pumpGalleryMessages (30);

    if (setUpEditor)
        setUpEditor (*editor);

    pumpGalleryMessages (settleMs);
    // Snapshot at scale 1, so the PNG is width by height pixels.
    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    editor->removeFromDesktop();
    // The editor is destroyed before the processor it was built on.
    editor.reset();
    return image;
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: tovrani_editor_gallery <output-folder> [name-part ...]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    // A relative folder resolves against the working directory; getChildFile leaves an absolute
    // path as it is.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    folder.createDirectory();

    int failures = 0;

    for (const auto* shot : editorGalleryShots())
    {
        // With no name parts every shot is wanted; otherwise a shot is wanted when its name
        // contains any one part.
        bool wanted = argc == 2;

        for (int i = 2; i < argc; ++i)
            wanted = wanted || shot->name.find (argv[i]) != std::string::npos;

        if (! wanted)
            continue;

        const auto image = shot->render();
        const auto file = folder.getChildFile (juce::String (shot->name) + ".png");
        // The old file is deleted first because JUCE's FileOutputStream appends to an existing
        // file.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;

        // An invalid snapshot, an unopened stream or a failed encode counts as one failure, and
        // the remaining shots still run.
        if (! image.isValid() || ! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            ++failures;
            continue;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    // Returns 1 if any shot failed and 0 otherwise; the usage error above returned 2.
    return failures == 0 ? 0 : 1;
}
