#pragma once

#include <QString>

// A company opened for a benchmark: a fresh local file in a temporary folder.
void benchOpenLocalCompany();
void benchCloseCompany();
