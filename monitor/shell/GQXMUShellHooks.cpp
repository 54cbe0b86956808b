/*
 * Holds one hooks object, made on the first call and shared by later callers.
 */
#include "monitor/shell/GQXMUShellHooks.h"

GQXMUShellHooks& GetShellHooks() {
  static GQXMUShellHooks hooks;
  return hooks;
}
