/*
 * Holds the process-wide assertion listener as a plain pointer, stored and handed back without
 * being deleted or locked here.
 */
#include "sysframework/core/NimSysAssert.h"

namespace NimSys {
namespace {
AssertListener* sListener = nullptr;
bool sInstalled = false;
}  // namespace

void SetAssertListener(AssertListener* listener) {
  sListener = listener;
  sInstalled = true;
}

AssertListener* GetAssertListener() { return sListener; }

bool IsAssertListenerInstalled() { return sInstalled; }
}  // namespace NimSys
