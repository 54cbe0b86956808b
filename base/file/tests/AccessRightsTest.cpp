/*
 * Checks the read, write and execute answers given for a path and a trustee against files made
 * with known modes in a temporary folder. The fixture makes a file, asks for all three answers at
 * once and holds them in a small value that compares and prints as a whole, so a mismatch reads
 * like "rw-" against "r--". Separate cases cover the read-only question and the errors raised for
 * missing paths and unknown trustees.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/error/PWin32SystemException.h"
#include "base/file/GAccessRights.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "testing/TempFolder.h"

namespace {
struct Rights {
  bool read, write, execute;
  bool operator==(const Rights& o) const { return read == o.read && write == o.write && execute == o.execute; }
};

std::ostream& operator<<(std::ostream& out, const Rights& r) {
  return out << (r.read ? 'r' : '-') << (r.write ? 'w' : '-') << (r.execute ? 'x' : '-');
}

class AccessRightsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(mFolder.empty()); }

  GPathName File(const char* name, mode_t mode) {
    std::string file = mFolder + "/" + name;
    std::ofstream(file) << "data";
    // Set after the write, so the mode is exact whatever the umask, and a mode without write bits
    // cannot stop the file from being filled.
    chmod(file.c_str(), mode);
    return GPathName(file.c_str());
  }
  static Rights Of(const GPathName& path, int trustee) {
    Rights r{};
    GGetAccess(path, trustee, &r.read, &r.write, &r.execute);
    return r;
  }

  TempFolder mTemp{"qx-access"};
  std::string mFolder = mTemp.Path();
};
}  // namespace

TEST_F(AccessRightsTest, OwnerAndEveryoneGetTheirModeBits) {
  struct Case {
    mode_t mode;
    Rights owner;
    Rights everyone;
  } cases[] = {
      {0640, {true, true, false}, {false, false, false}},
      {0604, {true, true, false}, {true, false, false}},
      {0755, {true, true, true}, {true, false, true}},
      {0402, {true, false, false}, {false, true, false}},
  };
  // Group bits count for neither trustee: 0640 leaves everyone with nothing. 0402 lets everyone
  // write but not the owner, so each answer must come from its own bits.
  for (const Case& c : cases) {
    GPathName file = File("mode", c.mode);
    EXPECT_EQ(c.owner, Of(file, kTrusteeOwner)) << std::oct << c.mode;
    EXPECT_EQ(c.everyone, Of(file, kTrusteeEveryone)) << std::oct << c.mode;
    bool write = true;
    GCheckAccess(file, kTrusteeEveryone, nullptr, &write, nullptr);  // unwanted answers may be null
    EXPECT_EQ(c.everyone.write, write);
  }
  EXPECT_EQ((Rights{true, true, true}), Of(GPathName(mFolder.c_str()), kTrusteeOwner));
}

TEST_F(AccessRightsTest, TheCurrentUserIsAskedOfTheSystem) {
  GPathName file = File("mine", 0600);
  EXPECT_EQ((Rights{true, true, false}), Of(file, kTrusteeCurrentUser));
  GPathName program = File("program", 0700);
  EXPECT_TRUE(Of(program, kTrusteeCurrentUser).execute);
  // Root may read and write whatever the mode bits say, so mode 0000 closes a file only to other
  // users.
  if (geteuid() != 0) {
    EXPECT_EQ((Rights{false, false, false}), Of(File("closed", 0000), kTrusteeCurrentUser));
  }
}

TEST_F(AccessRightsTest, AReadOnlyFileIsNotWritableEvenForRoot) {
  EXPECT_TRUE(GIsWritable(File("plain", 0644)));
  EXPECT_FALSE(GIsWritable(File("readonly", 0444)));
  EXPECT_FALSE(GIsWritable(File("readonly-owner", 0400)));
  if (geteuid() == 0) {
    // Root's access check would let it write; the read-only attribute still says no.
    bool write = false;
    GCheckAccess(File("readonly-root", 0444), kTrusteeCurrentUser, nullptr, &write, nullptr);
    EXPECT_TRUE(write);
  }
  // A link is answered for its target.
  std::string link = mFolder + "/link.lnk";
  ASSERT_EQ(0, symlink((mFolder + "/readonly").c_str(), link.c_str()));
  EXPECT_FALSE(GIsWritable(GPathName(link.c_str())));
}

TEST_F(AccessRightsTest, MissingPathsAndUnknownTrusteesRaise) {
  std::string missing = mFolder + "/missing";
  try {
    GIsWritable(GPathName(missing.c_str()));
    FAIL() << "a missing file was answered";
  } catch (const PWin32SystemException& e) {
    EXPECT_EQ(2, e.GetWin32Error());
    GBuffer context = e.GetContext().ToUTF8();
    EXPECT_EQ(missing, std::string(context.CStr()));
  }
  GPathName file = File("any", 0644);
  // None of these numbers is a known trustee, although the file itself exists.
  for (int trustee : {0, 2, 9}) {
    try {
      bool read;
      GGetAccess(file, trustee, &read, nullptr, nullptr);
      FAIL() << "trustee " << trustee << " was answered";
    } catch (const PWin32SystemException& e) {
      // The code does not fit a signed int, so the cast makes it -2147467259, the form the
      // exception returns.
      EXPECT_EQ(static_cast<int>(0x80004005u), e.GetWin32Error());
    }
  }
}
