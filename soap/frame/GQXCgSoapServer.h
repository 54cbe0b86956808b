#pragma once

#include "soap/frame/GQXCgSoapServerBase.h"
#include "soap/frame/GQXCgSoapServiceCopy.h"

// The SOAP server of one namespace. Service is the process's class derived from the generated
// service class (GQXCSoap::EngineService and so on) with the served operations; it must be
// copy-constructible, since every connection is served on a copy of it. An operation runs on a
// connection thread: it answers at once while holding the process lock, or queues a method
// request for the main thread. It must not let an exception out: that ends the process.
template <class Service>
class GQXCgSoapServer : public GQXCgSoapServerBase {
 public:
  GQXCgSoapServer(const GBuffer& serviceName, const GBuffer& instanceID) : GQXCgSoapServerBase(serviceName, instanceID) {}
  GQXCgSoapServer(const GBuffer& serviceName, const GBuffer& instanceID, const Service& service)
      : GQXCgSoapServerBase(serviceName, instanceID), mService(service) {}
  ~GQXCgSoapServer() override { Shutdown(); }

  Service& GetService() { return mService; }

 protected:
  soap* GetMaster() override { return &mService; }
  void ResetMaster() override { mService.reset(); }
  GQXCgSoapConnection* CopyService() override { return new GQXCgSoapServiceCopy<Service>(mService); }

 private:
  Service mService;
};
