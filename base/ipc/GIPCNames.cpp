/*
 * Builds the names of inter-process objects from fixed prefixes and a table of short name parts.
 * The table is one shared pointer: GIPCName gives empty text until Create has run and again after
 * Destroy, while the mutex name functions do not need it.
 */
#include "base/ipc/GIPCNames.h"

#include "base/container/GHashTable.h"
#include "base/string/GString.h"

namespace {
GHashTable<int, GString>* sNames = nullptr;

constexpr int kMaxObjectName = 260;
const char kMutexNamespace[] = "Global\\";
}  // namespace

const char* GIPCKindPrefix(int kind) {
  switch (kind) {
    case kGIPCGeneral: return "CvnDef";
    case kGIPCMutex: return "CvnMtx";
    case kGIPCSharedData: return "CvnShD";
    case kGIPCSharedLock: return "CvnShL";
    default: return "";
  }
}

GString GIPCName(int id) {
  GString text;
  if (sNames != nullptr) sNames->Lookup(id, text);
  return text;
}

GString GIPCMutexNamespacePrefix() { return GString(kMutexNamespace); }

// sizeof also counts the closing zero byte, hence the -1: "Global\" has 7 characters, which leaves
// 253.
int GIPCMaxNameLength() { return kMaxObjectName - static_cast<int>(sizeof kMutexNamespace - 1); }

GString GIPCMutexName(int kind, const GString& name) {
  GString full = GIPCMutexNamespacePrefix();
  full += GString(GIPCKindPrefix(kind));
  full += name;
  return full;
}

void GIPCNameTable::Create() {
  // A second call keeps the existing table.
  if (sNames != nullptr) return;
  auto* names = new GHashTable<int, GString>();
  names->Insert(kGIPCNameProcess, GString("P"));
  names->Insert(kGIPCNameGlobal, GString("G"));
  names->Insert(kGIPCNameMessage, GString("M"));
  names->Insert(kGIPCNameMessageQueue, GString("MQ"));
  names->Insert(kGIPCNameProduct, GString("QX"));
  names->Insert(kGIPCNameRegistry, GStringConcat(GString("G"), GString("IPC")));
  names->Insert(kGIPCNameTestRegistry, GStringConcat(GString("G"), GString("IPCTest")));
  // The pointer is set last, so a failure while filling never leaves a half-filled table in use.
  sNames = names;
}

void GIPCNameTable::Destroy() {
  delete sNames;
  // Null lets a later Create build the table again.
  sNames = nullptr;
}

bool GIPCNameTable::IsCreated() { return sNames != nullptr; }
