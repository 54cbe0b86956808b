/*
 * Holds the out-of-line definition of the debug sink's virtual destructor.
 */
#include "soap/frame/GQXCDebugSink.h"

GQXCDebugSink::~GQXCDebugSink() = default;
