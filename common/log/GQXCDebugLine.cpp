/*
 * Diagnostic output is switched off: IsActive is constantly false, so WriteText builds no GString.
 */
#include "common/log/GQXCDebugLine.h"

#include "base/string/GString.h"

bool GQXCDebugLine::IsActive() { return false; }

void GQXCDebugLine::Write(const GString&) {}

void GQXCDebugLine::WriteText(const char* line) {
  if (IsActive()) Write(GString(line));
}
