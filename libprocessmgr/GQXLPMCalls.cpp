/*
 * Asks the processors one after the other, so that statuses, emptied first, ends with one entry
 * per id in their order.
 */
#include "libprocessmgr/GQXLPMCalls.h"

#include "base/string/GBuffer.h"

GQXLPMCalls::~GQXLPMCalls() = default;

void GQXLPMCalls::SendStatusRequests(const GTable<GBuffer>& instanceIDs, GTable<int>& statuses) {
  statuses.RemoveAll();
  for (const GBuffer& id : instanceIDs) statuses.Append(SendStatusRequest(id));
}

void GQXLPMCalls::SendQuickStatusRequests(const GTable<GBuffer>& instanceIDs, GTable<int>& statuses) {
  SendStatusRequests(instanceIDs, statuses);
}
