#pragma once

#include "GQXCSoapWatchdogProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the watchdog (GQXW). Without an endpoint it calls 127.0.0.1:50700.
class GQXWProxy : public GQXCProxy<GQXCSoap::WatchdogProxy> {};
