#include "editions/EditionHooks.h"

void installEditionHooks(const EditionSet& on) {
    installDataEditionHooks(on);
    installProductEditionHooks(on);
    installSlipEditionHooks(on);
}
