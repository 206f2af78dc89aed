/*
 * Seeds the standard engine with a state folded into its nonzero range.
 */
#include "core/morph/MinStdRandom.h"

namespace {

std::minstd_rand::result_type StateFromSeed(std::int32_t seed)
{
    // A seed of -5 leaves -5 here and becomes 2147483642.
    std::int64_t state = static_cast<std::int64_t>(seed) % MinStdRandom::kModulus;
    if (state < 0) {
        state += MinStdRandom::kModulus;
    }
    return state == 0 ? 1U : static_cast<std::minstd_rand::result_type>(state);
}

} // namespace

MinStdRandom::MinStdRandom(std::int32_t seed) : m_engine(StateFromSeed(seed)) {}
