#pragma once

#include <cstdint>

// The counted start and stop of the widget layer. The first start starts the base library and
// registers the layer's English texts; the last stop deletes the pacemakers and stops the base
// library. The monitor's application and the about-box module each call the pair once.
void GauStartup();
void GauShutdown();
int32_t GauGetStartCount();
