#pragma once

class GString;

// Kinds of named inter-process objects; each name begins with the kind's prefix.
enum GIPCKind {
  kGIPCGeneral = 0,     // "CvnDef"
  kGIPCMutex = 1,       // "CvnMtx"
  kGIPCSharedData = 2,  // "CvnShD"
  kGIPCSharedLock = 3,  // "CvnShL", the mutex of a shared memory block
};

// Ids of the name parts that inter-process names are built from.
enum GIPCNameId {
  kGIPCNameProcess = 1,        // "P"
  kGIPCNameGlobal = 2,         // "G"
  kGIPCNameMessage = 3,        // "M"
  kGIPCNameMessageQueue = 101, // "MQ"
  kGIPCNameProduct = 102,      // "QX"
  kGIPCNameRegistry = 201,     // "GIPC", the queue registry
  kGIPCNameTestRegistry = 202, // "GIPCTest"
};

// The prefix of a kind; empty for an unknown kind.
const char* GIPCKindPrefix(int kind);
// The text of a name part; empty for an id that was never registered or before the table exists.
GString GIPCName(int id);
// The namespace in front of every mutex name: "Global\".
GString GIPCMutexNamespacePrefix();
// 260 less the length of the mutex namespace prefix.
int GIPCMaxNameLength();
// Mutex namespace prefix + kind prefix + name.
GString GIPCMutexName(int kind, const GString& name);

// The table behind GIPCName: filled at library start-up and emptied at shut-down, on the main
// thread while no other thread runs.
class GIPCNameTable {
 public:
  static void Create();
  static void Destroy();
  static bool IsCreated();
};
