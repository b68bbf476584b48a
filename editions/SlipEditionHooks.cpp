#include "editions/EditionHooks.h"

void installSlipEditionHooks(const EditionSet&) {}
