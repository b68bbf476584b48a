#include "editions/EditionHooks.h"

void installDataEditionHooks(const EditionSet&) {}
