#pragma once

#include <utility>
#include <vector>

#include "common/hotfolder/GQXCDataExtended.h"
#include "monitor/tools/GQXMTToolBase.h"

class GString;
template <class T>
class GTable;

// Hot folder definitions as the engine pushes them: id and definition, in the order received.
using GQXMTHotFolderTable = std::vector<std::pair<GString, GQXCDataExtended>>;

// What the callback handlers need of the hot folder manager tool. The hot folder manager tool
// derives from it; the container creates it through the factory installed here.
class GQXMTHotFolderMgrToolBase : public GQXMTToolBase {
 public:
  // Callback RemoveHotFolders.
  virtual void RemoveHotFolderData(const GTable<GString>& hotFolderIDs) = 0;
  // Callback UpdateHotFolders: adds or replaces.
  virtual void UpdateHotFolders(const GQXMTHotFolderTable& hotFolders) = 0;
  // Callback UpdateProcessControler: the account under which the server processes files.
  virtual void SetProcessControllerName(const GString& name) = 0;
};

using GQXMTHotFolderMgrToolFactory = GQXMTHotFolderMgrToolBase* (*)();
GQXMTHotFolderMgrToolFactory SetHotFolderMgrToolFactory(GQXMTHotFolderMgrToolFactory factory);
GQXMTHotFolderMgrToolFactory GetHotFolderMgrToolFactory();
