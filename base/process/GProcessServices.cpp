/*
 * Holds the process-wide services object, which is null until one is installed.
 */
#include "base/process/GProcessServices.h"

namespace {
GProcessServices* sServices = nullptr;
}  // namespace

GProcessServices* GGetProcessServices() { return sServices; }

void GSetProcessServices(GProcessServices* services) {
  GProcessServices* old = sServices;
  sServices = services;
  // Installing the current object again must not delete it.
  if (old != services) delete old;
}
