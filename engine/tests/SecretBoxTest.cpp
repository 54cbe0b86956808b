// Sealing the secrets of the engine's settings: round trip, tampering, the key file's rules.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/GQXESecretBox.h"
#include "testing/TempFolder.h"

namespace {

// Runs GQXESecretBox against a real key file in a temporary folder that each test gets anew, so
// every test starts without a key. The boxes in a test share nothing but the file at KeyPath(): a
// test writes, renames or removes that file, then constructs a new box on it. Sealing and opening
// come first, then the key files that Prepare refuses, then the one it creates or keeps.
class SecretBoxTest : public ::testing::Test {
 protected:
  TempFolder mDir{"qx-secretbox"};
  std::string KeyPath() const { return mDir.File("engine.key"); }
};

TEST_F(SecretBoxTest, SealedSecretsOpenOnlyUnderTheirNameWithTheirKey) {
  GQXESecretBox box(KeyPath());
  std::string sealed, again, clear, error;
  ASSERT_TRUE(box.Seal("Email/SmtpPassword", "pa\xc3\x9f word", sealed, error)) << error;
  ASSERT_TRUE(box.Seal("Email/SmtpPassword", "pa\xc3\x9f word", again, error)) << error;
  EXPECT_TRUE(GQXESecretBox::IsSealed(sealed));
  EXPECT_EQ(std::string::npos, sealed.find("word"));
  EXPECT_NE(sealed, again) << "every sealing takes a fresh nonce";
  EXPECT_TRUE(box.Open("Email/SmtpPassword", sealed, clear, error)) << error;
  EXPECT_EQ("pa\xc3\x9f word", clear);
  // A second box on the same key file opens it too.
  GQXESecretBox same(KeyPath());
  EXPECT_TRUE(same.Open("Email/SmtpPassword", again, clear, error)) << error;

  // Here clear still holds the text of the last successful Open, so the emptiness check after this
  // call proves that a failed Open wipes its output.
  EXPECT_FALSE(box.Open("General/UniqueIdentifier", sealed, clear, error)) << "bound to its setting's name";
  EXPECT_TRUE(clear.empty());
  std::string tampered = sealed;
  // The replacement always differs from the character it overwrites: '0' becomes '1', anything
  // else becomes '0'.
  tampered[tampered.size() - 40] = tampered[tampered.size() - 40] == '0' ? '1' : '0';
  EXPECT_FALSE(box.Open("Email/SmtpPassword", tampered, clear, error));
  EXPECT_FALSE(box.Open("Email/SmtpPassword", "QXS1:zz", clear, error));
  EXPECT_FALSE(box.Open("Email/SmtpPassword", "QXS1:00", clear, error));

  // The rename throws if no key file exists, so it also shows that the first Seal made one without
  // a call to Prepare.
  std::filesystem::rename(KeyPath(), KeyPath() + ".old");
  GQXESecretBox other(KeyPath());
  EXPECT_FALSE(other.Open("Email/SmtpPassword", sealed, clear, error)) << "another installation's key";
  // The empty secret stays empty and needs no key.
  EXPECT_TRUE(GQXESecretBox(std::string()).Seal("x", "", sealed, error));
  EXPECT_TRUE(sealed.empty());
}

TEST_F(SecretBoxTest, AKeyFileOthersCanReadOrALinkIsRefusedAndLeftAlone) {
  std::string error;
  {
    std::ofstream(KeyPath()) << std::string(32, 'k');
    // The length is right at 32 bytes, which leaves the mode as the only ground for refusal.
    chmod(KeyPath().c_str(), 0644);
    GQXESecretBox box(KeyPath());
    EXPECT_FALSE(box.Prepare(error));
    EXPECT_NE(std::string::npos, error.find("readable by this user only")) << error;
    EXPECT_EQ(32u, std::filesystem::file_size(KeyPath()));
  }
  std::filesystem::remove(KeyPath());
  {
    const std::string target = mDir.File("elsewhere");
    std::ofstream(target) << std::string(32, 'k');
    // Size and mode of the target are both acceptable, so only the link can cause the refusal.
    chmod(target.c_str(), 0600);
    std::filesystem::create_symlink(target, KeyPath());
    GQXESecretBox box(KeyPath());
    EXPECT_FALSE(box.Prepare(error));
  }
  std::filesystem::remove(KeyPath());
  {
    std::ofstream(KeyPath()) << "short";
    chmod(KeyPath().c_str(), 0600);
    GQXESecretBox box(KeyPath());
    EXPECT_FALSE(box.Prepare(error));
    EXPECT_NE(std::string::npos, error.find("32 bytes")) << error;
  }
}

TEST_F(SecretBoxTest, TheKeyFileIsMadeWholeForItsOwnerOnlyAndAnExistingOneIsKept) {
  std::string error;
  // A umask that would leave the owner without the right to read is overruled.
  const mode_t previous = umask(0377);
  {
    GQXESecretBox box(KeyPath());
    EXPECT_TRUE(box.Prepare(error)) << error;
  }
  // The umask belongs to the whole process, so it is restored before an ASSERT can leave the test
  // early.
  umask(previous);
  struct stat status {};
  ASSERT_EQ(0, stat(KeyPath().c_str(), &status));
  EXPECT_EQ(0600u, status.st_mode & 07777);
  EXPECT_EQ(32, status.st_size);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
    EXPECT_EQ(KeyPath(), entry.path().string()) << "no temporary is left beside the key";
    ++entries;
  }
  // An empty folder would pass the loop unchecked; the count rules that out.
  EXPECT_EQ(1, entries);

  std::filesystem::remove(KeyPath());
  // The temporary stream closes at the end of this statement, so all 32 bytes are on file before
  // Prepare looks.
  std::ofstream(KeyPath()) << std::string(32, 'k');
  chmod(KeyPath().c_str(), 0600);
  GQXESecretBox box(KeyPath());
  EXPECT_TRUE(box.Prepare(error)) << error;
  std::ifstream kept(KeyPath());
  EXPECT_EQ(std::string(32, 'k'), std::string(std::istreambuf_iterator<char>(kept), {}));
}

}  // namespace
