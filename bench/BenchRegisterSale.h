#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// The bare statements of a 20-row register sale (19 products and a discount) and its
// receipt in one transaction on the generated company, each iteration after `reads`
// (none: the save alone). The slips it adds are deleted again afterwards.
void benchBareRegisterSale(benchmark::State& state, std::function<bool()> reads);
