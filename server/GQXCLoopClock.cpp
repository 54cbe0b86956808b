#include "server/GQXCLoopClock.h"

#include "base/system/GStopwatch.h"
#include "base/system/GSystem.h"

namespace {

class SystemLoopClock : public GQXCLoopClock {
 public:
  double Now() override { return GStopwatch::Now(); }
  void Sleep(int milliseconds) override { GSystem::Sleep(milliseconds); }
};

}  // namespace

GQXCLoopClock::~GQXCLoopClock() = default;

GQXCLoopClock& GQXCLoopClock::System() {
  static SystemLoopClock clock;
  return clock;
}
