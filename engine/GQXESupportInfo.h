#pragma once

#include "base/support/GSupportInfo.h"

// The engine's support report: the full common report, then the support text of the cleaner,
// the folder input monitor, the library process manager, the validity-checking library
// processor "VC" and the logger, each under its own heading, or a "Couldn't get" line for a peer
// that does not answer. The calls run one after another on the asking thread, which may hold
// the process lock, so each waits only a few seconds for its peer.
class GQXESupportInfo : public GSupportInfo {
 public:
  static constexpr int kPeerTimeout = 3;

  // The short form is not offered: the report is always the full one.
  void GetReport(GString& text, bool shortReport) override;
};
