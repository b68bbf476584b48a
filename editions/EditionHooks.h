#pragma once

#include "editions/EditionSet.h"

// Fills every hook through which an edition adds to the shared code, and resets those of
// the editions that are off, so calling it again with another set leaves no trace of the
// last. The program calls it once at start-up, before any table or window exists; a test
// that installs another set puts the built one back when it ends (EditionScope).
void installEditionHooks(const EditionSet& on);

// The installers of each area, each in its own file.
void installDataEditionHooks(const EditionSet& on);     // tables, backup and restore
void installProductEditionHooks(const EditionSet& on);  // product pickers and editors
void installSlipEditionHooks(const EditionSet& on);     // slip lines, lists, sheets and prints
void installRegisterEditionHooks(const EditionSet& on); // the register's switches

// Installs a set for the life of a scope, then the built one again.
class EditionScope {
public:
    explicit EditionScope(const EditionSet& on) { installEditionHooks(on); }
    ~EditionScope() { installEditionHooks(builtEditions()); }
    EditionScope(const EditionScope&) = delete;
    EditionScope& operator=(const EditionScope&) = delete;
};
