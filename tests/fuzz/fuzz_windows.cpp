// A card file through the whole start of the windows: discovery, binding,
// layout, the first refresh and the report of what they show.

#include "fuzzhelpers.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "shell/report.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startApplication(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<VirtualCard> card = fuzz::card(data, size);
    if (!card)
        return 0;
    MixerDriver::install(new VirtualMixerDriver({*card}));
    session.reset();
    createWindows();
    makeReport();
    destroyWindows();
    MixerDriver::install(nullptr);
    resetTerminate();
    fuzz::settle();
    return 0;
}
