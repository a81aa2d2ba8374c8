#pragma once
#include "startup/app_state.h"
#include "startup/firstfrm_form.h"
#include "app/form_host_gui.h"

#include <QString>
#include <memory>

class AudioPlayer;
class Clock;
class Random;
class Shell;

// What the splash runs for the program: the configuration with the program's own readers, then the
// runs kept on this PC moved into the score file.
StartSteps ProgramStartSteps();

// One start of the program: the state wired to its clock, random, sound and messages, the host
// with every screen registered, and the splash already loaded (it hands over to the name screen
// once the event loop runs). The program, the road test and the screenshot walker start this way.
struct ProgramStart {
    ProgramStart(Clock& clock, Random& random, AudioPlayer& audio, Shell& shell, const QString& programFolder);

    // The state holds the roster and statistics tables: too large for the stack.
    std::unique_ptr<AppState> app;
    std::unique_ptr<FormHost> host;
};
