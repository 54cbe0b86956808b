#pragma once

// Starts the colour engine (counted): the catalogue on the first acquire, then on the first start
// the message and characterisation tables and the built-in XYZ profile. Always true.
bool BCMStartup();
// Stops it: the profile file cache goes when the start count returns to zero, the catalogue when
// its use count does.
void BCMShutdown();
// Counts a use of the catalogue and creates it on the first. Always true.
bool BCMAcquireCatalog();
int BCMGetStartCount();
