#pragma once

#include "GQXCSoapLibProcessSchedulerProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the engine's library process scheduler (GQXLPS).
class GQXLPSProxy : public GQXCProxy<GQXCSoap::LibProcessSchedulerProxy> {};
