#include "monitor/widgets/GauWindow.h"

#include "monitor/widgets/GauWindow_Repeater.h"

GauWindow::GauWindow(uint32_t attributes, uint32_t windowID)
    : NimUIWindow(attributes, windowID), mRepeater(std::make_unique<GauWindow_Repeater>(this)) {
  // The monitor's windows place themselves; the framework's own saving of "OriginX", "OriginY",
  // "Width" and "Height" would fight their creators.
  SetPersistFlags(0);
  NimSys::NoxPreferencesGroupRef group = GetPrefsGroup(false);
  const uint32_t kind = attributes & kKindMask;
  if (kind == 3 || kind == 4) RestoreGeometryFrom(group);
}

GauWindow::~GauWindow() {
  // The repeater must not tick into a window that is half destroyed.
  mRepeater->Stop();
  mRepeater.reset();
}

void GauWindow::StartRepeater() { mRepeater->Start(); }

void GauWindow::StopRepeater() { mRepeater->Stop(); }

bool GauWindow::IsRepeaterRunning() const { return mRepeater->IsRunning(); }
