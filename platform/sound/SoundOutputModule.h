#pragma once
// The plain C interface of the loadable audio output. The audio stack (Qt Multimedia and the
// system's sound libraries) is loaded only when the first alert sound starts, so that a bar
// that never sounds never pays for it. No C++ exception or type crosses this boundary.

extern "C" {

struct DudiSoundOutput;

/// Opens an output for the clip at the address (a qrc: or file: URL) and starts reading it in.
using DudiSoundOpenFn = DudiSoundOutput* (*)(const char* sourceUrl);
/// Cuts off the clip still sounding and starts it; a clip still being read starts when it is
/// in. Returns 0, or -1 when the clip cannot be played.
using DudiSoundPlayFn = int (*)(DudiSoundOutput* output);
/// Bit 0: the clip is sounding; bit 1: the clip is still being read in.
using DudiSoundStateFn = int (*)(const DudiSoundOutput* output);
using DudiSoundCloseFn = void (*)(DudiSoundOutput* output);

} // extern "C"

namespace dudi {

inline constexpr const char* kSoundModuleName = "dudi_sound";
inline constexpr int kSoundPlaying = 1;
inline constexpr int kSoundLoading = 2;

} // namespace dudi
