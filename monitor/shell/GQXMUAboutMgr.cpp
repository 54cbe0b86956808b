/*
 * Listens to the command-state tool and shows the about box on its About command; the one manager
 * in use is owned here and replaced through SetAboutMgr.
 */
#include "monitor/shell/GQXMUAboutMgr.h"

#include "base/signal/GSubject.h"
#include "monitor/shell/GQXMUHelpMenu.h"
#include "monitor/widgets/GabAboutDialog.h"
#include "monitor/widgets/GabStartup.h"

namespace {
GQXMUAboutMgr* sManager = nullptr;
}  // namespace

GQXMUAboutMgr::GQXMUAboutMgr(GSubject* commandStateTool) : mTool(commandStateTool) {
  if (mTool != nullptr) mTool->Attach(this);
}

// The GObserver part detaches from a tool that still holds it.
GQXMUAboutMgr::~GQXMUAboutMgr() = default;

void GQXMUAboutMgr::Update(GSubject*, int event) {
  if (event != kGQXMUAboutCommand) return;
  if (GabAboutDialog* dialog = GetAboutDialog()) dialog->ShowAbout();
}

void SetAboutMgr(GQXMUAboutMgr* manager) {
  // Setting the manager already held must not delete it, or sManager would dangle.
  if (manager == sManager) return;
  delete sManager;
  sManager = manager;
}

GQXMUAboutMgr* GetAboutMgr() { return sManager; }
