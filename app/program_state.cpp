#include "app/program_state.h"

#include "app/preview.h"
#include "installer/form2.h"
#include "platform/system.h"
#include "saver/saver_state.h"
#include "settings/form3.h"

void ResetProgramState() {
    saver::ResetState();
    Settings::ResetState();
    Installpas::ResetState();
    ResetPreviewState();
    RandSeed = 0;
}
