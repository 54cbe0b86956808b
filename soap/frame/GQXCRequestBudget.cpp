/*
 * Keeps a running count of reserved bytes against a limit read from the environment when the
 * budget is first used. Reserve adds to the count or waits on the condition; Release and SetLimit
 * wake the waiters, which then test again whether they fit.
 */
#include "soap/frame/GQXCRequestBudget.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

uint64_t BudgetFromSetting() {
  const char* text = std::getenv("QX_REQUEST_BUDGET_MIB");
  if (text == nullptr || *text == '\0') return GQXCRequestBudget::kDefaultBytes;
  char* end = nullptr;
  const unsigned long long mebibytes = std::strtoull(text, &end, 10);
  // A setting that cannot be read, or none at all, must not leave the process without a bound.
  if (end == text || *end != '\0' || mebibytes == 0 || mebibytes > (1ull << 30)) return GQXCRequestBudget::kDefaultBytes;
  // The bound of 2^30 MiB keeps this product within 2^50 bytes, so it cannot overflow.
  return static_cast<uint64_t>(mebibytes) * 1024 * 1024;
}

}  // namespace

GQXCRequestBudget::GQXCRequestBudget() : mLimit(BudgetFromSetting()), mInUse(0) {}

GQXCRequestBudget& GQXCRequestBudget::Process() {
  static GQXCRequestBudget* budget = new GQXCRequestBudget;
  return *budget;
}

bool GQXCRequestBudget::Reserve(uint64_t bytes, int waitMilliseconds) {
  std::unique_lock<std::mutex> hold(mLock);
  if (bytes > mLimit) return false;
  const auto fits = [this, bytes] { return mInUse + bytes <= mLimit; };
  // With a limit of 100 and 80 in use, a request for 30 waits until at least 10 are released.
  if (!fits() && !mFreed.wait_for(hold, std::chrono::milliseconds(waitMilliseconds), fits)) return false;
  mInUse += bytes;
  return true;
}

uint64_t GQXCRequestBudget::Release(uint64_t bytes) {
  std::lock_guard<std::mutex> hold(mLock);
  if (bytes == 0) return mInUse;
  // Giving back more than is in use stops at 0 instead of wrapping around.
  mInUse = bytes > mInUse ? 0 : mInUse - bytes;
  mFreed.notify_all();
  return mInUse;
}

uint64_t GQXCRequestBudget::GetLimit() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mLimit;
}

uint64_t GQXCRequestBudget::GetInUse() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mInUse;
}

void GQXCRequestBudget::SetLimit(uint64_t bytes) {
  std::lock_guard<std::mutex> hold(mLock);
  mLimit = bytes;
  mFreed.notify_all();
}
