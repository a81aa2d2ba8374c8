#pragma once
#include <QString>
#include <SDL.h>

// The SDL2 functions the sound player and the WAV decoding call, taken from the library when the
// first sound is played or checked rather than when the program starts. Linked in, the library and
// the thirty it brings along (the sound servers' clients, the codecs, the display libraries) were
// loaded before the splash could show, on every start, for a sound that comes minutes later.
struct SdlApi {
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_QueueAudio) QueueAudio = nullptr;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio = nullptr;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize = nullptr;
    decltype(&SDL_GetTicks64) GetTicks64 = nullptr;
    decltype(&SDL_Delay) Delay = nullptr;
    decltype(&SDL_RWFromFile) RWFromFile = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&SDL_FreeWAV) FreeWAV = nullptr;
    decltype(&SDL_BuildAudioCVT) BuildAudioCVT = nullptr;
    decltype(&SDL_ConvertAudio) ConvertAudio = nullptr;
};

// The library's functions, loaded once; null when the library or one of them is not there, and
// then SdlLoadError() says which, in words.
const SdlApi* Sdl();
QString SdlLoadError();
