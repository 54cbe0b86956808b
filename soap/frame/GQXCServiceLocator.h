#pragma once

class GBuffer;
class GRangeList;
class GString;

// Where services listen: the process-wide locator that the SOAP servers ask where they may
// listen and report where they do, and that the proxy manager asks where a peer listens when
// the table of running services does not know it. Service names and instance ids are 8-bit
// texts; a failed lookup answers an empty address.
class GQXCServiceLocator {
 public:
  virtual ~GQXCServiceLocator();
  virtual void GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                                          int& port, GRangeList& portRange) = 0;
  virtual void SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID, const GString& ipAddress,
                                 int port, int processID) = 0;
  virtual void GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                                  int& port) = 0;
  virtual void ServiceStarted(const GBuffer& serviceName, const GBuffer& instanceID, int port);
  virtual void ServiceStopped(const GBuffer& serviceName, const GBuffer& instanceID);
};
