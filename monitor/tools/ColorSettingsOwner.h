#pragma once

#include "base/container/GTable.h"
#include "base/string/GString.h"

// Whatever holds colour-management settings that the colour panes edit through a
// ColorSettingsHolder: the preferences tool for the server's settings and the hot folder editor
// for a hot folder's own. The holder and its ColorObjectModels cache what the panes read and
// write every change through; the owner refreshes the holder after each change of its own.
// dataType: 920151 images or 920152 other objects; kind: the profile kind 0 to 7.
class ColorSettingsOwner {
 public:
  virtual void SetAllObjectsSame(bool same) = 0;
  virtual bool IsAllObjectsSame() const = 0;
  virtual int GetColorManagementEnabled(int dataType) const = 0;
  virtual void SetColorManagementEnabled(int dataType, int value) = 0;
  virtual int GetRenderingIntent(int dataType) const = 0;
  virtual void SetRenderingIntent(int dataType, int position) = 0;
  virtual void GetProfileNames(int kind, GTable<GString>& names) = 0;
  // The list position of the current profile, -1 when it is not in the list.
  virtual int GetProfileIndex(int dataType, int kind) = 0;
  virtual void GetProfileName(GString& out, int dataType, int kind) const = 0;
  virtual void SetProfileIndex(int dataType, int kind, int index) = 0;
  virtual void SetSameAsSource(int dataType, bool same) = 0;
  virtual bool GetSameAsSource(int dataType) const = 0;
  virtual int GetEngineType(int dataType) const = 0;
  virtual void SetEngineType(int dataType, int value) = 0;
  virtual void SetOverrideSource(int dataType, bool on) = 0;
  virtual bool GetOverrideSource(int dataType) const = 0;
  virtual void SetOverrideTarget(int dataType, bool on) = 0;
  virtual bool GetOverrideTarget(int dataType) const = 0;

 protected:
  // Never deleted through this interface: the owner is a tool with a life of its own.
  ~ColorSettingsOwner() = default;
};
