#pragma once

#include "GQXCSoapLibProcessorProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls one library processor (GQXLP).
class GQXLPProxy : public GQXCProxy<GQXCSoap::LibProcessorProxy> {};
