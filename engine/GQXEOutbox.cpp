#include "engine/GQXEOutbox.h"

#include <atomic>
#include <memory>

#include "base/string/GBuffer.h"
#include "soap/frame/GQXCOutbox.h"
#include "soap/frame/GQXCServiceNames.h"

namespace {

std::unique_ptr<GQXCOutbox> gOutbox;
std::atomic<GQXCOutbox*> gInstalled{nullptr};

}  // namespace

GQXCOutbox* GetEngineOutbox() { return gInstalled.load(); }

void SetEngineOutbox(bool on) {
  if (on && gOutbox == nullptr) {
    gOutbox.reset(new GQXCOutbox);
    gInstalled.store(gOutbox.get());
  } else if (!on) {
    gInstalled.store(nullptr);
    gOutbox.reset();
  }
}

std::string GQXEMonitorPeer(const GBuffer& instanceID) {
  return std::string(GQXCServiceNames::kMonitor) + "/" +
         std::string(instanceID.Length() == 0 ? "" : instanceID.CStr(), static_cast<size_t>(instanceID.Length()));
}

std::string GQXEServicePeer(const char* service) { return service; }
