/*
 * Hands the parent to EFbase, whose event handlers stay in force.
 */
#include "lib/EFstring.h"

EFstring::EFstring(QWidget* parent) : EFbase(parent) {}
