/*
 * Abstract interface that lets GExternalProcess work without knowing the platform; the static
 * factories choose the concrete class, and the caller owns the object they return.
 */
#pragma once

#include <cstdint>

class GPathName;
class GString;
template <class T>
class GTable;

// The platform side of GExternalProcess.
class GExternalProcessImp {
 public:
  GExternalProcessImp() = default;
  GExternalProcessImp(const GExternalProcessImp&) = delete;
  GExternalProcessImp& operator=(const GExternalProcessImp&) = delete;
  virtual ~GExternalProcessImp() = default;
  virtual bool Start(const GPathName& path, const GTable<GString>& arguments) = 0;
  virtual bool IsRunning() = 0;
  virtual int GetExitCode() const = 0;
  virtual bool SetPriority(int code) = 0;
  virtual bool Kill() = 0;
  virtual int GetProcessID() const = 0;
  virtual uint64_t GetStartTime() const = 0;

  // Without a process, or attached to one (see GExternalProcess).
  static GExternalProcessImp* Create();
  // With a null path the id alone decides and startTime is ignored; otherwise a start time of 0
  // matches no process.
  static GExternalProcessImp* Attach(int processID, const GPathName* executablePath, uint64_t startTime);
};
