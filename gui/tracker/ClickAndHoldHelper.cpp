/*
 * Keeps one shared timer that remembers a single pane and press point and hands both to the
 * platform object when the one-shot fires. Start cancels before it stores a new pane, so at most
 * one hold is pending. The pane is not owned: PaneGoing has to run before a held pane is deleted,
 * or the tick would use a dangling pointer.
 */
#include "gui/tracker/ClickAndHoldHelper.h"

#include "gui/pane/NimUIPane.h"
#include "gui/repeater/NimUIRepeaterImpFactory.h"
#include "gui/tracker/ClickAndHoldHelperImp.h"

namespace {
std::unique_ptr<ClickAndHoldHelper>& TheInstance() {
  static std::unique_ptr<ClickAndHoldHelper> instance;
  return instance;
}
}  // namespace

ClickAndHoldHelper* ClickAndHoldHelper::Instance() {
  if (TheInstance() == nullptr) TheInstance().reset(new ClickAndHoldHelper());
  return TheInstance().get();
}

void ClickAndHoldHelper::Reset() { TheInstance().reset(); }

void ClickAndHoldHelper::PaneGoing(NimUIPane* pane) {
  ClickAndHoldHelper* helper = TheInstance().get();
  if (helper != nullptr && pane != nullptr && helper->mHeldPane == pane) helper->Cancel();
}

ClickAndHoldHelper::ClickAndHoldHelper()
    : NimUIOneShotOnIdleTime(kHoldDelay),
      mHeldPane(nullptr),
      mPressV(0),
      mPressH(0),
      mImp(NimUIRepeaterImpFactory::Get()->CreateClickAndHoldImp(this)) {}

ClickAndHoldHelper::~ClickAndHoldHelper() { Stop(); }

void ClickAndHoldHelper::Start(NimUIPane* pane, const NimUIPoint& windowPoint) {
  if (pane == nullptr) return;
  Cancel();
  const NimUIPoint local = pane->RootToLocal(windowPoint);
  // The casts cut fractions off toward zero, so a local v of 7.9 is kept as 7.
  mPressV = static_cast<int32_t>(local.v);
  mPressH = static_cast<int32_t>(local.h);
  mHeldPane = pane;
  StartOnce();
}

void ClickAndHoldHelper::Cancel() {
  Stop();
  mHeldPane = nullptr;
}

void ClickAndHoldHelper::Action() {
  if (mImp != nullptr && mHeldPane != nullptr) {
    mImp->Hold(mHeldPane, NimUIPoint{static_cast<double>(mPressV), static_cast<double>(mPressH)});
  }
}
