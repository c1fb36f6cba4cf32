// The sound synthesiser: turns a sound description (see ClipDescription.h) into
// samples when the clip is first asked for. Layers of oscillators and noise are
// shaped by envelopes, sweeps and filters and mixed; note lines play at a tempo.
//
// A loop is rendered so that it joins without a click: its length is a whole
// number of samples, notes that ring past the end wrap round to its start,
// drones are tuned to a whole number of cycles per loop, and filters are run
// round the loop until their state at the end matches the start. A one-shot
// always ends on silence.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipDescription.h"

namespace zel {

std::shared_ptr<AudioClip> renderClip(const ClipDesc& desc, std::string name);
// The clip as renderClip would make it (name, loop, length) without its
// samples: what a backend that makes no sound needs.
std::shared_ptr<AudioClip> describeClip(const ClipDesc& desc, std::string name);
// Parses and renders; null with err on a fault in the description.
std::shared_ptr<AudioClip> synthesiseClip(const nlohmann::json& desc, std::string name, std::string& err);
// Reads <soundsDir>/<name>.json; null with err (naming the file) on a fault.
std::shared_ptr<AudioClip> loadClipFile(const std::string& soundsDir, const std::string& name, std::string& err);

}  // namespace zel
