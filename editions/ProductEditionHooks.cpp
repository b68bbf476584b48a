#include "editions/EditionHooks.h"

void installProductEditionHooks(const EditionSet&) {}
