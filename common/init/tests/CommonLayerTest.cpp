/*
 * Checks the start of the common layer, namely its message texts, its folder registration and the
 * access rights of the folders, and also the separate hot folder message table. The folder tests
 * run below a root of their own with an emptied special-folder table. The once-per-life guard
 * inside GQXCInitCommonLayer is static and the fixture does not reset it, so
 * FirstStartRegistersTheTextsAndTheFolders has to make the first such call in its library life.
 * Tests that call GQXCRegisterServerFolders directly do not depend on that guard.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/startup/GLibraryStartup.h"
#include "common/init/GQXCCommonLayer.h"
#include "common/init/GQXCHotFolderStringTableInit.h"
#include "common/init/GQXCStringTableInit.h"
#include "testing/FileTest.h"

namespace {
class CommonLayerTest : public FileTest {
 protected:
  static void SetUpTestSuite() { GLocalization::Init(); }
  void SetUp() override {
    FileTest::SetUp();
    // The preference folders are looked up below QX_ROOT, which keeps the tests out of the user's
    // real ones. It is set after the base set-up because mRoot is used here.
    setenv("QX_ROOT", mRoot.c_str(), 1);
    // Drops paths registered under the root of an earlier test.
    GClearSpecialFolderPaths();
  }
  void TearDown() override {
    GClearSpecialFolderPaths();
    unsetenv("QX_ROOT");
    FileTest::TearDown();
  }
  // Gives an empty string for a number that has no path, which the tests use to show that a folder
  // is not registered.
  static std::string Folder(int number) { return Utf8(GGetSpecialFolderPath(number).GetInternalString()); }
  std::string SharedPrefs() const { return Utf8(GGetSpecialFolderPath(33).GetInternalString()); }
  std::string UserPrefs() const { return Utf8(GGetSpecialFolderPath(35).GetInternalString()); }
};

TEST_F(CommonLayerTest, FirstStartRegistersTheTextsAndTheFolders) {
  GQXCInitCommonLayer(kQXCCreateServerFolders);
  const std::string server = SharedPrefs() + "/Quarrix Server";
  // Confirms that the redirection to the test root works before the created folders are checked.
  EXPECT_EQ(mRoot, SharedPrefs().substr(0, mRoot.size()));
  EXPECT_EQ(server, Folder(kQXCFolderServer));
  EXPECT_EQ(server, Folder(kQXCFolderData));
  const char* const subFolders[] = {"HotFolders", "LogFolder", "Quarantined", "CleanData", "MailTemp",
                                    "JobsInTransit"};
  // The numbers run on from kQXCFolderHotFolders in the order of the names: i = 4 is 40700005,
  // MailTemp. A change of order on either side breaks the match.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(server + "/" + subFolders[i], Folder(kQXCFolderHotFolders + i));
    EXPECT_TRUE(std::filesystem::is_directory(server + "/" + subFolders[i])) << subFolders[i];
  }
  EXPECT_EQ(SharedPrefs() + "/Common Links", Folder(kQXCFolderCommonLinks));
  EXPECT_TRUE(std::filesystem::is_directory(SharedPrefs() + "/Common Links"));
  // The user folder's path is registered without its flag, but the second number stays empty and
  // nothing is created on disk.
  EXPECT_EQ(UserPrefs() + "/Quarrix Server", Folder(kQXCFolderUserServer));
  EXPECT_EQ("", Folder(kQXCFolderUserData));
  EXPECT_FALSE(std::filesystem::exists(UserPrefs() + "/Quarrix Server"));

  // Every listed id has its English text, each id once.
  std::set<int> ids;
  for (int i = 0; i < GQXCStringTableInitCount; ++i) {
    // insert reports false in second when the id is already in the set, which exposes a duplicate
    // row.
    const GBuiltInString& row = GQXCStringTableInit[i];
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    // Registered texts end their lines with CR LF.
    std::string text = row.text;
    // After the insert the line feed sits at at + 1, so the search goes on from at + 2; otherwise
    // it would find the same one again without end. In "a\nb" it is found at 1, the text becomes
    // "a\r\nb" and the search resumes at 3.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
    EXPECT_EQ(text, Utf8(GGetString(row.id))) << row.id;
  }
  // Both ends are included, so a single id is written twice. A row added to the table also needs
  // its id here.
  const int ranges[][2] = {{40100000, 40100004}, {40600000, 40600000}, {40700000, 40700015}, {40700017, 40700019},
                           {40700021, 40700036}, {40700047, 40700050}, {40700058, 40700058}, {40700060, 40700067}, {40720000, 40720004}, {40720010, 40720062}, {40720100, 40720105},
                           {40720110, 40720113}, {40720120, 40720123}, {40720130, 40720133}, {40720150, 40720151},
                           {40720160, 40720165}, {40720170, 40720172}, {40720300, 40720301}, {40720400, 40720409},
                           {40720600, 40720603}, {40720610, 40720611}, {40720620, 40720627}, {40330000, 40330002},
                           {40331000, 40331000}, {40331100, 40331100}, {40331200, 40331200}, {41103015, 41103015}};
  std::set<int> expected;
  for (const auto& r : ranges) {
    for (int id = r[0]; id <= r[1]; ++id) expected.insert(id);
  }
  // Comparing whole sets catches a missing id as well as an unexpected one.
  EXPECT_EQ(expected, ids);
  // The loop above compares the table with its own registration, so a few texts are also checked
  // against literals.
  EXPECT_EQ("Exception: %1 at %2, caught at %3", Utf8(GGetString(40700005)));
  EXPECT_EQ("Exception: %1, caught at %2", Utf8(GGetString(40700035)));
  EXPECT_EQ("A general communication error (SOAP) has occurred", Utf8(GGetString(40720300)));
  // Position 0 means the text begins with this sentence; what comes after it is not compared.
  EXPECT_EQ(0u, Utf8(GGetString(40700019)).find("Internal error: argument %2 of type %3 not found in data string %1."));

  // Later starts only count.
  GClearSpecialFolderPaths();
  GQXCInitCommonLayer(kQXCCreateServerFolders);
  EXPECT_EQ("", Folder(kQXCFolderServer));
}

// The base library's stop forgets the texts and folders: the common layer's first start in the
// library's next life registers them again, as a test program that starts and stops the library
// per test needs.
TEST_F(CommonLayerTest, EachLifeOfTheBaseLibraryStartsTheLayerAgain) {
  for (int life = 1; life <= 2; ++life) {
    SCOPED_TRACE("life " + std::to_string(life));
    ASSERT_TRUE(GLibraryStartup());
    GQXCInitCommonLayer(kQXCCreateServerFolders);
    // The repeated call in the same life returns early and must leave the texts and folders of the
    // first one in place.
    GQXCInitCommonLayer(kQXCCreateServerFolders);
    EXPECT_EQ("Exception: %1 at %2, caught at %3", Utf8(GGetString(40700005)));
    EXPECT_EQ(SharedPrefs() + "/Quarrix Server/MailTemp", Folder(kQXCFolderMailTemp));
    GLibraryShutdown();
    EXPECT_EQ("", Folder(kQXCFolderMailTemp));
  }
  // The shutdown dropped the texts, and SetUpTestSuite runs just once per suite, so later tests
  // need the localisation set up again here.
  GLocalization::Init();
}

TEST_F(CommonLayerTest, FlagsChooseWhichFoldersAreCreated) {
  // Without flags the server path is registered but neither its sub-folders nor anything on disk.
  GQXCRegisterServerFolders(0);
  EXPECT_EQ(SharedPrefs() + "/Quarrix Server", Folder(kQXCFolderServer));
  EXPECT_EQ("", Folder(kQXCFolderHotFolders));
  EXPECT_FALSE(std::filesystem::exists(SharedPrefs() + "/Quarrix Server"));

  GQXCRegisterServerFolders(kQXCCreateUserFolder);
  EXPECT_EQ(UserPrefs() + "/Quarrix Server", Folder(kQXCFolderUserData));
  EXPECT_TRUE(std::filesystem::is_directory(UserPrefs() + "/Quarrix Server"));
  EXPECT_FALSE(std::filesystem::exists(SharedPrefs() + "/Quarrix Server"));
}

// The server's data folders are its user's alone: made so, and closed when an earlier version
// left them open.
TEST_F(CommonLayerTest, TheServerFoldersAreClosedToOtherUsers) {
  GQXCRegisterServerFolders(0);
  const std::string server = SharedPrefs() + "/Quarrix Server";
  std::filesystem::create_directories(server + "/Quarantined");
  // The mode is set explicitly because the umask affects what create_directories grants.
  // Registration then keeps the owner's bits alone: 0755 & 07700 gives 0700.
  std::filesystem::permissions(server, std::filesystem::perms(0755));
  std::filesystem::permissions(server + "/Quarantined", std::filesystem::perms(0755));
  GQXCRegisterServerFolders(kQXCCreateServerFolders);
  // The empty string stands for the server folder itself. It and Quarantined existed before with
  // open rights; the others are made by the registration.
  for (const char* folder : {"", "/HotFolders", "/LogFolder", "/Quarantined", "/CleanData", "/MailTemp"}) {
    // The mask keeps the nine access bits, so a set-group-ID bit taken over from the parent folder
    // does not disturb the comparison.
    const auto granted = std::filesystem::status(server + folder).permissions() & std::filesystem::perms::all;
    EXPECT_EQ(std::filesystem::perms(0700), granted) << folder;
  }
}
}  // namespace

TEST(HotFolderStringTableTest, TheTenMessagesHaveTheirEnglishTexts) {
  // This test has no fixture, so it sets up the localisation itself.
  GLocalization::Init();
  GQXCRegisterHotFolderStringTable();
  EXPECT_EQ(10, GQXCHotFolderStringTableInitCount);
  for (int i = 0; i < GQXCHotFolderStringTableInitCount; ++i) {
    // The texts can be compared unchanged because none of these rows contains a line break.
    EXPECT_EQ(std::string(GQXCHotFolderStringTableInit[i].text), Utf8(GGetString(GQXCHotFolderStringTableInit[i].id)));
  }
  EXPECT_EQ("Hot folder configuration error in %1: Unsupported version specified", Utf8(GGetString(40800002)));
}
