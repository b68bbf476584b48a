#include "data/MSTtableRegistry.h"
#include "editions/EditionHooks.h"

void installDataEditionHooks(const EditionSet& on) {
    // The SRY edition's process price tables: created, given table objects and backed up.
    MSTtableRegistry::setProcessPriceTablesOn(on.sry);
}
