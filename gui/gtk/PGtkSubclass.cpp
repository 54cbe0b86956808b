/*
 * Fills a zeroed GTypeInfo and registers it with GObject; both sizes are narrowed to 16 bits, so
 * each structure must stay below 65536 bytes.
 */
#include "gui/gtk/PGtkSubclass.h"

GType PGtkSubclass(GType parent, const char* name, guint classSize, GClassInitFunc classInit, guint instanceSize,
                   GInstanceInitFunc instanceInit) {
  GTypeInfo info{};
  info.class_size = static_cast<guint16>(classSize);
  info.class_init = classInit;
  info.instance_size = static_cast<guint16>(instanceSize);
  info.instance_init = instanceInit;
  return g_type_register_static(parent, name, &info, static_cast<GTypeFlags>(0));
}
