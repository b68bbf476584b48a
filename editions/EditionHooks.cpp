/*
 * Passes one edition set to the five area installers, then sets from it whether WreportTOVRIK is
 * offered.
 */
#include "editions/EditionHooks.h"

#include "editions/EditionMenu.h"
#include "register/WreportTOVRIK.h"

void installEditionHooks(const EditionSet& on) {
    installDataEditionHooks(on);
    installProductEditionHooks(on);
    installSlipEditionHooks(on);
    installRegisterEditionHooks(on);
    installMenuEditionHooks(on);

    WreportTOVRIK::offered() = on.registerReport;
}
