#pragma once
// OpenAL's headers. The desktop has OpenAL Soft with its extension header; the browser's
// OpenAL (emscripten's, on Web Audio) has none, and neither the loopback device nor the output
// limiter. The extension names the backend refers to are given their published values here,
// so the backend compiles the same everywhere and asks at run time what the device has.
#include <AL/al.h>
#include <AL/alc.h>

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
