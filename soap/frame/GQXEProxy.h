#pragma once

#include "GQXCSoapEngineProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the engine (GQXE).
class GQXEProxy : public GQXCProxy<GQXCSoap::EngineProxy> {};
