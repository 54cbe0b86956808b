#pragma once

#include <cstdint>

namespace NimSys {
// A node of a GenParamList: a four-character code and, in GenParam, a value.
class BGenParam {
 public:
  explicit BGenParam(uint32_t code) : mNext(nullptr), mCode(code) {}
  BGenParam(const BGenParam&) = delete;
  BGenParam& operator=(const BGenParam&) = delete;
  virtual ~BGenParam() = default;

  bool MatchesCode(uint32_t code) const { return mCode == code; }
  uint32_t GetCode() const { return mCode; }
  BGenParam* GetNext() const { return mNext; }

 private:
  friend class GenParamList;
  BGenParam* mNext;
  uint32_t mCode;
};

template <class T>
class GenParam : public BGenParam {
 public:
  GenParam(uint32_t code, const T& value) : BGenParam(code), mValue(value) {}
  const T& GetValue() const { return mValue; }
  void SetValue(const T& value) { mValue = value; }

 private:
  T mValue;
};

// A singly linked list of parameters. It starts with a sentinel node, a bool with the code "****"
// and the value true, as both head and tail; new nodes go at the tail, and the list deletes every
// node it holds.
class GenParamList {
 public:
  static constexpr uint32_t kSentinelCode = 0x2A2A2A2A;  // "****"

  GenParamList();
  GenParamList(const GenParamList&) = delete;
  GenParamList& operator=(const GenParamList&) = delete;
  ~GenParamList();

  // The list takes the node over.
  void Append(BGenParam* node);
  // The first node with the code (the sentinel answers "****"); null when there is none.
  BGenParam* Find(uint32_t code) const;
  BGenParam* GetHead() const { return mHead; }
  BGenParam* GetTail() const { return mTail; }

  // The value of the first node with the code and the type T, else the fallback.
  template <class T>
  T GetValue(uint32_t code, const T& fallback) const {
    for (BGenParam* node = mHead; node != nullptr; node = node->mNext) {
      if (!node->MatchesCode(code)) continue;
      if (auto* typed = dynamic_cast<GenParam<T>*>(node)) return typed->GetValue();
    }
    return fallback;
  }

 private:
  BGenParam* mHead;
  BGenParam* mTail;
};
}  // namespace NimSys
