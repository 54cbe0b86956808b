/*
 * Owns one kit handle and connects it to the wrapper: properties and methods go to the kit, and
 * its events come back through Callback. HandleEvent reads them according to the kind given to
 * Create, collecting response bytes in mResponse and moving the progress report. Create must come
 * before the calls that use the handle, and progress moves only between BeginProgress and
 * FinishProgress.
 */
#include "base/net/GNetEventSink.h"

#include <cstdlib>
#include <cstring>

#include "base/error/GException.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/text/GProgressReport.h"
#include "platform/netkit/NetKit.h"

namespace {
long long NumberOf(const char* text) { return text != nullptr ? std::strtoll(text, nullptr, 10) : 0; }
}  // namespace

GNetEventSink::~GNetEventSink() { Destroy(); }

void GNetEventSink::Create(int kind) {
  Destroy();
  mKind = kind;
  // The kit keeps this address as the callback's context, so the object must stay in place until
  // Destroy.
  mHandle = NetKitCreate(kind, &GNetEventSink::Callback, this);
  if (mHandle == nullptr) throw GMemoryException();
}

void GNetEventSink::Destroy() {
  if (mHandle == nullptr) return;
  NetKitDestroy(mHandle);
  mHandle = nullptr;
}

int GNetEventSink::SetText(int property, const GBuffer& value) {
  // An empty buffer is passed as "" with length 0, so the kit gets a valid pointer whatever Data
  // returns for it.
  return NetKitSetText(mHandle, property, value.Length() > 0 ? value.Data() : "", value.Length());
}

int GNetEventSink::SetText(int property, const GString& value, GEncoding* encoding) {
  GBuffer bytes;
  value.ConvertTo(bytes, encoding);
  return SetText(property, bytes);
}

int GNetEventSink::SetInt(int property, long long value) { return NetKitSetInt(mHandle, property, value); }

int GNetEventSink::Do(int method) { return NetKitDo(mHandle, method, 0, nullptr, nullptr); }

int GNetEventSink::Do(int method, const GBuffer& argument) {
  const char* argv[] = {argument.Length() > 0 ? argument.Data() : ""};
  const int lengths[] = {argument.Length()};
  return NetKitDo(mHandle, method, 1, argv, lengths);
}

int GNetEventSink::Do(int method, const GBuffer& first, const GBuffer& second) {
  const char* argv[] = {first.Length() > 0 ? first.Data() : "", second.Length() > 0 ? second.Data() : ""};
  const int lengths[] = {first.Length(), second.Length()};
  return NetKitDo(mHandle, method, 2, argv, lengths);
}

const char* GNetEventSink::LastReply() const { return NetKitGetLastError(mHandle); }

void GNetEventSink::BeginProgress(GProgressReport* target, int64_t total) {
  mProgress = target;
  mTotal = total;
  if (target != nullptr) {
    // The transfer fills what is left of the report, from its present value up to its scale, so
    // steps done earlier keep their share.
    mStart = target->GetValue();
    mEnd = target->GetScale();
  }
}

void GNetEventSink::FinishProgress() {
  if (mProgress != nullptr) mProgress->RaiseValue(mEnd);
  // Events that arrive later find no target and change nothing.
  mProgress = nullptr;
}

void GNetEventSink::Raise(double value) { mProgress->RaiseValue(static_cast<int32_t>(value)); }

void GNetEventSink::UpdateProgress(int64_t bytes) {
  if (mProgress == nullptr) return;
  // Also catches a total of 0 before the division below. Otherwise, with start 20, end 100 and
  // total 400, 100 bytes give 20 + 80 * 0.25 = 40.
  if (bytes >= mTotal) {
    mProgress->RaiseValue(mEnd);
    return;
  }
  Raise(mStart + (static_cast<double>(mEnd) - mStart) * (static_cast<double>(bytes) / static_cast<double>(mTotal)));
}

void GNetEventSink::UpdatePercentage(int64_t percent) {
  if (mProgress == nullptr) return;
  if (percent >= 100) {
    mProgress->RaiseValue(mEnd);
    return;
  }
  Raise(mStart + (static_cast<double>(mEnd) - mStart) * (static_cast<double>(percent) / 100.0));
}

int GNetEventSink::Callback(void* context, int event, int count, const char* const* params, const int* lengths) {
  // The kit knows only a plain function; the context leads back to the object that Create
  // registered.
  static_cast<GNetEventSink*>(context)->HandleEvent(event, count, params, lengths);
  return 0;
}

void GNetEventSink::HandleEvent(int event, int count, const char* const* params, const int* lengths) {
  switch (mKind) {
    case kNetKitFtp:
    case kNetKitSmtp:
      // The total for these kinds is the one given to BeginProgress; no event here changes it.
      if (event == kNetKitFtpEventTransfer && count >= 1) UpdateProgress(NumberOf(params[0]));
      break;
    case kNetKitWebForm:
    case kNetKitHttp:
      if (event == kNetKitWebEventHeader && count >= 2) {
        // The name is compared byte for byte, as the servers that this was written for send it.
        static const char kLength[] = "Content-Length";
        // The length is checked first, so memcmp stays within the name and a longer name that
        // merely starts the same does not match.
        if (lengths[0] == static_cast<int>(sizeof(kLength) - 1) && std::memcmp(params[0], kLength, lengths[0]) == 0) {
          // The value comes with a length, so it is copied into a buffer whose CStr ends where
          // strtoll must stop. It replaces the total from BeginProgress for the transfer events
          // that follow.
          mTotal = std::strtoll(GBuffer(params[1], lengths[1]).CStr(), nullptr, 10);
        }
      } else if (event == kNetKitWebEventTransfer && count >= 3) {
        // Appended by length, not as a C string, so zero bytes in the response survive.
        if (mResponse != nullptr) mResponse->Append(params[1], lengths[1]);
        UpdateProgress(NumberOf(params[0]));
      }
      break;
    case kNetKitWebUpload:
      // For an upload these events carry the server's answer, so they only fill the response;
      // progress comes from the percentage events below.
      if (event == kNetKitWebEventTransfer && count >= 3) {
        if (mResponse != nullptr) mResponse->Append(params[1], lengths[1]);
      } else if (event == kNetKitWebEventUploadProgress && count >= 1) {
        UpdatePercentage(NumberOf(params[0]));
      }
      break;
    default:
      break;
  }
}
