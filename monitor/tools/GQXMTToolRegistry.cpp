#include "monitor/tools/GQXMTToolRegistry.h"

#include "monitor/tools/GQXMTComponentStatusTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"

namespace {

struct KindEntry {
  int kind;
  int component;
};

// The progress kind is served by the job manager's service, which the engine program starts after
// its own: the watchdog's table can list the engine while the job manager cannot yet be reached,
// and a registration that fails then is not tried again. The kind waits for both.
constexpr KindEntry kKinds[] = {{GQXMTSOAPTool::eMainHotFolderView, GQXMTComponentStatusTool::eEngine},
                                {GQXMTSOAPTool::eProgressMgr, GQXMTComponentStatusTool::eEngine},
                                {GQXMTSOAPTool::eProgressMgr, GQXMTComponentStatusTool::eJobManager},
                                {GQXMTSOAPTool::eHistoryMgr, GQXMTComponentStatusTool::eLogger},
                                {GQXMTSOAPTool::ePreferences, GQXMTComponentStatusTool::eEngine}};

GQXMTSOAPTool* SoapTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mSOAPTool : nullptr;
}

}  // namespace

GQXMTToolRegistry::GQXMTToolRegistry() {
  if (GQXMTComponentStatusTool* status = GetComponentStatusTool()) status->GSubject::Attach(this);
}

GQXMTToolRegistry::~GQXMTToolRegistry() {
  if (GQXMTComponentStatusTool* status = GetComponentStatusTool()) status->GSubject::Detach(this);
}

GQXMTToolBase* GQXMTToolRegistry::GetTool(int kind) const {
  GQXMTToolBase* tool = nullptr;
  mTools.Lookup(kind, tool);
  return tool;
}

void GQXMTToolRegistry::Register(GQXMTToolBase* tool, int kind) {
  mTools.Insert(kind, tool);
  InitializeKind(kind);
}

void GQXMTToolRegistry::Unregister(int kind) {
  if (!mTools.Contains(kind)) return;
  if (GQXMTSOAPTool* soapTool = SoapTool()) soapTool->Finalize(kind);
  mTools.Remove(kind);
}

void GQXMTToolRegistry::InitializeKind(int kind) {
  GQXMTComponentStatusTool* status = GetComponentStatusTool();
  for (const KindEntry& entry : kKinds)
    if (entry.kind == kind && (status == nullptr || !status->IsComponentRunning(entry.component))) return;
  if (GQXMTSOAPTool* soapTool = SoapTool()) soapTool->Initialize(kind);
}

void GQXMTToolRegistry::Update(GSubject* subject, int event) {
  if (subject != GetComponentStatusTool()) return;
  const int component = event - GQXMTComponentStatusTool::eComponentUpEvent;
  if (component < 0 || component >= GQXMTComponentStatusTool::eComponentCount) return;
  for (const KindEntry& entry : kKinds)
    if (entry.component == component && mTools.Contains(entry.kind)) InitializeKind(entry.kind);
}
