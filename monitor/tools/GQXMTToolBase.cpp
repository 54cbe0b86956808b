/*
 * Sends a tool's notification at once or parks it with the SOAP tool, and drops parked ones when
 * the tool dies.
 */
#include "monitor/tools/GQXMTToolBase.h"

#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"

GQXMTToolBase::~GQXMTToolBase() {
  GQXMTTools* tools = GetMonitorTools();
  // The SOAP tool skips itself, because its own parked list is already destroyed when this base
  // destructor runs.
  if (tools != nullptr && tools->mSOAPTool != nullptr && tools->mSOAPTool != this)
    tools->mSOAPTool->ForgetNotifications(this);
}

void GQXMTToolBase::Notify(int event) {
  GQXMTTools* tools = GetMonitorTools();
  GQXMTSOAPTool* soapTool = tools != nullptr ? tools->mSOAPTool : nullptr;
  if (soapTool == nullptr || soapTool->IsNotifyingAtOnce()) {
    GSubject::Notify(event);
    return;
  }
  soapTool->ParkNotification(event, this);
}
