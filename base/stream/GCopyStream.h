#pragma once

#include <cstdint>

class GInputStream;
class GOutputStream;

// Copies the input from its present position to the output in chunks of kCopyChunk bytes;
// returns the total that the output took.
constexpr int kCopyChunk = 102400;
int64_t GCopyStream(GInputStream& input, GOutputStream& output);
