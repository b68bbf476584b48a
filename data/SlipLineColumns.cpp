/*
 * Looks a kind's columns up in its row of the traits.
 */
#include "data/SlipLineColumns.h"

#include "data/SlipKindTraits.h"

std::span<const SlipLineColumn> SlipLineColumns::of(SlipKind kind) {
    return SlipKindTraits::of(kind).lineColumns;
}
