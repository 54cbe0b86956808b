#pragma once

#include "GQXCSoapLibProcessMgrProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the library process manager (GQXLPM).
class GQXLPMProxy : public GQXCProxy<GQXCSoap::LibProcessMgrProxy> {};
