/*
 * Fills each empty hook of the drill with the program's own sound, mistake-log or run-recording
 * routine, keeps any hook the caller already set, and returns the filled copy.
 */
#include "results/drill_routines.h"

#include "drill/mistake_log.h"
#include "media/sound_cues.h"
#include "results/judgement.h"

DrillHooks WithStandardRoutines(DrillHooks hooks)
{
    if (!hooks.playCorrect)
        hooks.playCorrect = PlayCorrectSound;
    if (!hooks.playWrong)
        hooks.playWrong = PlayWrongSound;
    if (!hooks.playWarning)
        hooks.playWarning = PlayWarningSound;
    if (!hooks.logMistake)
        hooks.logMistake = LogMistake;
    if (!hooks.recordRun)
        hooks.recordRun = RecordRunResult;
    return hooks;
}
