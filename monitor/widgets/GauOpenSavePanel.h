#pragma once

#include "gui/dialog/NimUIFileBrowser.h"

// The file browser of the monitor's file and folder choices (GauFilePanels).
class GauOpenSavePanel : public NimUIFileBrowser {
 public:
  GauOpenSavePanel() = default;
};
