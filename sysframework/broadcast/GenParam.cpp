/*
 * Builds, extends, searches and frees the parameter list. The constructor's sentinel keeps head
 * and tail non-null, so Append needs no case for an empty list and Find can return the sentinel
 * itself.
 */
#include "sysframework/broadcast/GenParam.h"

namespace NimSys {
GenParamList::GenParamList() : mHead(new GenParam<bool>(kSentinelCode, true)), mTail(mHead) {}

GenParamList::~GenParamList() {
  BGenParam* node = mHead;
  while (node != nullptr) {
    BGenParam* next = node->mNext;
    delete node;
    node = next;
  }
}

void GenParamList::Append(BGenParam* node) {
  if (node == nullptr) return;
  node->mNext = nullptr;
  mTail->mNext = node;
  mTail = node;
}

BGenParam* GenParamList::Find(uint32_t code) const {
  for (BGenParam* node = mHead; node != nullptr; node = node->GetNext()) {
    if (node->MatchesCode(code)) return node;
  }
  return nullptr;
}
}  // namespace NimSys
