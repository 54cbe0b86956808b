#pragma once

#include "GQXCSoapJobManagerProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the engine's job manager (GQXJM).
class GQXJMProxy : public GQXCProxy<GQXCSoap::JobManagerProxy> {};
