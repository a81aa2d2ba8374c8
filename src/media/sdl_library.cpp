/*
 * Loads the SDL2 shared library the first time a caller asks for it, and looks up each function
 * that the player and the WAV decoding use, filling one SdlApi table. Library() builds that table
 * once through a function-local static, so every later call to Sdl() or SdlLoadError() sees the
 * same outcome. Sdl() gives out the table only when the library loaded and every lookup succeeded.
 * When something fails, only the first error message is kept.
 */
#include "media/sdl_library.h"

#include <QLibrary>

namespace {

// The outcome of the single load: the table, whether every function was found, and the first error
// text.
struct Loaded {
    SdlApi api;
    bool ok = false;
    QString error;
};

template <typename Fn>
bool Resolve(QLibrary& library, Fn& slot, const char* name, QString& error)
{
    // A missing symbol leaves the slot null. Only the first missing name is written to error, so
    // the message names one function.
    slot = reinterpret_cast<Fn>(library.resolve(name));
    if (!slot && error.isEmpty())
        error = QStringLiteral("音声ライブラリ SDL2 に %1 がありません。").arg(QString::fromLatin1(name));
    return slot != nullptr;
}

Loaded Load()
{
    Loaded loaded;
#ifdef Q_OS_WIN
    QLibrary library(QStringLiteral("SDL2"));
#else
    // Passing version 0 makes QLibrary ask for the versioned file name (ending in .so.0) rather
    // than the bare development link.
    QLibrary library(QStringLiteral("SDL2-2.0"), 0);
#endif
    if (!library.load()) {
        loaded.error = QStringLiteral("音声ライブラリ SDL2 を読み込めません: %1").arg(library.errorString());
        return loaded;
    }
    SdlApi& a = loaded.api;
    QString& e = loaded.error;
    // The &= does not short-circuit, so every lookup is still attempted after a failure. Sdl()
    // withholds the table if any one of them failed.
    bool ok = true;
    ok &= Resolve(library, a.GetError, "SDL_GetError", e);
    ok &= Resolve(library, a.SetHint, "SDL_SetHint", e);
    ok &= Resolve(library, a.InitSubSystem, "SDL_InitSubSystem", e);
    ok &= Resolve(library, a.QuitSubSystem, "SDL_QuitSubSystem", e);
    ok &= Resolve(library, a.OpenAudioDevice, "SDL_OpenAudioDevice", e);
    ok &= Resolve(library, a.CloseAudioDevice, "SDL_CloseAudioDevice", e);
    ok &= Resolve(library, a.PauseAudioDevice, "SDL_PauseAudioDevice", e);
    ok &= Resolve(library, a.QueueAudio, "SDL_QueueAudio", e);
    ok &= Resolve(library, a.ClearQueuedAudio, "SDL_ClearQueuedAudio", e);
    ok &= Resolve(library, a.GetQueuedAudioSize, "SDL_GetQueuedAudioSize", e);
    ok &= Resolve(library, a.GetTicks64, "SDL_GetTicks64", e);
    ok &= Resolve(library, a.Delay, "SDL_Delay", e);
    ok &= Resolve(library, a.RWFromFile, "SDL_RWFromFile", e);
    ok &= Resolve(library, a.RWFromConstMem, "SDL_RWFromConstMem", e);
    ok &= Resolve(library, a.LoadWAV_RW, "SDL_LoadWAV_RW", e);
    ok &= Resolve(library, a.FreeWAV, "SDL_FreeWAV", e);
    ok &= Resolve(library, a.BuildAudioCVT, "SDL_BuildAudioCVT", e);
    ok &= Resolve(library, a.ConvertAudio, "SDL_ConvertAudio", e);
    // The library stays loaded for the life of the process (QLibrary does not unload on
    // destruction), as the device and the decoded sounds depend on it.
    loaded.ok = ok;
    return loaded;
}

const Loaded& Library()
{
    // Built once, thread-safely, on the first call. A failed load is never retried for the rest of
    // the process.
    static const Loaded loaded = Load();
    return loaded;
}

} // namespace

const SdlApi* Sdl()
{
    const Loaded& loaded = Library();
    // Non-null only when every member resolved, so a caller that gets a pointer can call any of
    // its functions.
    return loaded.ok ? &loaded.api : nullptr;
}

// Empty after a successful load. Calling it also triggers the load if nothing has asked for the
// library yet.
QString SdlLoadError() { return Library().error; }
