#pragma once

#include "GQXCSoapCleanerProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the cleaner (GQXCL).
class GQXCLProxy : public GQXCProxy<GQXCSoap::CleanerProxy> {};
