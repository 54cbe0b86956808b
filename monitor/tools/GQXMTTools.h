#pragma once

class GQXMTCommandStateTool;
class GQXMTComponentStatusTool;
class GQXMTHistoryMgrTool;
class GQXMTHotFolderMgrToolBase;
class GQXMTPrefsMgrToolBase;
class GQXMTProgressMgrTool;
class GQXMTSOAPTool;
class GQXMTToolRegistry;

// The monitor's tool objects, created, owned and destroyed here; everything else reaches them
// through GetMonitorTools(). The SOAP tool comes first and goes last, so every other tool may call
// it while it lives. The preferences tool and the hot folder manager tool come from the factories
// of their base headers.
class GQXMTTools {
 public:
  GQXMTTools();
  GQXMTTools(const GQXMTTools&) = delete;
  GQXMTTools& operator=(const GQXMTTools&) = delete;
  virtual ~GQXMTTools();

  GQXMTHotFolderMgrToolBase* mHotFolderMgrTool = nullptr;
  GQXMTProgressMgrTool* mProgressMgrTool = nullptr;
  GQXMTHistoryMgrTool* mHistoryMgrTool = nullptr;
  GQXMTSOAPTool* mSOAPTool = nullptr;
  GQXMTPrefsMgrToolBase* mPrefsMgrTool = nullptr;
  GQXMTCommandStateTool* mCommandStateTool = nullptr;
  GQXMTToolRegistry* mToolRegistry = nullptr;
};

// The process-wide holders; each setter deletes what it replaces.
GQXMTTools* GetMonitorTools();
void SetMonitorTools(GQXMTTools* tools);
GQXMTComponentStatusTool* GetComponentStatusTool();
void SetComponentStatusTool(GQXMTComponentStatusTool* tool);

// Counted start and stop of the layers beneath the tools and of the tools themselves: only the
// first start and the last stop do the work, and the stop undoes only the steps the start began.
// The start raises what a step raised.
void MonitorToolsInit();
void MonitorToolsFinalize();
int GetMonitorToolsInitCount();

// The watchdog's port as the monitor calls it (50700 unless set before MonitorToolsInit).
void SetMonitorWatchdogPort(int port);
int GetMonitorWatchdogPort();

// The session file's preference level and name.
constexpr int kMonitorSessionLevel = 45368;
extern const char kMonitorSessionFileName[];
// The group of the monitor's local settings in the user preference file.
extern const char kMonitorLocalPrefsGroup[];
