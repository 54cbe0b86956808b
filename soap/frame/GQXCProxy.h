#pragma once

#include "soap/frame/GQXCProxyEndpoint.h"
#include "soap/frame/GQXCProxySupport.h"

// A client proxy of one service namespace: the generated proxy with the system's preparation
// and its own endpoint text ("127.0.0.1:50000": address, colon, port), which no later change of
// the proxy manager's map can touch. A proxy serves one call as a rule and belongs to the
// thread that made it.
template <class Generated>
class GQXCProxy : public Generated, public GQXCProxyEndpoint {
 public:
  GQXCProxy() : GQXCProxyEndpoint(this, &this->soap_endpoint) { GQXCProxySupport::Prepare(this); }
  ~GQXCProxy() override { GQXCProxySupport::Release(this); }
};
