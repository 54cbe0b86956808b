/*
 * Gives a tracker harmless default callbacks and a small list of long parameters looked up by
 * code. SetParam and GetParam share one search, so both settle on the same entry for a code.
 */
#include "gui/tracker/NimUIClickTrackDragObject.h"

namespace {
bool Ignore(const NimUIMouseRecord&) { return false; }

NimSys::GenParam<long>* FindLong(const NimSys::GenParamList& params, uint32_t code) {
  for (NimSys::BGenParam* node = params.GetHead(); node != nullptr; node = node->GetNext()) {
    if (!node->MatchesCode(code)) continue;
    // An entry with the right code but another value type is passed over and the search goes on.
    if (auto* typed = dynamic_cast<NimSys::GenParam<long>*>(node)) return typed;
  }
  return nullptr;
}
}  // namespace

NimUIClickTrackDragObject::NimUIClickTrackDragObject(const NimUIRect& rect)
    : pressed(Ignore),
      released(Ignore),
      dragBegan(Ignore),
      dragMoved(Ignore),
      dragEnded(Ignore),
      hover(Ignore),
      mRect(rect) {}

NimUIClickTrackDragObject::~NimUIClickTrackDragObject() = default;

void NimUIClickTrackDragObject::SetParam(uint32_t code, long value) {
  if (NimSys::GenParam<long>* param = FindLong(mParams, code)) {
    param->SetValue(value);
    return;
  }
  mParams.Append(new NimSys::GenParam<long>(code, value));
}

const long* NimUIClickTrackDragObject::GetParam(uint32_t code) const {
  const NimSys::GenParam<long>* param = FindLong(mParams, code);
  // The pointer leads into the stored parameter, so it must not outlive this object.
  return param != nullptr ? &param->GetValue() : nullptr;
}
