#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gui/model/ListModelUpdateEvent.h"
#include "gui/model/NimUITreePath.h"
#include "gui/model/TreeModelUpdateEvent.h"
#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/broadcast/Listener.h"

// Records what a model or a selection broadcasts, with the fields of list and tree update events
// copied out (the events live only for the broadcast), and runs an optional probe inside each
// broadcast to see the state a listener sees.
class ModelRecorder : public NimSys::Listener {
 public:
  struct Entry {
    uint32_t message = 0;
    int32_t kind = -1;
    int32_t first = -1;
    int32_t last = -1;
    NimUITreePath parent;
  };

  explicit ModelRecorder(NimSys::Broadcaster* sender) { sender->AddListener(this); }

  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    Entry entry;
    entry.message = message;
    if (auto* list = dynamic_cast<ListModelUpdateParameter*>(parameter)) {
      entry.kind = list->GetValue()->GetKind();
      entry.first = list->GetValue()->GetFirst();
      entry.last = list->GetValue()->GetLast();
    }
    if (auto* tree = dynamic_cast<TreeModelUpdateParameter*>(parameter)) {
      entry.kind = tree->GetValue()->GetKind();
      entry.parent = tree->GetValue()->GetParent();
      entry.first = tree->GetValue()->GetFirst();
      entry.last = tree->GetValue()->GetLast();
    }
    entries.push_back(entry);
    if (probe) probe();
    return true;
  }

  int32_t Count(uint32_t message) const {
    int32_t count = 0;
    for (const Entry& entry : entries) count += entry.message == message ? 1 : 0;
    return count;
  }

  std::vector<Entry> entries;
  std::function<void()> probe;
};

// Paths in failure messages as "[1, 0]", with "invalid" for an invalid one.
inline void PrintTo(const NimUITreePath& path, std::ostream* out) {
  *out << (path.IsValid() ? "[" : "invalid [");
  for (auto index = path.Begin(); index != path.End(); ++index) *out << (index == path.Begin() ? "" : ", ") << *index;
  *out << "]";
}
