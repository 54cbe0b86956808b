#pragma once

#include "GQXCSoapLoggerProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the logger (GQXLog).
class GQXLogProxy : public GQXCProxy<GQXCSoap::LoggerProxy> {};
