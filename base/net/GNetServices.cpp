/*
 * Keeps one counted set-up of the network services: a start counter under a lock decides which
 * call does the work, and a separate flag remembers whether the kit was bound, so that the last
 * stop unbinds only what the first start bound.
 */
#include "base/net/GNetServices.h"

#include "base/error/GNException.h"
#include "base/net/GNetComponentFactory.h"
#include "base/net/GNetStringTables.h"
#include "base/startup/GLibraryStartup.h"
#include "platform/netkit/NetKit.h"

#include <mutex>

namespace {
// Holders start and end the services from more than one thread.
std::mutex gStartLock;
int gStartCount = 0;
bool gKitBound = false;
}  // namespace

bool GNetInitialize() {
  std::lock_guard<std::mutex> hold(gStartLock);
  if (gStartCount++ > 0) return true;
  GLibraryStartup();
  GRegisterNetStringTables();
  gKitBound = NetKitBind() != 0;
  GNetComponentFactory::Set(GNetComponentFactory::CreateDefault());
  return true;
}

void GNetTerminate() {
  std::lock_guard<std::mutex> hold(gStartLock);
  // A stop without a start is ignored, so the count cannot fall below zero.
  if (gStartCount == 0) return;
  if (--gStartCount > 0) return;
  GNetComponentFactory::Set(nullptr);
  if (gKitBound) NetKitUnbind();
  gKitBound = false;
  GLibraryShutdown();
}

bool GNetIsKitBound() { return gKitBound; }

void GNetCheckKitBound() {
  if (!gKitBound) throw GNException(kGNetKitNotLoaded);
}

bool GNetOpenURL(const GString& text) { return GNetOpenInBrowser(text); }
