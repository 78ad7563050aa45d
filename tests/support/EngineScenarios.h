#pragma once

#include "processor/PluginProcessor.h"

// Settings shared by the engine tests and the benchmarks.

// Switches on every stage the engine has, so that a block runs the heaviest path: motion,
// diffusion, smear, spread, crossfeed, ping-pong, tone on feedback and output, the bucket
// brigade with compander, jitter, noise and loss, repeat pitch with its window, the gate
// with fades, ducking, a working limiter, Repitch glides and all sixteen matrix lanes.
// Freeze stays off: it skips most of the feedback path. New stages add their switches here.
inline void switchEverythingOn (TovraniAudioProcessor& processor)
{
    const auto set = [&processor] (const juce::String& id, float plain) { processor.setParameterPlain (id, plain); };

    set ("delayL", 380.0f);
    set ("delayR", 510.0f);
    set ("feedbackL", 0.8f);
    set ("feedbackR", 0.75f);
    set ("toneL", -0.4f);
    set ("toneR", 0.3f);
    set ("toneMode", (float) toneModeBoth);
    set ("resonance", 0.5f);
    set ("mixL", 0.6f);
    set ("mixR", 0.6f);
    set ("timeChangeMode", (float) timeChangeRepitch);
    set ("delaySlew", 0.4f);
    set ("smoothing", 0.3f);

    set ("spin", 0.5f);
    set ("wow", 0.5f);
    set ("flutter", 0.5f);
    set ("drift", 0.5f);
    set ("diffusion", 0.7f);
    set ("smear", 0.4f);
    set ("stereoSpread", 0.5f);
    set ("crossfeed", 0.3f);
    set ("pingPong", 1.0f);
    set ("falloffCurve", 0.4f);

    set ("bucketBrigade", 1.0f);
    set ("bbdStages", 3.0f);
    set ("bbdAge", 0.6f);
    set ("clockRate", 1.0f); // the sample-and-hold renews (and saturates) every sample
    set ("clockInstability", 0.6f);
    set ("bucketLoss", 0.4f);
    set ("noise", 0.3f);
    set ("saturation", 0.5f);
    set ("bbdCompander", 1.0f);
    set ("bbdLimiter", -9.0f);

    set ("repeatPitch", 7.0f); // with the bucket brigade on, the octave pair runs too: all four shifters
    set ("pitchWindow", 12.0f);
    set ("pitchWindowMode", 1.0f);

    set ("gateEnabled", 1.0f);
    set ("gateRepeats", 6.0f);
    set ("gateHold", 50.0f);
    set ("fadeIn", 30.0f);
    set ("fadeOut", 200.0f);
    set ("duck", 0.5f);
    set ("limiterThreshold", -6.0f);
    set ("outputLevel", 3.0f);

    // Every lane on, each source in turn, spread over the targets.
    for (int lane = 0; lane < numModLanes; ++lane)
    {
        set (TovraniAudioProcessor::modID (lane, "Enabled"), 1.0f);
        set (TovraniAudioProcessor::modID (lane, "Source"), (float) (lane % numModulationSources + 1));
        set (TovraniAudioProcessor::modID (lane, "Destination"), (float) ((lane * 2) % numModulationTargets + 1));
        set (TovraniAudioProcessor::modID (lane, "Depth"), lane % 2 == 0 ? 40.0f : -30.0f);
    }

    // LFO 1 and 2 run free; the random shapes of LFO 3 and 4 follow a playing host. All of
    // them restart and fade in on notes.
    for (int lfo = 0; lfo < numLfos; ++lfo)
    {
        set (TovraniAudioProcessor::lfoID (lfo, "Sync"), lfo < 2 ? 0.0f : 1.0f);
        set (TovraniAudioProcessor::lfoID (lfo, "PlaySync"), 1.0f);
        set (TovraniAudioProcessor::lfoID (lfo, "Division"), (float) lfoDiv1_8);
        set (TovraniAudioProcessor::lfoID (lfo, "Rate"), 0.7f + (float) lfo);
        set (TovraniAudioProcessor::lfoID (lfo, "Wave"), (float) (lfo + 3));
        set (TovraniAudioProcessor::lfoID (lfo, "Retrigger"), 1.0f);
        set (TovraniAudioProcessor::lfoID (lfo, "Fade"), 0.5f);
        set (TovraniAudioProcessor::lfoID (lfo, "SmoothRandom"), 40.0f);
    }

    for (int wander = 0; wander < numWanders; ++wander)
    {
        set (TovraniAudioProcessor::wanderID (wander, "Rate"), 1.5f);
        set (TovraniAudioProcessor::wanderID (wander, "Feel"), 100.0f);
        set (TovraniAudioProcessor::wanderID (wander, "Retrigger"), 1.0f);
    }

    for (int seq = 0; seq < numSequencers; ++seq)
    {
        set (TovraniAudioProcessor::seqID (seq, "AutoRandom"), 1.0f);
        set (TovraniAudioProcessor::seqID (seq, "Division"), (float) seqRate1_32);
        set (TovraniAudioProcessor::seqID (seq, "Retrigger"), 1.0f);
        set (TovraniAudioProcessor::seqID (seq, "Slew"), 30.0f);
    }
}
