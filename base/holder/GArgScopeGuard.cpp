/*
 * Runs the clean-up function at most once and swallows its exceptions.
 */
#include "base/holder/GArgScopeGuard.h"

void GArgScopeGuard::Run() {
  if (mDismissed != 0) return;
  mDismissed = 1;
  try {
    if (mFunction != nullptr) mFunction(mArgument);
  } catch (...) {
  }
}
