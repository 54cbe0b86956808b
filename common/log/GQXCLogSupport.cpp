#include "common/log/GQXCLogSupport.h"

#include <deque>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/stream/GOutputStream.h"
#include "base/stream/GPushbackInputStream.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/log/GQXCLogBackupFiles.h"
#include "common/log/GQXCLogTransport.h"
#include "common/log/GQXCTokenizer.h"
#include "common/message/GQXCDataString.h"
#include "common/message/GQXCDataStringIntArg.h"
#include "common/message/GQXCDataStringNestedArg.h"
#include "common/message/GQXCDataStringPathArg.h"
#include "common/message/GQXCDataStringTextArg.h"
#include "common/message/GQXCMessageIds.h"

namespace {
// The Windows numbers of a full disk, and the base library's text "The disk is full".
constexpr int kDiskFullError = 112;
constexpr int kHandleDiskFullError = 39;
constexpr int32_t kDiskFullText = 40001;
constexpr int kQuotaError = 1295;
constexpr int kFileTooLarge = 223;

struct TransportSlot {
  std::mutex lock;
  std::shared_ptr<GQXCLogTransport> transport;
};

TransportSlot& Slot() {
  // Never destroyed: code run while static objects are torn down may still log.
  static TransportSlot* slot = new TransportSlot;
  return *slot;
}

std::shared_ptr<GQXCLogTransport> CurrentTransport() {
  TransportSlot& slot = Slot();
  std::lock_guard<std::mutex> hold(slot.lock);
  return slot.transport;
}

bool Send(const GQXCDataString& message) {
  std::shared_ptr<GQXCLogTransport> transport = CurrentTransport();
  return transport != nullptr && transport->LogMessage(message) == 0;
}

// A back-up file that could not be written for want of room: the disk full, the quota or the size
// limit reached.
bool IsNoRoom(const PWin32SystemException& e) {
  const int error = e.GetWin32Error();
  return error == kDiskFullError || error == kHandleDiskFullError || error == kQuotaError || error == kFileTooLarge;
}

// Messages that neither reached the logger nor could be put into a back-up file (a full disk):
// kept in memory, oldest first, and sent or stored at the next chance, so that a full disk loses
// none of them while the process lives.
struct HeldMessages {
  std::mutex lock;
  std::deque<GQXCDataString> messages;
};
constexpr size_t kMaxHeldMessages = 10000;

HeldMessages& Held() {
  static HeldMessages* held = new HeldMessages;
  return *held;
}

void Hold(const GQXCDataString& message) {
  HeldMessages& held = Held();
  std::lock_guard<std::mutex> hold(held.lock);
  if (held.messages.size() >= kMaxHeldMessages) held.messages.pop_front();
  held.messages.push_back(message);
}

size_t HeldCount() {
  HeldMessages& held = Held();
  std::lock_guard<std::mutex> hold(held.lock);
  return held.messages.size();
}

// Sends or stores the held messages in order, up to the first that can go nowhere yet.
void DeliverHeld() {
  // Storing may log itself (an argument that cannot be written); that inner call must not
  // deliver the same messages again.
  static thread_local bool delivering = false;
  if (delivering) return;
  delivering = true;
  HeldMessages& held = Held();
  for (;;) {
    GQXCDataString next;
    {
      std::lock_guard<std::mutex> hold(held.lock);
      if (held.messages.empty()) break;
      next = held.messages.front();
      held.messages.pop_front();
    }
    bool delivered = Send(next);
    if (!delivered) {
      try {
        GQXCLogBackupFiles::Store(next);
        delivered = true;
      } catch (const GException&) {
      } catch (const std::exception&) {
      }
    }
    if (!delivered) {
      std::lock_guard<std::mutex> hold(held.lock);
      held.messages.push_front(next);
      break;
    }
  }
  delivering = false;
}

void AppendInteger(GBuffer& out, int32_t value) {
  out += GBuffer(static_cast<int>(value));
  out.AppendChar(' ');
}

void AppendMessage(GBuffer& out, const GQXCDataString& message) {
  int usable = 0;
  for (int i = 0; i < message.GetArgumentCount(); ++i) {
    if (message.IsUsableArgument(i)) ++usable;
  }
  out += "D ";
  AppendInteger(out, message.GetStringID());
  AppendInteger(out, usable);
  for (int i = 0; i < message.GetArgumentCount(); ++i) {
    uint32_t kind = message.GetArgumentKind(i);
    if (kind > GQXCDataString::kDataString) {
      GQXCLogSupport::LogIllegalValue("GQXCLogSupport::WriteDataString", "thePair.first", static_cast<int32_t>(kind));
      continue;
    }
    // An argument that cannot be written is left out (and counted out), so that the file stays
    // readable; a lone tag would make every later token unreadable.
    if (!message.IsUsableArgument(i)) {
      GQXCDataString report(kQXCMsgArgumentNotFound);
      report.AddInt32(message.GetStringID());
      report.AddInt32(i);
      report.AddInt32(static_cast<int32_t>(kind));
      GQXCLogSupport::Log(report);
      continue;
    }
    switch (kind) {
      case GQXCDataString::kStringID:
        out += "I ";
        AppendInteger(out, message.GetIntArgument(i)->GetValue());
        break;
      case GQXCDataString::kInt32:
        out += "N ";
        AppendInteger(out, message.GetIntArgument(i)->GetValue());
        break;
      case GQXCDataString::kString:
        out += "S ";
        GQXCTokenizer::AppendTextToken(message.GetTextArgument(i)->GetValue(), out);
        out.AppendChar(' ');
        break;
      case GQXCDataString::kPathName:
        out += "P ";
        GQXCTokenizer::AppendTextToken(message.GetPathArgument(i)->GetValue().GetInternalString(), out);
        out.AppendChar(' ');
        break;
      case GQXCDataString::kDataString:
        out += "D ";
        AppendMessage(out, message.GetNestedArgument(i)->GetValue());
        out.AppendChar(' ');
        break;
    }
  }
}

int GiveBack(GPushbackInputStream& source, int taken) {
  if (taken > 0) source.Unread(taken);
  return 0;
}

int ReadMessage(GPushbackInputStream& source, GQXCDataString& message, int depth) {
  if (depth > GQXCLogSupport::kMaxNesting) return 0;
  if (GQXCTokenizer::ExpectCharacter(source, 'D') == 0) return 0;
  int taken = 1 + GQXCTokenizer::SkipWhiteSpace(source);
  int32_t id = 0;
  int n = GQXCTokenizer::ReadIntegerToken(source, id);
  if (n == 0) return GiveBack(source, taken);
  taken += n;
  message.SetStringID(id);
  int32_t count = 0;
  n = GQXCTokenizer::ReadIntegerToken(source, count);
  if (n == 0) return GiveBack(source, taken);
  taken += n;
  for (int32_t i = 0; i < count; ++i) {
    char tag = 0;
    for (char candidate : {'I', 'N', 'S', 'P', 'D'}) {
      if (GQXCTokenizer::ExpectCharacter(source, candidate) != 0) {
        tag = candidate;
        break;
      }
    }
    // A byte that is no tag ends the arguments: the message keeps what was read.
    if (tag == 0) break;
    taken += 1 + GQXCTokenizer::SkipWhiteSpace(source);
    if (tag == 'I' || tag == 'N') {
      int32_t value = 0;
      n = GQXCTokenizer::ReadIntegerToken(source, value);
      if (n == 0) return GiveBack(source, taken);
      if (tag == 'I') {
        message.AddStringID(value);
      } else {
        message.AddInt32(value);
      }
    } else if (tag == 'S' || tag == 'P') {
      GString text;
      n = GQXCTokenizer::ReadTextToken(source, text);
      if (n == 0) return GiveBack(source, taken);
      if (tag == 'S') {
        message.AddString(text);
      } else {
        message.AddPathName(GPathName(text));
      }
    } else {
      GQXCDataString nested;
      n = ReadMessage(source, nested, depth + 1);
      if (n == 0) return GiveBack(source, taken);
      n += GQXCTokenizer::SkipWhiteSpace(source);
      message.AddDataString(nested);
    }
    taken += n;
  }
  return taken;
}

void DebugCaught(const GException& e) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) debug << "caught GException in GQXCLogSupport::LogBackupEvents: " << e << std::endl;
}

// The message's text is built only when the line goes somewhere.
void DebugReadable(const char* prefix, const GQXCDataString& message) {
  GQXCDebugStream& debug = GQXCDebugStream::Get();
  if (debug.IsActive()) debug << prefix << message.ToString() << std::endl;
}
}  // namespace

void GQXCLogSupport::SetTransport(GQXCLogTransport* transport) {
  std::shared_ptr<GQXCLogTransport> next(transport);
  std::shared_ptr<GQXCLogTransport> previous;
  TransportSlot& slot = Slot();
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    previous.swap(slot.transport);
    slot.transport = next;
  }
}

// A message that can go neither to the logger nor into a back-up file (a full disk) is kept in
// memory and delivered, in order, by the next call or replay that can.
void GQXCLogSupport::Log(const GQXCDataString& message) {
  try {
    DeliverHeld();
    if (Send(message)) return;
    GQXCLogBackupFiles::Store(message);
    return;
  } catch (const PWin32SystemException& e) {
    DebugReadable("Failed to log: ", message);
    if (!IsNoRoom(e)) return;
  } catch (const GException&) {
    DebugReadable("Failed to log: ", message);
    return;
  } catch (const std::exception&) {
    DebugReadable("Failed to log: ", message);
    return;
  }
  try {
    Hold(message);
  } catch (...) {
  }
}

void GQXCLogSupport::LogIllegalValue(const char* location, const char* parameter, int32_t value) {
  LogIllegalValue(GString(location), GString(parameter), value);
}

void GQXCLogSupport::LogIllegalValue(const GString& location, const GString& parameter, int32_t value) {
  GQXCDataString message(kQXCMsgIllegalValue);
  message.AddString(location);
  message.AddString(parameter);
  message.AddInt32(value);
  Log(message);
}

void GQXCLogSupport::ExceptionToDataString(const GException& exception, const GString& location,
                                           GQXCDataString& message) {
  message.Reset();
  // A full disk is named as such: the general code of a failed system call says only that
  // something failed, and the operator must learn to free space.
  const auto* system = dynamic_cast<const PWin32SystemException*>(&exception);
  const bool diskFull = system != nullptr && (system->GetWin32Error() == kDiskFullError ||
                                              system->GetWin32Error() == kHandleDiskFullError);
  message.AddStringID(diskFull ? kDiskFullText : exception.GetCode());
  // An exception that carries words of its own (the system's text of a failed call, why a port
  // could not be had and who holds it) has them logged beside its code's general text.
  GString context = exception.GetContext();
  const GString& own = exception.GetMessage();
  if (!own.IsEmpty() && !(own == GGetString(exception.GetCode()))) {
    if (!context.IsEmpty()) context += GString(": ");
    context += own;
  }
  if (context.IsEmpty()) {
    message.SetStringID(kQXCMsgExceptionCaught);
  } else {
    message.SetStringID(kQXCMsgException);
    message.AddString(context);
  }
  message.AddString(location);
}

void GQXCLogSupport::LogException(const GException& exception, const GString& location) {
  GQXCDataString message;
  ExceptionToDataString(exception, location, message);
  Log(message);
}

void GQXCLogSupport::WriteDataString(const GQXCDataString& message, GOutputStream& target) {
  GBuffer text;
  AppendMessage(text, message);
  target.Write(text);
}

int GQXCLogSupport::ReadDataString(GPushbackInputStream& source, GQXCDataString& message) {
  message.Reset();
  return ReadMessage(source, message, 0);
}

bool GQXCLogSupport::LogBackupEvents() {
  GQXCDebugStream::Get() << "GQXCLogSupport::LogBackupEvents start" << std::endl;
  try {
    DeliverHeld();
  } catch (const GException& e) {
    DebugCaught(e);
  }
  bool allSent = true;
  GTable<GPathName> files;
  GQXCLogBackupFiles::List(files);
  for (const GPathName& file : files) {
    // Each file is claimed before it is read, so that a replay running at the same time (another
    // process draining the same folder) never sends it too.
    GPathName claimed;
    if (!GQXCLogBackupFiles::Claim(file, claimed)) continue;
    // One file that cannot be read or sent must not hold back the others, nor make the files
    // already sent go out a second time.
    try {
      GQXCDataString message;
      if (!GQXCLogBackupFiles::Read(claimed, message)) {
        allSent = false;
        GQXCLogBackupFiles::Unclaim(claimed, file);
        GQXCDebugStream& debug = GQXCDebugStream::Get();
        if (debug.IsActive()) {
          debug << "GQXCLogSupport::LogBackupEvents: kept unreadable back-up file " << file << std::endl;
        }
        continue;
      }
      if (!Send(message)) {
        allSent = false;
        GQXCLogBackupFiles::Unclaim(claimed, file);
        continue;
      }
      if (!GQXCLogBackupFiles::Remove(claimed)) {
        DebugReadable(
            "logging problem in GQXCLogSupport::LogBackupEvents: can't remove log (and will be logged multiple "
            "times): ",
            message);
        GQXCLogBackupFiles::Unclaim(claimed, file);
      }
    } catch (const GException& e) {
      allSent = false;
      GQXCLogBackupFiles::Unclaim(claimed, file);
      DebugCaught(e);
    }
  }
  GQXCDebugStream::Get() << "GQXCLogSupport::LogBackupEvents done" << std::endl;
  if (!allSent || HeldCount() > 0) return false;
  GTable<GPathName> left;
  GQXCLogBackupFiles::List(left);
  return left.Count() == 0;
}

bool GQXCLogSupport::LogOneBackupEvent() {
  GTable<GPathName> files;
  GQXCLogBackupFiles::List(files);
  for (const GPathName& file : files) {
    GPathName claimed;
    if (!GQXCLogBackupFiles::Claim(file, claimed)) continue;
    GQXCDataString message;
    // A file that cannot be read stays for a person to look at; the next one is drained instead.
    bool read = false;
    try {
      read = GQXCLogBackupFiles::Read(claimed, message);
    } catch (const GException&) {
    }
    if (!read) {
      GQXCLogBackupFiles::Unclaim(claimed, file);
      continue;
    }
    if (!Send(message)) {
      GQXCLogBackupFiles::Unclaim(claimed, file);
      return false;
    }
    if (GQXCLogBackupFiles::Remove(claimed)) return true;
    GQXCLogBackupFiles::Unclaim(claimed, file);
    return false;
  }
  return false;
}

void GQXCLogSupport::GetBackupEvents(GTable<GString>& texts) {
  GTable<GPathName> files;
  GQXCLogBackupFiles::List(files);
  for (const GPathName& file : files) {
    try {
      GQXCDataString message;
      if (GQXCLogBackupFiles::Read(file, message)) texts.Append(message.ToString());
    } catch (const GException& e) {
      DebugCaught(e);
    }
  }
}
