/*
 * Keeps one replaceable callback in a function-local static, made on first use; opening a page
 * without one does nothing.
 */
#include "monitor/config/GQXMUPreferencesOpener.h"

#include <utility>

namespace {
std::function<void(int32_t)>& Opener() {
  static std::function<void(int32_t)> opener;
  return opener;
}
}  // namespace

void GQXMUSetPreferencesOpener(std::function<void(int32_t)> opener) { Opener() = std::move(opener); }

void GQXMUOpenPreferences(int32_t page) {
  if (Opener()) Opener()(page);
}
