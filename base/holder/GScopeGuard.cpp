/*
 * Runs the clean-up function at most once and swallows what it throws.
 */
#include "base/holder/GScopeGuard.h"

void GScopeGuard::Run() {
  if (mDismissed != 0) return;
  mDismissed = 1;
  try {
    if (mFunction != nullptr) mFunction();
  } catch (...) {
  }
}
