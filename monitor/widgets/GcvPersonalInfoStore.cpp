/*
 * Returns one shared function-local static, so callers must not delete it.
 */
#include "monitor/widgets/GcvPersonalInfoStore.h"

GcvPersonalInfoStore* GcvGetPersonalInfoStore() {
  static GcvPersonalInfoStore store;
  return &store;
}
