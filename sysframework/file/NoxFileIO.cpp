/*
 * Gives buffered or direct access to one open file, with an optional worker thread for raw
 * transfers. In buffered use, bufferBase is the file offset of the buffer's first byte and
 * bufferPosition the cursor inside it, and their sum matches position; read(), write() and seek()
 * keep this true, while flush() and fillBuffer() move the window. readAt() and writeAt() bypass
 * the buffer and leave position to the caller. An asynchronous request passes through post() to
 * run() under requestLock. The fork openers all end in open(), which must succeed before anything
 * else works.
 */
#include "sysframework/file/NoxFileIO.h"

#include <algorithm>
#include <cstring>

#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/PPosixNoxFile.h"

namespace NimSys {
namespace {
constexpr uint32_t kSequentialBuffer = 262144;
constexpr uint32_t kRandomAccessBuffer = 65536;
constexpr uint32_t kStandardBuffer = 4096;
constexpr uint32_t kAppleDoubleMagic = 0x00051607;
constexpr uint32_t kResourceForkEntry = 2;

// Reverses the four bytes: 0x12345678 becomes 0x78563412.
uint32_t Swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24); }
uint16_t Swap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
}  // namespace

NoxFileIOBase::NoxFileIOBase(const NoxFileSpec& spec)
    : file(spec),
      openFlag(false),
      mode(0),
      kind(0),
      bufferSize(0),
      position(0),
      bufferBase(0),
      bufferPosition(0),
      bufferFill(0),
      dirty(false),
      dirtyEnd(0),
      byteOrder(0),
      textFlag(false) {}

NoxFileIO::NoxFileIO(const NoxFileSpec& spec)
    : NoxFileIOBase(spec),
      fd(-1),
      synchronousFlag(true),
      fileSize(0),
      complete(true),
      pending(false),
      transferFailed(false),
      requestCount(0) {}

// A worker still joinable when its std::thread is destroyed would end the program, so an open file
// is closed here, which also writes out buffered data.
NoxFileIO::~NoxFileIO() {
  if (openFlag) close();
}

bool NoxFileIO::open(int32_t newMode, int32_t newKind, uint32_t newBufferSize, bool synchronous) {
  if (openFlag || !file.isValid()) return false;
  complete = true;
  pending = false;
  if (!file.exists()) return false;
  // Unbuffered kinds do their transfers in the calling thread, so no worker is started for them.
  if (newKind == kNoxUnbuffered || newKind == kNoxUnbufferedFlushed) synchronous = true;
  mode = newMode;
  kind = newKind;
  if (newBufferSize == 0) {
    newBufferSize = newKind == kNoxSequential ? kSequentialBuffer : newKind == kNoxRandomAccess ? kRandomAccessBuffer : kStandardBuffer;
  }
  bufferSize = newBufferSize;
  fd = PPosixNoxFile::Open(WideToUtf8(file.fullPath()), mode != kNoxWrite, mode != kNoxRead);
  if (fd < 0) return false;
  fileSize = PPosixNoxFile::GetSize(fd);
  position = 0;
  bufferBase = 0;
  synchronousFlag = synchronous;
  transferFailed = false;
  if (!synchronous) {
    // Reset before the thread starts, because run() takes any count above 0 as a request to carry
    // out.
    requestCount = 0;
    try {
      worker = std::thread(&NoxFileIO::run, this);
    } catch (const std::system_error&) {
      // openFlag is still false here, so close() would do nothing and the descriptor has to be
      // released by hand.
      PPosixNoxFile::Close(fd);
      fd = -1;
      return false;
    }
  }
  if (IsBuffered()) {
    buffer.assign(bufferSize, 0);
  } else {
    buffer.clear();
  }
  bufferPosition = 0;
  bufferFill = 0;
  dirty = false;
  dirtyEnd = 0;
  // Set before truncate(), which refuses to work on a file that is not open.
  openFlag = true;
  if (mode == kNoxWrite) {
    truncate();
  } else if (mode == kNoxAppend) {
    // Placed at the end directly: a sequential file refuses seeks, and appending from 0 would
    // overwrite what the file holds.
    position = fileSize;
    bufferBase = fileSize;
    // From here on an appending file behaves like one opened for writing, so the other methods
    // need no test for kNoxAppend.
    mode = kNoxWrite;
  }
  return openFlag;
}

bool NoxFileIO::close() {
  if (!openFlag) return false;
  // Order matters: the buffer is written first, then the worker finishes its transfer and ends,
  // and only then is the descriptor closed, so that no transfer runs on a closed one.
  if ((mode == kNoxWrite || (mode == kNoxReadWrite && dirty)) && IsBuffered() &&
      (bufferPosition > 0 || dirtyEnd > 0)) {
    flush();
  }
  if (!synchronousFlag) stopWorker();
  PPosixNoxFile::Close(fd);
  fd = -1;
  openFlag = false;
  return !transferFailed.load();
}

void NoxFileIO::noteSize(int64_t end) { fileSize = std::max(fileSize, end); }

bool NoxFileIO::truncate() {
  if (!openFlag) return false;
  // Bytes still in the buffer would lengthen the file again when they are written later.
  if (IsBuffered()) {
    if (dirty || (mode == kNoxWrite && (bufferPosition > 0 || dirtyEnd > 0))) flush();
    bufferBase = position;
    bufferPosition = 0;
    bufferFill = 0;
  }
  waitForCompletion();
  if (!PPosixNoxFile::Truncate(fd, position)) return false;
  fileSize = position;
  return true;
}

int64_t NoxFileIO::getSize() {
  if (!openFlag) return 0;
  // For buffered files the tracked size is used, since it already includes bytes that are in the
  // buffer but not yet in the file.
  if (!IsBuffered()) fileSize = PPosixNoxFile::GetSize(fd);
  return fileSize;
}

bool NoxFileIO::flush() {
  if (!openFlag || !IsBuffered()) return false;
  // After a seek back, the cursor lies before the last written byte. Ten bytes written at offset 0
  // and a seek to 4 give end = max(4, 10) = 10, so all ten are saved.
  uint32_t end = std::max(bufferPosition, dirtyEnd);
  bool written = true;
  if (end > 0 && (mode == kNoxWrite || dirty)) {
    waitForCompletion();
    int64_t n = PPosixNoxFile::WriteAt(fd, buffer.data(), end, bufferBase);
    written = n == static_cast<int64_t>(end);
    if (written && kind == kNoxUnbufferedFlushed) written = PPosixNoxFile::Sync(fd);
    if (!written) transferFailed = true;
    if (n > 0) noteSize(bufferBase + n);
  }
  // The window restarts at the cursor, not at the end of the written bytes; in the example above
  // bufferBase becomes 4, which keeps it equal to position. This happens after a failed write too:
  // the bytes are dropped and transferFailed makes close() answer false.
  bufferBase += bufferPosition;
  bufferPosition = 0;
  bufferFill = 0;
  dirty = false;
  dirtyEnd = 0;
  return written;
}

bool NoxFileIO::fillBuffer() {
  // Steps past the bytes now held, so the next block follows them. Unsaved changes are discarded
  // here, so a caller must flush() first, as read() does.
  bufferBase += bufferFill;
  bufferPosition = 0;
  bufferFill = 0;
  dirty = false;
  dirtyEnd = 0;
  if (!openFlag || !IsBuffered()) return false;
  waitForCompletion();
  int64_t n = PPosixNoxFile::ReadAt(fd, buffer.data(), bufferSize, bufferBase);
  // The end of the file and a read error look the same to the caller: an empty buffer and false.
  bufferFill = n > 0 ? static_cast<uint32_t>(n) : 0;
  return bufferFill > 0;
}

uint32_t NoxFileIO::read(void* data, uint32_t n) {
  if (!openFlag) return 0;
  if (!IsBuffered()) {
    uint32_t got = readAt(data, n, true);
    position += got;
    return got;
  }
  uint8_t* to = static_cast<uint8_t*>(data);
  uint32_t available = bufferFill > bufferPosition ? bufferFill - bufferPosition : 0;
  uint32_t delivered = std::min(available, n);
  std::memcpy(to, buffer.data() + bufferPosition, delivered);
  bufferPosition += delivered;
  if (delivered < n) {
    // flush() leaves the window at the cursor with bufferFill 0, so the fill below starts at the
    // right offset in this case too.
    if (mode == kNoxWrite || (mode == kNoxReadWrite && dirty)) {
      flush();
    } else {
      // The buffer is used up: the next fill starts where it ends.
      bufferFill = bufferPosition;
    }
    // With an empty 4096-byte buffer at offset 0 of a 10000-byte file, a request for 5000 bytes
    // takes 4096 from the first fill and 904 from the second, leaving bufferBase 4096 and
    // bufferPosition 904.
    while (delivered < n && fillBuffer()) {
      uint32_t take = std::min(bufferFill, n - delivered);
      std::memcpy(to + delivered, buffer.data(), take);
      bufferPosition = take;
      delivered += take;
    }
  }
  position += delivered;
  return delivered;
}

uint32_t NoxFileIO::write(const void* data, uint32_t n) {
  if (!openFlag) return 0;
  if (!IsBuffered()) {
    uint32_t written = writeAt(data, n, true);
    position += written;
    return written;
  }
  if (mode == kNoxRead) return 0;
  const uint8_t* from = static_cast<const uint8_t*>(data);
  uint32_t left = n;
  while (left > 0) {
    // Room is 0 when a read has just used up a full buffer. That pass copies nothing, but the
    // flush at the end of the loop empties the buffer and the next pass goes on.
    uint32_t room = bufferSize - bufferPosition;
    uint32_t take = std::min(room, left);
    std::memcpy(buffer.data() + bufferPosition, from, take);
    bufferPosition += take;
    bufferFill = std::max(bufferFill, bufferPosition);
    dirtyEnd = std::max(dirtyEnd, bufferPosition);
    dirty = true;
    from += take;
    left -= take;
    // The result is not passed on: write() still answers n, and a failed buffer write shows up in
    // close().
    if (bufferPosition == bufferSize) flush();
  }
  position += n;
  noteSize(position);
  return n;
}

bool NoxFileIO::seek(int64_t offset, int32_t origin) {
  if (!openFlag) return false;
  int64_t current = IsBuffered() ? bufferBase + bufferPosition : position;
  int64_t target;
  if (origin == 1) {
    int64_t size = getSize();
    target = offset > size ? 0 : size - offset;
  } else if (origin == 2) {
    target = current + offset;
  } else {
    target = offset;
  }
  if (target < 0) target = 0;
  // A sequential file accepts only a seek that moves nothing.
  if (kind == kNoxSequential) return target == current;
  // Reading cannot start beyond the end, so the target is cut there; the writing modes may go past
  // it.
  if (mode == kNoxRead && origin != 1) target = std::min(target, getSize());
  if (!IsBuffered()) {
    setPosition(target);
    return true;
  }
  // A target inside the window, its end included, only moves the cursor and keeps the data, even
  // if unsaved. Outside it, changes must be written before bufferBase moves, or they would land at
  // the wrong offset.
  if (target < bufferBase || target > bufferBase + bufferFill) {
    if (mode == kNoxWrite || (mode == kNoxReadWrite && dirty)) flush();
    bufferBase = target;
    bufferFill = 0;
    bufferPosition = 0;
  } else {
    bufferPosition = static_cast<uint32_t>(target - bufferBase);
  }
  position = target;
  return true;
}

// Reads a full capacity of bytes, looks for the line end and seeks back over the surplus, so the
// kind must allow seeks. With kind 3 and "ab\r\ncd", n is 6, the end is found at i = 3, the text
// is cut to "ab" and seek(4 - 6, 2) leaves the position at 4.
int32_t NoxFileIO::readLine(char* data, uint32_t capacity, int32_t lineKind) {
  if (lineKind == 1) lineKind = 3;
  uint32_t n = read(data, capacity);
  for (uint32_t i = 0; i < n; ++i) {
    char c = data[i];
    uint32_t end = i;
    uint32_t consumed = 0;
    if (lineKind == 0) {
      if (c == '\r') consumed = (i + 1 < n && data[i + 1] == '\n') ? i + 2 : i + 1;
      if (c == '\n') consumed = i + 1;
    } else if (lineKind == 2) {
      if (c == '\r') consumed = i + 1;
    } else if (lineKind == 3) {
      // A line feed in first place counts as a line end by itself, as its carriage return may have
      // been the last byte of the previous read.
      if (c == '\n' && i == 0) consumed = 1;
      if (c == '\n' && i > 0 && data[i - 1] == '\r') {
        end = i - 1;
        consumed = i + 1;
      }
    } else if (c == '\n') {
      consumed = i + 1;
    }
    if (consumed == 0) continue;
    data[end] = 0;
    seek(static_cast<int64_t>(consumed) - static_cast<int64_t>(n), 2);
    return 1;
  }
  if (n == capacity) return 3;
  data[n] = 0;
  // At the end of the file n is 0 and the answer is also 2, with an empty text.
  return 2;
}

bool NoxFileIO::writeLineEnd(int32_t lineKind, int32_t width) {
  const char* end = lineKind == 0 || lineKind == 1 || lineKind == 3 ? "\r\n" : lineKind == 2 ? "\n" : "\r";
  uint32_t written = 0;
  for (const char* p = end; *p != 0; ++p) {
    if (width == 1) {
      written += write(p, 1);
    } else if (width == 2) {
      // Goes through writeUInt16() so that the line end follows the file's byte order. A width
      // other than 1 or 2 writes nothing and the method answers false.
      written += writeUInt16(static_cast<uint16_t>(*p)) ? 2 : 0;
    }
  }
  return written > 0;
}

bool NoxFileIO::writeLine(const char* text, int32_t lineKind) {
  uint32_t length = text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0;
  bool all = write(text, length) == length;
  // writeLineEnd() stands first so that the line end is written even after a short text write. A
  // null text gives an empty line.
  return writeLineEnd(lineKind, 1) && all;
}

int32_t NoxFileIO::readInt32() {
  uint32_t value = 0;
  // A short read also answers 0, so the result alone does not tell it from a stored 0.
  if (read(&value, 4) != 4) return 0;
  return static_cast<int32_t>(byteOrder == 1 ? Swap32(value) : value);
}

bool NoxFileIO::writeInt32(int32_t value) {
  uint32_t raw = static_cast<uint32_t>(value);
  if (byteOrder == 1) raw = Swap32(raw);
  return write(&raw, 4) == 4;
}

uint16_t NoxFileIO::readUInt16() {
  uint16_t value = 0;
  if (read(&value, 2) != 2) return 0;
  return byteOrder == 1 ? Swap16(value) : value;
}

// Call it at the start of the file, because without a mark it goes back to offset 0 and not to
// where it began. textFlag is only ever set here, so an earlier true survives the other marks.
void NoxFileIO::readByteOrderMark() {
  unsigned char mark[3] = {0, 0, 0};
  uint32_t n = read(mark, 2);
  if (n == 2 && mark[0] == 0xFF) {
    byteOrder = 0;
    return;
  }
  if (n == 2 && mark[0] == 0xFE) {
    byteOrder = mark[1] == 0xFF ? 1 : 0;
    return;
  }
  if (n == 2 && mark[0] == 0xEF && mark[1] == 0xBB && read(&mark[2], 1) == 1 && mark[2] == 0xBF) {
    byteOrder = 0;
    textFlag = true;
    return;
  }
  byteOrder = 0;
  seek(0, 0);
}

bool NoxFileIO::writeUInt16(uint16_t value) {
  if (byteOrder == 1) value = Swap16(value);
  return write(&value, 2) == 2;
}

uint32_t NoxFileIO::writeAt(const void* data, uint32_t length, bool wait) {
  if (!openFlag) return 0;
  if (synchronousFlag || !IsBuffered() || wait) {
    waitForCompletion();
    int64_t n = PPosixNoxFile::WriteAt(fd, data, length, position);
    // If the sync fails the answer is 0, although the bytes may already be in the file.
    if (n > 0 && kind == kNoxUnbufferedFlushed && !PPosixNoxFile::Sync(fd)) n = 0;
    if (n <= 0) return 0;
    noteSize(position + n);
    return static_cast<uint32_t>(n);
  }
  Request next;
  next.command = kCommandWrite;
  // Only the pointer is handed over, so the caller must keep the data alive and unchanged until
  // waitForCompletion() returns.
  next.data = const_cast<void*>(data);
  next.length = length;
  next.offset = position;
  post(next);
  // Counted before the transfer is done, so that getSize() and later reads already include it.
  noteSize(position + length);
  return length;
}

uint32_t NoxFileIO::readAt(void* data, uint32_t length, bool wait) {
  if (!openFlag) return 0;
  if (synchronousFlag || !IsBuffered() || wait) {
    waitForCompletion();
    int64_t n = PPosixNoxFile::ReadAt(fd, data, length, position);
    return n > 0 ? static_cast<uint32_t>(n) : 0;
  }
  Request next;
  next.command = kCommandRead;
  next.data = data;
  next.length = length;
  next.offset = position;
  post(next);
  // The answer is a forecast from the tracked size: with fileSize 1000, position 900 and length
  // 200 it is 100. The bytes are there only once the request is complete.
  int64_t left = fileSize - position;
  return left <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(left, length));
}

void NoxFileIO::waitForCompletion() {
  if (synchronousFlag || complete.load()) return;
  std::unique_lock<std::mutex> lock(requestLock);
  // The condition is tested again under the lock, so a completion signalled just before the wait
  // is not missed.
  requestSignal.wait(lock, [this] { return complete.load(); });
}

// One request is in flight at a time: a new one waits for the last to finish, so the worker
// never meets a record that changes under it.
void NoxFileIO::post(const Request& next) {
  waitForCompletion();
  std::lock_guard<std::mutex> lock(requestLock);
  // The record, complete and the count change under one lock, so the worker never sees a count
  // without its request.
  request = next;
  complete = false;
  pending = true;
  ++requestCount;
  // Caller and worker wait on the same signal for different conditions, so all are woken; waking
  // just one could reach the wrong side.
  requestSignal.notify_all();
}

void NoxFileIO::run() {
  for (;;) {
    Request current;
    {
      std::unique_lock<std::mutex> lock(requestLock);
      requestSignal.wait(lock, [this] { return requestCount > 0; });
      --requestCount;
      // Copied so that the transfer can run without holding the lock.
      current = request;
      pending = false;
    }
    if (current.command == kCommandStop) break;
    int64_t n = current.command == kCommandWrite ? PPosixNoxFile::WriteAt(fd, current.data, current.length, current.offset)
                                                 : PPosixNoxFile::ReadAt(fd, current.data, current.length, current.offset);
    // Set before complete, so whoever sees the request finished also sees its failure. A short
    // write counts as a failure, a short read does not.
    if (n < 0 || (current.command == kCommandWrite && n != static_cast<int64_t>(current.length))) transferFailed = true;
    {
      std::lock_guard<std::mutex> lock(requestLock);
      complete = true;
      requestSignal.notify_all();
    }
  }
  std::lock_guard<std::mutex> lock(requestLock);
  // The stop request also cleared complete in post(), so it is set again here to release anyone
  // still waiting.
  complete = true;
  requestSignal.notify_all();
}

void NoxFileIO::stopWorker() {
  if (!worker.joinable()) return;
  Request stop;
  stop.command = kCommandStop;
  // post() first waits for a transfer in flight, so stopping does not cut one off.
  post(stop);
  worker.join();
  complete = true;
}

bool NoxFileIO::openFork(int32_t fork, int32_t newMode, int32_t newKind, uint32_t newBufferSize, bool synchronous) {
  if (fork == 0) return open(newMode, newKind, newBufferSize, synchronous);
  if (fork == 1) return openResourceFork(newMode, newKind, newBufferSize, synchronous);
  return false;
}

bool NoxFileIO::openResourceFork(int32_t newMode, int32_t newKind, uint32_t newBufferSize, bool synchronous) {
  if (openFlag || !file.isValid() || !file.exists()) return false;
  // The first opener that succeeds ends the chain. One that fails must leave the file closed and
  // the spec restored, because the next one needs both.
  return openStreamFork(newMode, newKind, newBufferSize, synchronous) ||
         openAppleDoubleFork(newMode, newKind, newBufferSize, synchronous) ||
         openHSResourceFork(newMode, newKind, newBufferSize, synchronous) ||
         openRsrcFolderFork(newMode, newKind, newBufferSize, synchronous);
}

bool NoxFileIO::openWithSpec(const NoxFileSpec& spec, int32_t newMode, int32_t newKind, uint32_t newBufferSize,
                             bool synchronous) {
  NoxFileSpec saved(file);
  // open() works on the member, so it is swapped for the attempt. After success it stays swapped,
  // and getFileSpec() names the file that was really opened.
  file = spec;
  if (open(newMode, newKind, newBufferSize, synchronous)) return true;
  file = saved;
  return false;
}

bool NoxFileIO::openStreamFork(int32_t, int32_t, uint32_t, bool) { return false; }

bool NoxFileIO::openInSubfolder(const char16_t* subfolder, int32_t newMode, int32_t newKind, uint32_t newBufferSize,
                                bool synchronous) {
  // Works on a copy, so a failure on the way leaves the member alone. For "pic" in a folder
  // "docs", the subfolder ".rsrc" leads to "docs/.rsrc/pic".
  NoxFileSpec w(file);
  std::u16string name;
  if (!w.getName(name) || name.empty() || !w.toContainingFolder() || !w.enterSubfolder(subfolder, false)) return false;
  w.setName(name.c_str());
  return openWithSpec(w, newMode, newKind, newBufferSize, synchronous);
}

bool NoxFileIO::openHSResourceFork(int32_t newMode, int32_t newKind, uint32_t newBufferSize, bool synchronous) {
  return openInSubfolder(u".HSResource", newMode, newKind, newBufferSize, synchronous);
}

bool NoxFileIO::openRsrcFolderFork(int32_t newMode, int32_t newKind, uint32_t newBufferSize, bool synchronous) {
  return openInSubfolder(u".rsrc", newMode, newKind, newBufferSize, synchronous);
}

bool NoxFileIO::openAppleDoubleFork(int32_t newMode, int32_t newKind, uint32_t newBufferSize, bool synchronous) {
  // openWithSpec() restores the spec only when opening fails; this copy is for the case where the
  // companion opens but is rejected afterwards.
  NoxFileSpec saved(file);
  NoxFileSpec w(file);
  std::u16string name;
  if (!w.getName(name) || name.empty() || !w.toContainingFolder()) return false;
  w.setName((u"._" + name).c_str());
  if (!openWithSpec(w, newMode, newKind, newBufferSize, synchronous)) return false;
  if (findAppleDoubleResourceFork()) return true;
  // Without a resource-fork entry the companion is of no use to the caller, and the next
  // convention could not open while it stays open.
  close();
  file = saved;
  return false;
}

bool NoxFileIO::findAppleDoubleResourceFork() {
  uint8_t savedOrder = byteOrder;
  // The header's numbers are big-endian whatever order the caller chose, so the order is switched
  // for the search and put back at the end.
  byteOrder = 1;
  bool found = false;
  if (seek(0, 0) && static_cast<uint32_t>(readInt32()) == kAppleDoubleMagic && seek(24, 0)) {
    uint16_t count = readUInt16();
    for (uint32_t i = 0; i < count && !found; ++i) {
      // The count is at offset 24 and the 12-byte entries start at 26, so entry 2 is at 26 + 24 =
      // 50. Seeking to each one makes up for reading only part of it.
      if (!seek(26 + 12 * static_cast<int64_t>(i), 0)) break;
      if (static_cast<uint32_t>(readInt32()) != kResourceForkEntry) continue;
      // The cast through uint32_t keeps offsets from 2 GiB upwards positive. They count from the
      // start of the companion file, as seek() does.
      int64_t offset = static_cast<uint32_t>(readInt32());
      found = seek(offset, 0);
      break;
    }
  }
  byteOrder = savedOrder;
  return found;
}
}  // namespace NimSys
