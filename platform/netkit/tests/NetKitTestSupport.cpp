#include "NetKitTestSupport.h"

#include <stdlib.h>
#include <cstring>
#include <cstdlib>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && base[0] != 0 ? base : "/tmp") +
                        "/netkit-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (mkdtemp(buffer.data()) != nullptr) mPath = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string BinaryBytes(size_t count) {
  std::string bytes(count, '\0');
  unsigned state = 12345;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(state >> 16);
    if (i % 97 == 0) bytes[i] = '\n';
    if (i % 101 == 0) bytes[i] = '\r';
    if (i % 89 == 0) bytes[i] = '.';
  }
  return bytes;
}

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Base64Decode(const std::string& text) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    const char* at = std::strchr(kAlphabet, c);
    if (c == 0 || at == nullptr) continue;
    buffer = (buffer << 6) | static_cast<unsigned>(at - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  return out;
}

std::string Base64Encode(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return out;
}

int EventLog::Callback(void* context, int event, int count, const char* const* params,
                       const int* lengths) {
  auto* self = static_cast<EventLog*>(context);
  Event recorded{event, {}};
  for (int i = 0; i < count; ++i) {
    recorded.params.emplace_back(params[i], static_cast<size_t>(lengths[i]));
  }
  std::lock_guard<std::mutex> lock(self->mMutex);
  self->mEvents.push_back(std::move(recorded));
  return 0;
}

std::vector<EventLog::Event> EventLog::Events() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mEvents;
}

std::vector<EventLog::Event> EventLog::Of(int number) const {
  std::vector<Event> selected;
  for (const Event& event : Events()) {
    if (event.number == number) selected.push_back(event);
  }
  return selected;
}

TraceLog::TraceLog() { NetKitSetTrace(&TraceLog::Callback, this); }

TraceLog::~TraceLog() { NetKitSetTrace(nullptr, nullptr); }

std::string TraceLog::Text() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mText;
}

void TraceLog::Callback(void* context, const char* line) {
  auto* self = static_cast<TraceLog*>(context);
  std::lock_guard<std::mutex> lock(self->mMutex);
  self->mText += line;
  self->mText += '\n';
}

int Do(const KitObject& object, int method, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<int> lengths;
  for (const std::string& arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(static_cast<int>(arg.size()));
  }
  return NetKitDo(object.get(), method, static_cast<int>(args.size()), argv.data(),
                  lengths.data());
}
