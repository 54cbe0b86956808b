/*
 * Holds the out-of-line definition of the sink interface's virtual destructor.
 */
#include "soap/frame/GQXCCentralLogSink.h"

GQXCCentralLogSink::~GQXCCentralLogSink() = default;
