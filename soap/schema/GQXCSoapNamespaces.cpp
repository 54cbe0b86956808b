#include "soap/schema/GQXCSoapNamespaces.h"

// The generator writes one identical table per service; the watchdog's is compiled here once
// and defines the global "namespaces" table of the program.
#include "Watchdog.nsmap"

const Namespace* GQXCSoapNamespaces() { return namespaces; }
