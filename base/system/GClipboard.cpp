/*
 * Holds the process's one clipboard object and owns it.
 */
#include "base/system/GClipboard.h"

namespace {
GClipboard* sInstalled = nullptr;
}  // namespace

GClipboard* GClipboard::Get() { return sInstalled; }

void GClipboard::Set(GClipboard* clipboard) {
  GClipboard* old = sInstalled;
  sInstalled = clipboard;
  // Installing the same object again must not delete it.
  if (old != clipboard) delete old;
}
