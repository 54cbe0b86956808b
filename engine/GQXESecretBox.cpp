/*
 * Turns secrets into sealed text and back with a key kept in a file. Both Seal and Open go through
 * Prepare, which reads the key on the first call that needs it and keeps it in mKey; MakeKeyFile
 * runs only when that file does not exist. The sealed bytes are nonce, cipher text and tag in that
 * order, written as hexadecimal digits behind the prefix, and Open cuts them apart by the same
 * sizes. Changing a size, the prefix or the order makes values already stored unreadable.
 */
#include "engine/GQXESecretBox.h"

#include <fcntl.h>
#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/file/PPosixAtomicWrite.h"
#include "base/file/PPosixFolderFd.h"
#include "base/file/PPosixWriteAll.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefs.h"
#include "base/prefs/GPrefsFile.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = GCM_DIGEST_SIZE;
constexpr const char kPrefix[] = "QXS1:";
constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;

std::string Reason(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

// getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop goes
// on until the buffer is full. On false, errno still holds the cause, which the callers put into
// their message.
bool Random(unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = getrandom(out + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

std::string Hex(const unsigned char* bytes, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 15]);
  }
  return text;
}

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits make one byte: "4f" gives 4 * 16 + 15 = 79. Upper-case digits are accepted too,
// though Hex writes lower case. On false, out may hold the bytes decoded before the bad digit.
bool FromHex(const char* text, size_t length, std::string& out) {
  if (length % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < length; i += 2) {
    const int high = Digit(text[i]);
    const int low = Digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<char>(high * 16 + low));
  }
  return true;
}

// Puts the key in place as a whole through the base library's atomic write, so the key file is
// either absent or complete, and a key another engine made at the same moment is never replaced.
// The key never leaves this frame but into the file.
bool MakeKeyFile(const std::string& path, std::string& outError) {
  unsigned char key[kKeySize];
  if (!Random(key, sizeof key)) {
    outError = Reason("no random bytes for the key file", path, errno);
    return false;
  }
  const size_t slash = path.rfind('/');
  // "/a/key" gives the folder "/a"; "/key" has its slash at 0 and keeps "/" as the folder; a bare
  // "key" lies in ".".
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const PPosixFolderFd directory(folder);
  int error = directory.Fd() < 0 ? errno : 0;
  if (error == 0) {
    // Readable by its owner only, whatever the umask leaves of the mode it is made with.
    const auto fill = [&key](int fd) { return fchmod(fd, 0600) == 0 ? PPosixWriteAll(fd, key, sizeof key) : errno; };
    error = PPosixWriteAtomically(directory, name, fill, 0600, false);
  }
  std::memset(key, 0, sizeof key);
  // EEXIST counts as success: another process made the file first, and Prepare then opens that
  // file, so the key generated here is dropped.
  if (error != 0 && error != EEXIST) {
    outError = Reason("cannot make the key file", path, error);
    return false;
  }
  return true;
}

}  // namespace

GQXESecretBox::GQXESecretBox(std::string keyPath) : mKeyPath(std::move(keyPath)) {}

// The cast also gives null when the system level is not kept in a file. The empty path returned
// then makes Prepare fail with a reason rather than put a key in some arbitrary folder.
std::string GQXESecretBox::DefaultKeyPath() {
  const auto* file = dynamic_cast<const GPrefsFile*>(GPrefs::GetLevel(GPrefs::kSystemLevel));
  if (file == nullptr || file->GetPath().IsEmpty()) return std::string();
  GPathName path = file->GetPath().GetParent();
  path.AppendString(GString(kKeyFileName));
  const GBuffer native = path.GetNativePath().ToUTF8();
  return std::string(native.CStr(), static_cast<size_t>(native.Length()));
}

bool GQXESecretBox::Prepare(std::string& outError) {
  // Only a complete key is ever stored in mKey, so a failed attempt leaves it empty and the next
  // call tries the file again.
  if (mKey.size() == kKeySize) return true;
  if (mKeyPath.empty()) {
    outError = "no folder for the key file of the engine's settings";
    return false;
  }
  int fd = open(mKeyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  // Only a missing file leads to a new key. Any other failure, such as a denied open or a link
  // refused by O_NOFOLLOW, is reported, because values sealed with the existing key would not open
  // with another one.
  if (fd < 0 && errno == ENOENT) {
    if (!MakeKeyFile(mKeyPath, outError)) return false;
    fd = open(mKeyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) {
    outError = Reason("cannot open the key file", mKeyPath, errno);
    return false;
  }
  struct stat status {};
  // The checks use the open descriptor, not the path, so the file judged is the one read below.
  // The mask 077 covers group and others: mode 0600 passes, while 0640 leaves 040 and is refused.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
      (status.st_mode & 077) != 0) {
    close(fd);
    outError = "the key file " + mKeyPath + " must be a regular file of this user, readable by this user only";
    return false;
  }
  // One byte more than a key, so that a file that is too long shows: 33 bytes or more give got =
  // 33, which is refused just as a short file is.
  unsigned char key[kKeySize + 1];
  size_t got = 0;
  while (got < sizeof key) {
    const ssize_t n = read(fd, key + got, sizeof key - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got != kKeySize) {
    std::memset(key, 0, sizeof key);
    outError = "the key file " + mKeyPath + " does not hold a key of 32 bytes";
    return false;
  }
  mKey.assign(reinterpret_cast<const char*>(key), kKeySize);
  std::memset(key, 0, sizeof key);
  return true;
}

bool GQXESecretBox::Seal(const std::string& name, const std::string& clear, std::string& outSealed,
                         std::string& outError) {
  outSealed.clear();
  // Returns before Prepare, so clearing a secret works even when the key file is unusable.
  if (clear.empty()) return true;
  if (!Prepare(outError)) return false;
  // A secret of 5 bytes gives 12 + 5 + 16 = 33 bytes, hence 66 digits and 71 characters with the
  // prefix.
  std::string box(kNonceSize + clear.size() + kTagSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(&box[0]);
  // GCM must not use a nonce twice with one key, so each call draws a new one. Sealing the same
  // secret again therefore gives a different text.
  if (!Random(bytes, kNonceSize)) {
    outError = Reason("no random bytes for a nonce of", mKeyPath, errno);
    return false;
  }
  gcm_aes256_ctx context;
  gcm_aes256_set_key(&context, reinterpret_cast<const uint8_t*>(mKey.data()));
  gcm_aes256_set_iv(&context, kNonceSize, bytes);
  // The name is authenticated but not stored in the box. It must be fed in before the encryption,
  // and Open must be given the identical name or the tag will not match.
  gcm_aes256_update(&context, name.size(), reinterpret_cast<const uint8_t*>(name.data()));
  gcm_aes256_encrypt(&context, clear.size(), bytes + kNonceSize, reinterpret_cast<const uint8_t*>(clear.data()));
  gcm_aes256_digest(&context, kTagSize, bytes + kNonceSize + clear.size());
  std::memset(&context, 0, sizeof context);
  outSealed = kPrefix + Hex(bytes, box.size());
  return true;
}

bool GQXESecretBox::Open(const std::string& name, const std::string& sealed, std::string& outClear,
                         std::string& outError) {
  outClear.clear();
  if (sealed.empty()) return true;
  std::string box;
  // The order matters: IsSealed first proves that the prefix is there, so the subtraction of its
  // length cannot wrap. The minimum of 28 bytes does the same for the length computed below.
  if (!IsSealed(sealed) || !FromHex(sealed.data() + kPrefixLength, sealed.size() - kPrefixLength, box) ||
      box.size() < kNonceSize + kTagSize) {
    outError = "a sealed setting is malformed";
    return false;
  }
  if (!Prepare(outError)) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(box.data());
  const size_t length = box.size() - kNonceSize - kTagSize;
  std::string clear(length, '\0');
  uint8_t tag[kTagSize];
  gcm_aes256_ctx context;
  gcm_aes256_set_key(&context, reinterpret_cast<const uint8_t*>(mKey.data()));
  gcm_aes256_set_iv(&context, kNonceSize, bytes);
  gcm_aes256_update(&context, name.size(), reinterpret_cast<const uint8_t*>(name.data()));
  gcm_aes256_decrypt(&context, length, reinterpret_cast<uint8_t*>(&clear[0]), bytes + kNonceSize);
  gcm_aes256_digest(&context, kTagSize, tag);
  std::memset(&context, 0, sizeof context);
  // The text is decrypted before the tag can be compared, so it stays in the local string until
  // the tag matches; on a mismatch it is overwritten and outClear remains empty. memeql_sec takes
  // the same time wherever the bytes differ.
  if (!memeql_sec(tag, bytes + kNonceSize + length, kTagSize)) {
    std::fill(clear.begin(), clear.end(), '\0');
    outError = "a sealed setting does not open with this installation's key (" + mKeyPath + ")";
    return false;
  }
  outClear = std::move(clear);
  return true;
}

// A text shorter than the prefix compares as different, so it is simply not sealed.
bool GQXESecretBox::IsSealed(const std::string& stored) { return stored.compare(0, kPrefixLength, kPrefix) == 0; }
