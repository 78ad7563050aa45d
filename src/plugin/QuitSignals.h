#pragma once

// Makes SIGTERM, SIGINT and SIGHUP ask the standalone app to quit the way closing its window
// does: the message thread saves the plugin state and quits, and the wrapper's shutdown saves
// the audio settings and closes the device. The handler itself only writes one byte into a
// pipe that the message loop watches. A second signal of the same kind ends the process at
// once, as it would without this handler, in case the app no longer answers.
//
// Call on the message thread of a standalone app; later calls do nothing. Outside a
// standalone app (tests, hosts) and on platforms without JUCE's Linux event loop it does
// nothing at all.
void watchQuitSignals();
