#pragma once

// The table of running services from its wire form. The frame's own table (which may not
// depend on this layer) does the work; this is the name the other converters are found by.

#include <vector>

#include "soap/frame/GQXCRunningServicesObserver.h"

namespace GQXCSoap {
struct GQXCgSoapRunningServicesDictEntry;
}

// The map is emptied, then filled entry by entry; a later entry with a key already present
// replaces the earlier value.
void SoapToRunningServices(const std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry>& source,
                           GQXCRunningServicesMap& target);
