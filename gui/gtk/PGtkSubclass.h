#pragma once

#include <glib-object.h>

// Registers a GObject type of the back end's own that derives from a GTK type, with the sizes of
// its class and instance structures and their initialisers; a caller keeps the type in a static,
// so that it is registered once.
GType PGtkSubclass(GType parent, const char* name, guint classSize, GClassInitFunc classInit, guint instanceSize,
                   GInstanceInitFunc instanceInit = nullptr);
