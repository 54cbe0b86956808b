#pragma once

#include "soap/frame/GQXCServiceLocator.h"

class GBuffer;
class GPrefsStore;
class GString;

// A locator that answers from two preference stores, group "ServiceLocations": the settings
// store holds where each service may listen (" IPAddress", " PortRange") and where an
// administrator routes its clients (" IPAddressProxy ", " PortNumberProxy "); the session store
// holds where each service reported to listen (" IPAddress", " PortNumber"), which lets a
// restarted service ask for its previous port first. Keys are the service name, the fixed part
// (blanks included) and, for an instance, a blank and the instance id. The watchdog's locator
// and the monitor's are built on it. Neither store is owned.
class GQXCPrefsServiceLocator : public GQXCServiceLocator {
 public:
  static const char kGroup[];

  GQXCPrefsServiceLocator(GPrefsStore* settings, GPrefsStore* session);
  ~GQXCPrefsServiceLocator() override;

  // Registers a default: each of the two settings values is written only while it is empty, so
  // what an administrator set stays.
  void AddPossibleListenLocation(const GBuffer& serviceName, const GBuffer& instanceID, const GString& ipAddress,
                                 const GRangeList& portRange);

  // An instance without settings of its own takes those of the bare service name.
  void GetPossibleListenLocations(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                                  int& port, GRangeList& portRange) override;
  // Records the place in the session store and saves the store; the process id is not kept.
  void SetListenLocation(const GBuffer& serviceName, const GBuffer& instanceID, const GString& ipAddress, int port,
                         int processID) override;
  // The administrator's proxy address and port when both are set (port 0 counts as unset), else
  // the reported place; a service that never reported gives an empty address and port 0.
  void GetConnectLocation(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress,
                          int& port) override;

  // The administrator's proxy address and port alone: false, and both empty, unless both are set.
  bool GetProxyLocation(const GBuffer& serviceName, const GBuffer& instanceID, GString& ipAddress, int& port) const;

  GPrefsStore* GetSettingsStore() const { return mSettings; }

  // service name + part + (" " + instance id when there is one).
  static GBuffer MakeKey(const GBuffer& serviceName, const char* part, const GBuffer& instanceID);

 private:
  GPrefsStore* mSettings;
  GPrefsStore* mSession;
};
