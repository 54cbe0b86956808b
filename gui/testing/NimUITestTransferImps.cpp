/*
 * Plays drags and the clipboard inside the test process. DoDrag takes the map left by SetMimeData
 * and ends the drag as gNextDrop says, either with another program's action or by running enter,
 * over and drop on a NimUIDropTarget. Drop targets and clipboard readers get proxies holding
 * copied bytes, not the sender's items. The script, the drag counters and the registered types are
 * shared state that Install and Uninstall clear.
 */
#include "gui/testing/NimUITestTransferImps.h"

#include <utility>

#include "gui/cursor/NimUIDragManager.h"
#include "gui/dragdrop/NimUIClipboard.h"
#include "gui/dragdrop/NimUIDropTarget.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUITransferImpFactory.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/testing/NimUITestRepeaterImps.h"

namespace {
NimUITestDrop gNextDrop;
int32_t gDragCount = 0;
int32_t gLastAllowed = 0;
std::vector<std::string> gRegistered;

class TestTransferImpFactory : public NimUITransferImpFactory {
 public:
  NimUIDragSourceImp* CreateDragSourceImp(NimUIDragSource*, NimUIPane* pane) override {
    return new NimUITestDragSourceImp(pane);
  }
  NimUIClipboardImp* CreateClipboardImp(NimUIClipboard*) override { return new NimUITestClipboardImp(); }
  void RegisterMimeType(const std::string& mimeType) override { gRegistered.push_back(mimeType); }
};

uint32_t ClockNow() { return static_cast<uint32_t>(NimUITestClock::Now()); }
}  // namespace

NimUITestMimeDataProxy::NimUITestMimeDataProxy(const std::string& mimeType, std::vector<uint8_t> bytes)
    : NimUIMimeData(mimeType), mBytes(std::move(bytes)) {}

NimUIMimeDataMap* NimUITestMimeDataProxy::CopyAsProxies(NimUIMimeDataMap* source) {
  auto* copy = new NimUIMimeDataMap;
  for (int32_t i = 0; source != nullptr && i < source->Count(); ++i) {
    const std::string type = source->GetTypeAt(i);
    // The bytes are taken now, so later changes to the source do not show in the copy. A null
    // source gives an empty map.
    copy->Put(new NimUITestMimeDataProxy(type, source->Get(type)->GetData()));
  }
  return copy;
}

NimUITestDragSourceImp::~NimUITestDragSourceImp() { delete mWaiting; }

void NimUITestDragSourceImp::SetMimeData(NimUIMimeDataMap* map) {
  // Deleting first would leave mWaiting pointing at the freed map when the same one is set again.
  if (map == mWaiting) return;
  delete mWaiting;
  mWaiting = map;
}

int32_t NimUITestDragSourceImp::DoDrag(int32_t actions) {
  // The drag takes the map over, so it is freed on each return, and a second drag without new data
  // offers an empty map.
  std::unique_ptr<NimUIMimeDataMap> map(mWaiting);
  mWaiting = nullptr;
  ++gDragCount;
  gLastAllowed = actions;

  // A copy, as drop handlers may set the next script while this one runs.
  const NimUITestDrop drop = gNextDrop;
  // Only allowed actions count: foreign action 3 with 1 allowed gives 1, and 2 with 1 allowed
  // gives 0.
  if (drop.target == nullptr) return drop.foreignAction & actions;
  auto* drops = dynamic_cast<NimUITestDragManagerImp*>(NimUIDragManager::Get()->GetImp());
  if (drops == nullptr || !drops->IsRegistered(drop.target)) return 0;
  NimUIDropTarget target(drop.target, ClockNow());
  target.DragEnter(NimUITestMimeDataProxy::CopyAsProxies(map.get()), drop.point, actions, drop.modifiers);
  target.DragOver(drop.point, actions, drop.modifiers, ClockNow());
  return target.Drop(drop.point, actions, drop.modifiers);
}

void NimUITestDragSourceImp::SetNextDrop(const NimUITestDrop& drop) { gNextDrop = drop; }

int32_t NimUITestDragSourceImp::GetDragCount() { return gDragCount; }

int32_t NimUITestDragSourceImp::GetLastAllowedActions() { return gLastAllowed; }

void NimUITestDragSourceImp::Reset() {
  gNextDrop = NimUITestDrop();
  gDragCount = 0;
  gLastAllowed = 0;
}

NimUITestClipboardImp::NimUITestClipboardImp() = default;

NimUITestClipboardImp::~NimUITestClipboardImp() = default;

void NimUITestClipboardImp::SetData(NimUIMimeDataMap* map) {
  // Resetting to the map already held would delete it and keep the dangling pointer.
  if (map != mHeld.get()) mHeld.reset(map);
}

NimUIMimeDataMap* NimUITestClipboardImp::GetData() {
  // Each read deletes the map of the read before, so a caller must not keep the pointer.
  mRead.reset(mHeld != nullptr ? NimUITestMimeDataProxy::CopyAsProxies(mHeld.get()) : nullptr);
  return mRead.get();
}

namespace NimUITestTransfer {
const std::vector<std::string>& GetRegisteredTypes() { return gRegistered; }

void Install() {
  NimUIClipboard::Reset();
  NimUITransferImpFactory::Install(std::make_unique<TestTransferImpFactory>());
  NimUITestDragSourceImp::Reset();
  gRegistered.clear();
}

void Uninstall() {
  NimUIClipboard::Reset();
  NimUITransferImpFactory::Install(nullptr);
  NimUITestDragSourceImp::Reset();
  gRegistered.clear();
}
}  // namespace NimUITestTransfer
