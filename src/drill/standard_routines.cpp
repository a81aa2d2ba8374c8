/*
 * Fills each sound or recording hook the caller left empty with the standard routine, keeps any
 * hook already set, and returns the completed copy.
 */
#include "drill/drill_run.h"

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
    if (!hooks.recordRun)
        hooks.recordRun = RecordRunResult;
    return hooks;
}
