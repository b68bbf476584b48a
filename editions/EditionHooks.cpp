#include "editions/EditionHooks.h"

#include "editions/EditionMenu.h"

void installEditionHooks(const EditionSet& on) {
    installDataEditionHooks(on);
    installProductEditionHooks(on);
    installSlipEditionHooks(on);
    installRegisterEditionHooks(on);
    installMenuEditionHooks(on);
}
