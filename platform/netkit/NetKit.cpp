/*
 * Forms the C boundary of the kit: counted binds open it, creation turns a kind number into a
 * concrete NetKitObject, and later calls copy raw pointers and lengths into strings before handing
 * them to that object. The bind count and the state of the transfer library share one mutex, which
 * is held only for binding, unbinding and the library start, not while an object works. A caller
 * binds first, creates, sets properties, runs methods, destroys, and unbinds last.
 */
#include "platform/netkit/NetKit.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/netkit/NetKitFtp.h"
#include "platform/netkit/NetKitSmtp.h"
#include "platform/netkit/NetKitTrace.h"
#include "platform/netkit/NetKitWeb.h"

namespace {

std::mutex gBindMutex;
int gBindCount = 0;
// Mirrors gBindCount > 0. It is written only under gBindMutex but read without it, so asking
// whether the kit is bound never waits for a library start.
std::atomic<bool> gBound{false};
// The transfer library is started with the first object, not with the bind: starting it loads
// and sets up the TLS library, several megabytes that a program which never sends mail or
// uploads a file (most of the time, all of them) would hold for nothing.
bool gTransfersReady = false;

// Under gBindMutex.
bool TransfersReady() {
  // The count is tested again because the last unbind may run between the unlocked check in
  // NetKitCreate and its lock. A failed start leaves the flag false, so the next creation tries
  // again.
  if (!gTransfersReady && gBindCount > 0) gTransfersReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return gTransfersReady;
}

// Lets a test or an installation run the programs as if the kit were missing.
bool KitDisabledByEnvironment() {
  const char* value = std::getenv("QX_NETKIT_UNAVAILABLE");
  return value != nullptr && value[0] != 0 && std::strcmp(value, "0") != 0;
}

NetKitObject* MakeObject(int kind, NetKitEventCallback callback, void* context) {
  switch (kind) {
    case kNetKitFtp: return new (std::nothrow) NetKitFtp(callback, context);
    case kNetKitSmtp: return new (std::nothrow) NetKitSmtp(callback, context);
    case kNetKitHttp:
    case kNetKitWebForm:
    case kNetKitWebUpload:
      return new (std::nothrow) NetKitWeb(kind, callback, context);
    default: return nullptr;
  }
}

// Every entry point answers with a kit number, never with an exception.
template <typename Body>
int Guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kNetKitErrNoMemory;
  } catch (...) {
    return kNetKitErrInvalidArgument;
  }
}

}  // namespace

extern "C" {

int NetKitBind(void) {
  try {
    std::lock_guard<std::mutex> lock(gBindMutex);
    if (KitDisabledByEnvironment()) {
      return gBindCount > 0 ? 1 : 0;
    }
    ++gBindCount;
    gBound = true;
    return 1;
  } catch (...) {
    return 0;
  }
}

void NetKitUnbind(void) {
  try {
    std::lock_guard<std::mutex> lock(gBindMutex);
    // A surplus unbind is ignored, so the count cannot go below zero.
    if (gBindCount == 0) {
      return;
    }
    if (--gBindCount == 0) {
      gBound = false;
      if (gTransfersReady) curl_global_cleanup();
      gTransfersReady = false;
    }
  } catch (...) {
  }
}

int NetKitIsBound(void) { return gBound.load() ? 1 : 0; }

NetKitObject* NetKitCreate(int kind, NetKitEventCallback callback, void* context) {
  if (!gBound.load()) {
    return nullptr;
  }
  try {
    {
      std::lock_guard<std::mutex> lock(gBindMutex);
      if (!TransfersReady()) return nullptr;
    }
    NetKitObject* object = MakeObject(kind, callback, context);
    // A failed Init looks the same to the caller as an unknown kind: null, with the half-made
    // object freed here.
    if (object != nullptr && !object->Init()) {
      delete object;
      object = nullptr;
    }
    return object;
  } catch (...) {
    return nullptr;
  }
}

void NetKitDestroy(NetKitObject* object) {
  try {
    delete object;
  } catch (...) {
  }
}

int NetKitSetText(NetKitObject* object, int property, const char* value, int length) {
  if (object == nullptr) {
    return kNetKitErrInvalidArgument;
  }
  return Guarded([&] {
    std::string text;
    if (value != nullptr) {
      // An explicit length keeps zero bytes inside the value; a null value gives an empty text
      // whatever the length says.
      text.assign(value, length < 0 ? std::strlen(value) : static_cast<size_t>(length));
    }
    return object->SetText(property, text);
  });
}

int NetKitSetInt(NetKitObject* object, int property, long long value) {
  if (object == nullptr) {
    return kNetKitErrInvalidArgument;
  }
  return Guarded([&] { return object->SetInt(property, value); });
}

int NetKitDo(NetKitObject* object, int method, int argc, const char* const* argv,
             const int* lengths) {
  if (object == nullptr || argc < 0 || (argc > 0 && argv == nullptr)) {
    return kNetKitErrInvalidArgument;
  }
  return Guarded([&] {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) {
      // A null argument becomes an empty string rather than being dropped, so the later arguments
      // keep their positions and the count still matches argc.
      if (argv[i] == nullptr) {
        args.emplace_back();
      } else if (lengths != nullptr && lengths[i] >= 0) {
        args.emplace_back(argv[i], static_cast<size_t>(lengths[i]));
      } else {
        args.emplace_back(argv[i]);
      }
    }
    return object->Do(method, args);
  });
}

void NetKitAbort(NetKitObject* object) {
  if (object != nullptr) {
    object->Abort();
  }
}

const char* NetKitGetLastError(NetKitObject* object) {
  return object == nullptr ? nullptr : object->LastReply();
}

void NetKitSetTrace(NetKitTraceCallback callback, void* context) {
  try {
    NetKitTrace::Install(callback, context);
  } catch (...) {
  }
}

}  // extern "C"
