#pragma once

#include "GQXCSoapMonitorProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the callback service of one monitor (GQXMU).
class GQXMUProxy : public GQXCProxy<GQXCSoap::MonitorProxy> {};
