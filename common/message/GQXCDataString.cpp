/*
 * Builds, copies, compares and renders messages that consist of a string id and a list of owned
 * argument holders. An argument's kind and its holder are stored separately and may disagree, so
 * the holders are reached through typed getters that return null on a mismatch. Copying and
 * rendering check an argument first, report an unusable one to the log and go on without it.
 * Nested messages are rendered and compared by recursion.
 */
#include "common/message/GQXCDataString.h"

#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "common/message/GQXCDataStringNestedArg.h"
#include "common/message/GQXCDataStringPathArg.h"
#include "common/message/GQXCDataStringTextArg.h"
#include "common/message/GQXCMessageIds.h"

namespace {
// Null comes back for a missing holder, for one that calls itself invalid and for one of another
// class, where dynamic_cast yields null. Callers need a single test for all three.
template <class Holder>
const Holder* Usable(const GQXCDataStringArg* holder) {
  if (holder == nullptr || !holder->IsValid()) return nullptr;
  return dynamic_cast<const Holder*>(holder);
}

// String ids and plain integers share one holder class, so the kind alone tells them apart. A kind
// above kDataString is never usable.
bool IsUsable(uint32_t kind, const GQXCDataStringArg* holder) {
  switch (kind) {
    case GQXCDataString::kStringID:
    case GQXCDataString::kInt32:
      return Usable<GQXCDataStringIntArg>(holder) != nullptr;
    case GQXCDataString::kString:
      return Usable<GQXCDataStringTextArg>(holder) != nullptr;
    case GQXCDataString::kPathName:
      return Usable<GQXCDataStringPathArg>(holder) != nullptr;
    case GQXCDataString::kDataString:
      return Usable<GQXCDataStringNestedArg>(holder) != nullptr;
    default:
      return false;
  }
}

// The report consists of three well-formed integers, so copying or rendering it cannot lead to a
// further report. The index counts from 0.
void LogUnusableArgument(int32_t stringID, int index, uint32_t kind) {
  GQXCDataString report(kQXCMsgArgumentNotFound);
  report.AddInt32(stringID);
  report.AddInt32(index);
  report.AddInt32(static_cast<int32_t>(kind));
  GQXCLogSupport::Log(report);
}
}  // namespace

GQXCDataString::GQXCDataString(int32_t stringID) : mStringID(stringID) {}

// The members start out as an empty message, because Copy deletes the old arguments before it
// takes over the new ones.
GQXCDataString::GQXCDataString(const GQXCDataString& other) : mStringID(0) { Copy(other); }

GQXCDataString& GQXCDataString::operator=(const GQXCDataString& other) {
  if (this != &other) Copy(other);
  return *this;
}

GQXCDataString::~GQXCDataString() { DeleteArguments(); }

// Each record leaves the list before its holder is deleted, so the list never contains a pointer
// to a deleted holder.
void GQXCDataString::DeleteArguments() {
  while (mArguments.Count() > 0) {
    int last = mArguments.Count() - 1;
    GQXCDataStringArg* holder = mArguments[last].second;
    mArguments.RemoveAt(last);
    delete holder;
  }
}

// Ownership passes with the call, whatever its outcome: if the list cannot grow, the holder is
// deleted here and the exception goes on. The caller must not delete it in either case.
void GQXCDataString::AppendArgument(uint32_t kind, GQXCDataStringArg* holder) {
  try {
    mArguments.Append(Argument(kind, holder));
  } catch (...) {
    delete holder;
    throw;
  }
}

void GQXCDataString::AddStringID(int32_t stringID) { AppendArgument(kStringID, new GQXCDataStringIntArg(stringID)); }
void GQXCDataString::AddInt32(int32_t value) { AppendArgument(kInt32, new GQXCDataStringIntArg(value)); }
void GQXCDataString::AddString(const GString& text) { AppendArgument(kString, new GQXCDataStringTextArg(text)); }
void GQXCDataString::AddPathName(const GPathName& path) { AppendArgument(kPathName, new GQXCDataStringPathArg(path)); }
void GQXCDataString::AddDataString(const GQXCDataString& message) {
  AppendArgument(kDataString, new GQXCDataStringNestedArg(message));
}

void GQXCDataString::Reset() {
  DeleteArguments();
  mStringID = 0;
}

// The kind is tested before the class, so an integer holder stored under kString, for example, is
// not returned. The index must lie within the argument count.
const GQXCDataStringIntArg* GQXCDataString::GetIntArgument(int index) const {
  uint32_t kind = GetArgumentKind(index);
  if (kind != kStringID && kind != kInt32) return nullptr;
  return Usable<GQXCDataStringIntArg>(GetArgument(index));
}

const GQXCDataStringTextArg* GQXCDataString::GetTextArgument(int index) const {
  return GetArgumentKind(index) == kString ? Usable<GQXCDataStringTextArg>(GetArgument(index)) : nullptr;
}

const GQXCDataStringPathArg* GQXCDataString::GetPathArgument(int index) const {
  return GetArgumentKind(index) == kPathName ? Usable<GQXCDataStringPathArg>(GetArgument(index)) : nullptr;
}

const GQXCDataStringNestedArg* GQXCDataString::GetNestedArgument(int index) const {
  return GetArgumentKind(index) == kDataString ? Usable<GQXCDataStringNestedArg>(GetArgument(index)) : nullptr;
}

bool GQXCDataString::IsUsableArgument(int index) const { return IsUsable(GetArgumentKind(index), GetArgument(index)); }

void GQXCDataString::Copy(const GQXCDataString& source) {
  if (&source == this) return;
  // The new arguments are made before the old ones go, so that a source nested inside this
  // message survives and a failure leaves this message as it was.
  GTable<Argument> copied;
  try {
    for (int i = 0; i < source.GetArgumentCount(); ++i) {
      uint32_t kind = source.GetArgumentKind(i);
      // Unknown kinds are sorted out before the usability test, which would refuse them as well
      // but under the other report.
      if (kind > kDataString) {
        GQXCLogSupport::LogIllegalValue("GQXCDataString::Copy", "thePair.first", static_cast<int32_t>(kind));
        continue;
      }
      // From here on the getter for this kind cannot return null, so the switch below uses its
      // result without a test. A skipped argument leaves no gap: of "a", a bad one and 9, the copy
      // has 9 at index 1 instead of 2.
      if (!source.IsUsableArgument(i)) {
        LogUnusableArgument(source.mStringID, i, kind);
        continue;
      }
      GQXCDataStringArg* holder = nullptr;
      switch (kind) {
        case kStringID:
        case kInt32:
          holder = new GQXCDataStringIntArg(source.GetIntArgument(i)->GetValue());
          break;
        case kString:
          holder = new GQXCDataStringTextArg(source.GetTextArgument(i)->GetValue());
          break;
        case kPathName:
          holder = new GQXCDataStringPathArg(source.GetPathArgument(i)->GetValue());
          break;
        // Kinds 0 to 3 have their own cases and larger ones than 4 were skipped above, so what is
        // left is kDataString.
        default:
          holder = new GQXCDataStringNestedArg(source.GetNestedArgument(i)->GetValue());
          break;
      }
      // Until the record is in the table nobody owns the holder, so a failed append has to delete
      // it here.
      try {
        copied.Append(Argument(kind, holder));
      } catch (...) {
        delete holder;
        throw;
      }
    }
    // Room is reserved while a failure can still be undone, before the old arguments are deleted.
    mArguments.Reserve(copied.Count());
  } catch (...) {
    // The table holds plain pointers and does not delete what they point to.
    for (Argument& argument : copied) delete argument.second;
    throw;
  }
  // The id is read before the deletion, since a source nested in this message is destroyed along
  // with the old arguments.
  int32_t stringID = source.mStringID;
  DeleteArguments();
  mStringID = stringID;
  // The holders themselves change owner here; the local table then goes away without deleting
  // them.
  mArguments.AppendRange(copied.Data(), copied.Count());
}

void GQXCDataString::GetReadableString(GString& out) const {
  out = GGetString(mStringID);
  // A message without arguments shows its text as it stands, without going through Format.
  if (mArguments.Count() == 0) return;
  GTable<GString> texts;
  for (int i = 0; i < mArguments.Count(); ++i) {
    uint32_t kind = GetArgumentKind(i);
    if (kind > kDataString) {
      GQXCLogSupport::LogIllegalValue("GQXCDataString::GetReadableString", "thePair.first", static_cast<int32_t>(kind));
      continue;
    }
    if (!IsUsableArgument(i)) {
      LogUnusableArgument(mStringID, i, kind);
      // As in Copy, later arguments move up when one is skipped: if the second is bad, "%2" shows
      // the third.
      continue;
    }
    switch (kind) {
      case kStringID:
        texts.Append(GGetString(GetIntArgument(i)->GetValue()));
        break;
      case kInt32:
        texts.Append(GString(static_cast<int>(GetIntArgument(i)->GetValue())));
        break;
      case kString:
        texts.Append(GetTextArgument(i)->GetValue());
        break;
      case kPathName:
        texts.Append(GetPathArgument(i)->GetValue().GetInternalString());
        break;
      case kDataString: {
        GString nested;
        // The nested message is rendered completely, with its own arguments, before it becomes one
        // argument text of this message.
        GetNestedArgument(i)->GetValue().GetReadableString(nested);
        texts.Append(nested);
        break;
      }
    }
  }
  // The addresses are collected after all texts are in place, because a table that grows may move
  // its elements.
  GTable<const GString*> pointers;
  for (const GString& text : texts) pointers.Append(&text);
  out.Format(pointers.Data(), pointers.Count());
}

GString GQXCDataString::ToString() const {
  GString text;
  GetReadableString(text);
  return text;
}

bool GQXCDataString::Equals(const GQXCDataString& other) const {
  if (mStringID != other.mStringID || GetArgumentCount() != other.GetArgumentCount()) return false;
  for (int i = 0; i < GetArgumentCount(); ++i) {
    uint32_t kind = GetArgumentKind(i);
    // Two messages with the same unknown kind count as different, and such a message is not even
    // equal to itself.
    if (kind != other.GetArgumentKind(i) || kind > kDataString) return false;
    bool usable = IsUsableArgument(i);
    if (usable != other.IsUsableArgument(i)) return false;
    // If the argument is unusable on both sides it counts as equal and its values are not
    // compared. Past this line both getters return a holder, so none of the cases tests for null.
    if (!usable) continue;
    switch (kind) {
      case kStringID:
      case kInt32:
        if (GetIntArgument(i)->GetValue() != other.GetIntArgument(i)->GetValue()) return false;
        break;
      case kString:
        if (!GStringEqual(GetTextArgument(i)->GetValue(), other.GetTextArgument(i)->GetValue())) return false;
        break;
      case kPathName:
        if (!GPathNameEqual(GetPathArgument(i)->GetValue(), other.GetPathArgument(i)->GetValue())) return false;
        break;
      case kDataString:
        if (!GetNestedArgument(i)->GetValue().Equals(other.GetNestedArgument(i)->GetValue())) return false;
        break;
    }
  }
  return true;
}
