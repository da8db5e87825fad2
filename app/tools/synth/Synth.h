#pragma once
// Synth: the public face of the game's offline synthesizer; include this, not the parts.

#include "synth/AssetCatalog.h"
#include "synth/Buffer.h"
#include "synth/Decibels.h"
#include "synth/DrumKit.h"
#include "synth/Envelope.h"
#include "synth/Instrument.h"
#include "synth/Limiter.h"
#include "synth/MusicTracks.h"
#include "synth/OnePoleFilter.h"
#include "synth/Oscillator.h"
#include "synth/Pitch.h"
#include "synth/Sequencer.h"
#include "synth/SoundEffects.h"
#include "synth/Sweep.h"
#include "synth/Tone.h"
#include "synth/WavFile.h"
