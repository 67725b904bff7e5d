#pragma once
// Probabilities as the model uses them.

#include <algorithm>

// v limited to 0..1; a value that is not a number counts as 0.
inline double ClampProbability(double v)
{
    return v >= 0.0 ? std::min(v, 1.0) : 0.0;
}
