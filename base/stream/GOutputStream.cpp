/*
 * Lets a kind without a movable position implement only Write.
 */
#include "base/stream/GOutputStream.h"

GOutputStream::~GOutputStream() = default;

int64_t GOutputStream::Skip(int64_t) { return 0; }

void GOutputStream::Rewind() {}

void GOutputStream::Flush() {}
