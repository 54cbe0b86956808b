#pragma once

#include <cstdint>

// What a window hands to the settings lock when it registers its root pane. The lock owns it and
// deletes it when the pane is unregistered; it never asks it anything.
class GauSecurityClient {
 public:
  GauSecurityClient() = default;
  GauSecurityClient(const GauSecurityClient&) = delete;
  GauSecurityClient& operator=(const GauSecurityClient&) = delete;
  virtual ~GauSecurityClient() = default;

  virtual int32_t ClientValue() = 0;
};
