#pragma once

#include <string>

struct soap;

// The part of a client proxy that the proxy manager prepares: its gSOAP context and its own copy
// of the endpoint text, which the context's endpoint field points at.
class GQXCProxyEndpoint {
 public:
  GQXCProxyEndpoint(const GQXCProxyEndpoint&) = delete;
  GQXCProxyEndpoint& operator=(const GQXCProxyEndpoint&) = delete;

  void SetEndpoint(const std::string& endpoint) {
    mEndpoint = endpoint;
    *mEndpointField = mEndpoint.c_str();
  }
  const std::string& GetEndpoint() const { return mEndpoint; }
  soap* GetContext() const { return mContext; }

 protected:
  GQXCProxyEndpoint(soap* context, const char** endpointField) : mContext(context), mEndpointField(endpointField) {}
  ~GQXCProxyEndpoint() = default;

 private:
  soap* mContext;
  const char** mEndpointField;
  std::string mEndpoint;
};
