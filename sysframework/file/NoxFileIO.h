#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "sysframework/file/NoxFileSpec.h"

namespace NimSys {
enum NoxFileMode : int32_t {
  kNoxWrite = 0,      // the file is emptied at opening
  kNoxRead = 1,
  kNoxReadWrite = 2,
  kNoxAppend = 3,     // writes from the end; the mode reads kNoxWrite afterwards
};

enum NoxFileKind : int32_t {
  kNoxUnbuffered = 16,
  kNoxUnbufferedFlushed = 17,  // the data reaches the disk after every write
  kNoxSequential = 32,         // a large buffer; the position may not be moved
  kNoxRandomAccess = 33,
};

// The state every file reader and writer shares: the file, its mode and kind, the logical
// position and one buffer.
class NoxFileIOBase {
 public:
  explicit NoxFileIOBase(const NoxFileSpec& spec);
  NoxFileIOBase(const NoxFileIOBase&) = delete;
  NoxFileIOBase& operator=(const NoxFileIOBase&) = delete;
  virtual ~NoxFileIOBase() = default;

  virtual bool open(int32_t mode) = 0;
  virtual bool openFork(int32_t fork, int32_t mode) = 0;
  virtual bool close() = 0;
  virtual bool truncate() = 0;
  virtual int64_t getSize() = 0;
  virtual bool isOpen() = 0;
  virtual int64_t getPosition() = 0;
  virtual bool fillBuffer() = 0;
  virtual bool flush() = 0;
  virtual void setPosition(int64_t position) = 0;
  virtual uint32_t writeAt(const void* buffer, uint32_t length, bool wait) = 0;
  virtual uint32_t readAt(void* buffer, uint32_t length, bool wait) = 0;

  NoxFileSpec& getFileSpec() { return file; }
  int32_t getMode() const { return mode; }
  int32_t getKind() const { return kind; }
  // 0 little-endian (the default), 1 big-endian: multi-byte values are swapped for the file.
  void setByteOrder(uint8_t order) { byteOrder = order; }
  uint8_t getByteOrder() const { return byteOrder; }
  void setTextFlag(bool flag) { textFlag = flag; }
  bool getTextFlag() const { return textFlag; }

 protected:
  bool IsBuffered() const { return kind != kNoxUnbuffered && kind != kNoxUnbufferedFlushed; }

  NoxFileSpec file;
  bool openFlag;
  int32_t mode;
  int32_t kind;
  uint32_t bufferSize;
  int64_t position;
  std::vector<uint8_t> buffer;
  int64_t bufferBase;
  uint32_t bufferPosition;
  uint32_t bufferFill;
  bool dirty;
  uint32_t dirtyEnd;  // the end of the bytes written into the buffer, which a seek back may pass
  uint8_t byteOrder;
  bool textFlag;
};

// Reads and writes one file named by a NoxFileSpec: buffered or not, 64-bit positions, lines,
// 16- and 32-bit values in the file's byte order, a Mac resource fork kept beside the file, and
// optionally a worker thread that carries raw transfers while the caller goes on. Nothing
// throws; failed calls answer false or 0. A missing file is never created here.
class NoxFileIO : public NoxFileIOBase {
 public:
  explicit NoxFileIO(const NoxFileSpec& spec);
  ~NoxFileIO() override;

  bool open(int32_t mode) override { return open(mode, kNoxRandomAccess, 0, true); }
  bool openFork(int32_t fork, int32_t mode) override { return openFork(fork, mode, kNoxRandomAccess, 0, true); }
  // False when an asynchronous transfer or a buffer write failed since the file was opened; the
  // file is closed in every case.
  bool close() override;
  bool truncate() override;
  int64_t getSize() override;
  bool isOpen() override { return openFlag; }
  int64_t getPosition() override { return openFlag ? position : 0; }
  bool fillBuffer() override;
  bool flush() override;
  void setPosition(int64_t newPosition) override { position = newPosition; }
  // At the position (the caller advances it). Without wait on an asynchronous file the request
  // goes to the worker and the answer is the length (for a read, cut at the end of the file); a
  // request first waits for the one in flight.
  uint32_t writeAt(const void* data, uint32_t length, bool wait) override;
  uint32_t readAt(void* data, uint32_t length, bool wait) override;

  virtual bool open(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
  // Fork 0 the data, 1 the resource fork.
  virtual bool openFork(int32_t fork, int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
  // Tries the conventions in turn: stream, AppleDouble companion, ".HSResource", ".rsrc".
  virtual bool openResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
  // "._" + name beside the file, positioned at its resource-fork entry.
  virtual bool openAppleDoubleFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
  // Named streams do not exist here.
  virtual bool openStreamFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
  virtual bool openHSResourceFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
  virtual bool openRsrcFolderFork(int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);

  uint32_t read(void* data, uint32_t n);
  uint32_t write(const void* data, uint32_t n);
  // Origin 0 from the start, 1 back from the end, 2 relative to the position.
  bool seek(int64_t offset, int32_t origin);
  // 1 a line, 2 a last line without line end, 3 a line longer than the capacity (the buffer then
  // holds capacity bytes without terminator, so it needs one byte more). The next read starts
  // right after the line end.
  int32_t readLine(char* data, uint32_t capacity, int32_t kind);
  bool writeLineEnd(int32_t kind, int32_t width);
  bool writeLine(const char* text, int32_t kind);
  int32_t readInt32();
  bool writeInt32(int32_t value);
  uint16_t readUInt16();
  // At the start of a 16-bit text file: FF (any second byte) little-endian; FE FF big-endian;
  // FE and another byte little-endian (both consumed); EF BB BF marks 8-bit text (little-endian);
  // anything else leaves the position at the start and the byte order little-endian.
  void readByteOrderMark();
  bool writeUInt16(uint16_t value);

  // True when no asynchronous request is in flight; waitForCompletion blocks until then.
  bool isComplete() const { return complete.load(); }
  void waitForCompletion();

 private:
  enum Command : uint32_t { kCommandRead = 0, kCommandWrite = 1, kCommandStop = 2 };
  struct Request {
    uint32_t command = kCommandRead;
    void* data = nullptr;
    uint32_t length = 0;
    int64_t offset = 0;
  };

  bool openWithSpec(const NoxFileSpec& spec, int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
  bool openInSubfolder(const char16_t* subfolder, int32_t mode, int32_t kind, uint32_t bufferSize, bool synchronous);
  bool findAppleDoubleResourceFork();
  void post(const Request& request);
  void run();
  void stopWorker();
  void noteSize(int64_t end);

  int fd;
  bool synchronousFlag;
  int64_t fileSize;
  std::atomic<bool> complete;
  std::atomic<bool> pending;
  std::atomic<bool> transferFailed;
  std::thread worker;
  std::mutex requestLock;
  std::condition_variable requestSignal;
  int requestCount;  // the semaphore's count
  Request request;
};
}  // namespace NimSys
