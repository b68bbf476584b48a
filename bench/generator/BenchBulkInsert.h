#pragma once

#include "lib/QUBRAbulkInsert.h"

// The generator writes its rows through the program's own bulk path.
using BenchBulkInsert = QUBRAbulkInsert;
