#pragma once

#include "monitor/tools/GQXMTToolBase.h"

class GQXCPreferences;
class GString;

// What the tools container and the callback handlers need of the preferences tool: reading the
// monitor's local settings at start-up and taking the server's pushes. The preferences tool
// derives from it; the container creates it through the factory installed here.
class GQXMTPrefsMgrToolBase : public GQXMTToolBase {
 public:
  virtual void ReadLocalSettings() = 0;
  // Callback SetPreferences: the server preferences, complete.
  virtual void ReceivePreferences(const GQXCPreferences& preferences) = 0;
  // Callback SetPassword: the settings-lock password; empty means unlocked.
  virtual void ReceivePassword(const GString& password) = 0;
  // Callback UpdateConcurrentFiles.
  virtual void ReceiveConcurrentFiles(int count) = 0;
};

using GQXMTPrefsMgrToolFactory = GQXMTPrefsMgrToolBase* (*)();
// The factory the container calls (null: the container has no preferences tool); returns the
// previous one.
GQXMTPrefsMgrToolFactory SetPrefsMgrToolFactory(GQXMTPrefsMgrToolFactory factory);
GQXMTPrefsMgrToolFactory GetPrefsMgrToolFactory();
