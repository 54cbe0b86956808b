/*
 * Listens for two signals on behalf of the main loop. Quit only sets a flag that the loop asks for
 * later, while idle calls the library at once.
 */
#include "libprocessor/GQXLPSignalReceiver.h"

#include "base/signal/GLibrarySignals.h"
#include "platform/pdflib/CQLibrary.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/messenger/GQXLPLayerHooks.h"
#include "processing/messenger/GQXLPStatus.h"

GQXLPSignalReceiver::GQXLPSignalReceiver() : mQuit(false) {
  Subscribe(kGQXLPQuitSignal);
  Subscribe(kIdleSignal);
}

GQXLPSignalReceiver::~GQXLPSignalReceiver() = default;

void GQXLPSignalReceiver::Receive(int number, GEmptyMessage&) {
  if (number == kGQXLPQuitSignal) {
    mQuit = true;
    return;
  }
  // The status check keeps the library from being called before it is initialised.
  if (number == kIdleSignal && GetLPProcessorStatus() != GQXLCEnums::kNotInitialised) CQL_CollectGarbage();
}
