#pragma once

#include <string>
#include <vector>

namespace NimSys {
class NoxFileSpec;

// A path as a list of components, built step by step: "." is dropped and ".." takes back the
// component before it, so that the path never names more than its components say. An absolute
// path never climbs above its root; a relative one keeps the leading ".." it cannot take back.
class NoxPath {
 public:
  NoxPath() = default;
  // Splits the text at "/"; a leading "/" makes the path absolute.
  explicit NoxPath(const std::u16string& text);

  void Append(const std::u16string& component);
  const std::vector<std::u16string>& GetComponents() const { return mComponents; }
  bool IsAbsolute() const { return mAbsolute; }
  // The components joined with "/", with a leading "/" when absolute.
  std::u16string GetText() const;
  // Sets the file specification to the path (a relative path counts from the current folder);
  // false for an empty relative path, which names nothing.
  bool Resolve(NoxFileSpec& spec) const;

 private:
  std::vector<std::u16string> mComponents;
  bool mAbsolute = false;
};
}  // namespace NimSys
