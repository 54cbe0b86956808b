#pragma once

#include "soap/frame/GQXCgSoapConnection.h"

// The job of one generated service class: the copy is made with the service's copy constructor,
// which copies the gSOAP context (socket included) and whatever state the process's service
// class keeps.
template <class Service>
class GQXCgSoapServiceCopy : public GQXCgSoapConnection {
 public:
  explicit GQXCgSoapServiceCopy(const Service& master) : GQXCgSoapConnection(master.socket), mService(master) {}
  ~GQXCgSoapServiceCopy() override { Release(&mService); }

  soap* GetContext() override { return &mService; }
  int Serve() override {
    ServingScope serving(*this);
    return mService.serve();
  }

 private:
  Service mService;
};
