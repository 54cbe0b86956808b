#pragma once

#include <cstdint>

class GBuffer;
class GEncoding;
class GProgressReport;
class GString;
struct NetKitObject;

// One network kit object and what its events move: the caller's progress report (its value goes
// from where it stood to its scale as the transfer proceeds) and, for web transfers, a byte
// string that receives the response. The kit calls back on the thread of the running operation.
// Handlers by kind: FTP and SMTP event 7 (bytes so far); web form events 6 (a header: its
// "Content-Length" becomes the total) and 11 (data: appended, progress); web upload events 11
// (data: appended) and 12 (percentage sent).
class GNetEventSink {
 public:
  // Bytes expected while a transfer has not told its size.
  static constexpr int64_t kUnknownTotal = 2147483647;

  GNetEventSink() = default;
  // Destroys the kit object.
  ~GNetEventSink();
  GNetEventSink(const GNetEventSink&) = delete;
  GNetEventSink& operator=(const GNetEventSink&) = delete;

  // Creates the kit object of the kind with this sink as its event target; GMemoryException when
  // the kit makes none.
  void Create(int kind);
  void Destroy();
  NetKitObject* Handle() const { return mHandle; }

  // Kit calls; each returns the kit's error number.
  int SetText(int property, const GBuffer& value);
  // The text converted into the encoding (the system code page where the kit takes native texts).
  int SetText(int property, const GString& value, GEncoding* encoding);
  int SetInt(int property, long long value);
  int Do(int method);
  int Do(int method, const GBuffer& argument);
  int Do(int method, const GBuffer& first, const GBuffer& second);
  // The server's last reply, or null.
  const char* LastReply() const;

  // Takes the range from the target (its value to its scale); a null target reports nothing.
  void BeginProgress(GProgressReport* target, int64_t total);
  void SetTotal(int64_t total) { mTotal = total; }
  // Moves the target to the end of the range and forgets it.
  void FinishProgress();
  void SetResponseTarget(GBuffer* response) { mResponse = response; }
  GProgressReport* GetProgressTarget() const { return mProgress; }
  int64_t GetTotal() const { return mTotal; }

  void UpdateProgress(int64_t bytes);
  void UpdatePercentage(int64_t percent);

 private:
  static int Callback(void* context, int event, int count, const char* const* params, const int* lengths);
  void HandleEvent(int event, int count, const char* const* params, const int* lengths);
  void Raise(double value);

  NetKitObject* mHandle = nullptr;
  int mKind = 0;
  GProgressReport* mProgress = nullptr;
  int32_t mStart = 0;
  int64_t mTotal = kUnknownTotal;
  int32_t mEnd = 0;
  GBuffer* mResponse = nullptr;
};
