#pragma once

#include <string>

// The secrets among the engine's settings (the SMTP password, the settings-lock password) are kept
// sealed in the preference file: encrypted and authenticated (AES-256-GCM) with a key of this
// installation. The key is 32 random bytes in a file of its own beside the engine's preference
// file, readable by its owner only, made on the engine's first start. A sealed value is the text
// "QXS1:" and the hexadecimal digits of nonce, cipher text and tag; the name of the setting is
// bound into the tag, so a value copied under another key does not open.
class GQXESecretBox {
 public:
  static constexpr const char* kKeyFileName = "QuarrixServerEngine.key";

  // keyPath: the key file; it is made when missing (never replaced when present).
  explicit GQXESecretBox(std::string keyPath);

  // The key file beside the engine's system preference file; empty while no such file is
  // registered.
  static std::string DefaultKeyPath();

  // Reads the key, making the file first when it does not exist. False, with the reason, when
  // the file cannot be made or read, is not a regular file of this user, is open to other users,
  // or does not hold a key.
  bool Prepare(std::string& outError);

  // The sealed text of a secret; empty for an empty secret. False with the reason when the key
  // is not usable.
  bool Seal(const std::string& name, const std::string& clear, std::string& outSealed, std::string& outError);
  // The secret of a sealed text; an empty text opens as the empty secret. False with the reason
  // when the text is malformed, the key is not usable, or the text was not sealed with this key
  // under this name.
  bool Open(const std::string& name, const std::string& sealed, std::string& outClear, std::string& outError);

  // Whether a stored text is in the sealed form (rather than the scrambled form of earlier
  // versions).
  static bool IsSealed(const std::string& stored);

 private:
  std::string mKeyPath;
  std::string mKey;
};
