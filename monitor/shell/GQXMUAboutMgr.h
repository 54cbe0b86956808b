#pragma once

#include "base/signal/GObserver.h"

class GSubject;

// Opens the about box when the command-state tool announces the About command (78).
class GQXMUAboutMgr : public GObserver {
 public:
  // The tool may be null (then nothing is heard).
  explicit GQXMUAboutMgr(GSubject* commandStateTool);
  ~GQXMUAboutMgr() override;

  using GObserver::Update;
  void Update(GSubject* subject, int event) override;

 private:
  GSubject* mTool;
};

// The process-wide manager: setting one deletes the one held before; null leaves none.
void SetAboutMgr(GQXMUAboutMgr* manager);
GQXMUAboutMgr* GetAboutMgr();
