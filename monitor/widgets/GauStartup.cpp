/*
 * Counts starts so that only the first sets the layer up and only the matching last stop tears it
 * down, the base library going last.
 */
#include "monitor/widgets/GauStartup.h"

#include "base/locale/GLocalization.h"
#include "base/startup/GLibraryStartup.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauSenderHelpers.h"
#include "monitor/widgets/GauStringTableInit.h"

namespace {
int32_t sStartCount = 0;
}  // namespace

void GauStartup() {
  if (sStartCount++ > 0) return;
  GLibraryStartup();
  GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", GauStringTableInit, GauStringTableInitCount, false);
  GauCreateHelpHandler();
}

void GauShutdown() {
  // A stop without a start is ignored. After two starts the first stop leaves 1 and returns; the
  // second reaches 0.
  if (sStartCount == 0 || --sStartCount > 0) return;
  GauDeleteHelpHandler();
  GauDeleteSenderHelpers();
  GLibraryShutdown();
}

int32_t GauGetStartCount() { return sStartCount; }
