#pragma once

#include "lib/QUBRAoutcome.h"

// The ends of a write of one master row (a customer, a product) that ran without a
// failed statement: written, or nothing written because another workstation deleted
// the row first.
enum class MasterWrite { Written, Gone };
// The ends of deleting a master row only while nothing uses it.
enum class MasterDelete { Deleted, InUse, Gone };
