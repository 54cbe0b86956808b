// The engine's preferences: the file a fresh start leaves, what a change stores and queues, and
// the scrambled values.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/text/GScrambleToHex.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEMethodRequests.h"
#include "engine/GQXEPreferences.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCGlobals.h"
#include "testing/QXCServerRootTest.h"

namespace {

// Exercises the engine's preferences object inside the test process, against a preferences file
// below the test's own root folder. Changes go in through Assign or the password setters, and the
// tests then look at where they show: the file's text, the change mask and the requests waiting in
// the activation queue. Calling DestroyPreferences and then SetPreferencesFolderName plays the
// part of an engine restart, so values read afterwards come from disk and not from memory. The
// fixture needs its root folder and queue in place before the preferences are made, and takes them
// down in the reverse order.
class EnginePreferencesTest : public qxctest::ServerRootTest {
 protected:
  void SetUp() override {
    ServerRootTest::SetUp();
    SetActivationQueue(new GQXCActivationQueue(100));
    SetPreferencesFolderName();
  }
  void TearDown() override {
    DestroyPreferences();
    SetActivationQueue(nullptr);
    ServerRootTest::TearDown();
  }

  // Asks for the object at each call, because several tests destroy and remake the preferences; a
  // reference kept across such a restart would name the old object.
  GQXEPreferences& Prefs() { return *GetEnginePreferences(); }

  // Searches the whole tree, so the tests don't depend on the folder the engine picks. Gives the
  // first match, or an empty string when there is none.
  static std::string File() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(getenv("QX_ROOT")))
      if (entry.path().filename() == "QuarrixServerEngine8.sprefs") return entry.path().string();
    return std::string();
  }
  // The file's text as UTF-8 (it is written as UTF-16).
  static std::string FileText() {
    const std::string path = File();
    if (path.empty()) return std::string();
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    // The int keeps EOF apart from a 0xFF byte, which can open a UTF-16 file as part of its byte
    // order mark.
    for (int c = fgetc(file); c != EOF; c = fgetc(file)) bytes.push_back(static_cast<char>(c));
    fclose(file);
    std::string text;
    // Takes the first byte of each pair, so 41 00 gives "A". Bytes of 0x80 and above are dropped,
    // which removes an FF FE mark too; the result therefore serves only to look up ASCII text. An
    // odd last byte is ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      if (bytes[i] != 0 && static_cast<unsigned char>(bytes[i]) < 0x80) text.push_back(bytes[i]);
    return text;
  }
  // The names of the queued requests, in order; the queue is emptied.
  static std::vector<std::string> Queued() {
    std::vector<std::string> names;
    GQXCMethodRequest* request = nullptr;
    while (GetActivationQueue()->Dequeue(request)) {
      // Dereferencing gives the request's own class rather than the base class, and the name must
      // be taken before the delete.
      names.push_back(typeid(*request).name());
      delete request;
    }
    return names;
  }
  // The text of a typeid name depends on the compiler, so expected names are built the same way as
  // the queued ones instead of being spelled out.
  template <class Request>
  static std::string Name() {
    return typeid(Request).name();
  }
};

TEST_F(EnginePreferencesTest, AFreshStartWritesTheColourKeysTheFileLacked) {
  const std::string text = FileText();
  ASSERT_FALSE(text.empty());
  // The key ends in a space inside its quotes, and the search matches only with it.
  EXPECT_NE(std::string::npos, text.find("\"Image_EngineType \" \"PlatformEngine\"")) << text;
  EXPECT_NE(std::string::npos, text.find("\"Image_Source_Override\" \"false\"")) << text;
  EXPECT_EQ(std::filesystem::perms::none, std::filesystem::status(File()).permissions() &
                                              (std::filesystem::perms::group_all | std::filesystem::perms::others_all));
}

TEST_F(EnginePreferencesTest, EqualPreferencesLeaveTheFileAndTheMaskAlone) {
  // The time is compared as well as the text: rewriting the same content would leave the text
  // equal and only the time would tell.
  const auto before = std::filesystem::last_write_time(File());
  const std::string text = FileText();
  GQXCPreferences same;
  same.Assign(Prefs());
  Prefs().Assign(same);
  EXPECT_EQ(0u, Prefs().GetChangeMask());
  EXPECT_EQ(before, std::filesystem::last_write_time(File()));
  EXPECT_EQ(text, FileText());
  Prefs().SendNotifications();
  EXPECT_TRUE(Queued().empty());
}

TEST_F(EnginePreferencesTest, ChangesAreStoredAtOnceAndQueueTheirNotificationsInOrder) {
  struct Case {
    const char* name;
    void (*change)(GQXCPreferences&);
    const char* stored;
    std::vector<std::string> queued;
  };
  // The queued lists are compared whole, so order and count matter. The processing delay is the
  // case that is stored but notifies nobody.
  const std::vector<Case> cases = {
      {"processing delay", [](GQXCPreferences& p) { p.SetProcessingDelay(42); }, "\"ProcessingDelay\" \"42\"", {}},
      {"smtp server",
       [](GQXCPreferences& p) { p.SetSmtpServerName(GString("mail.example")); },
       "\"SmtpServerName\" \"mail.example\"",
       {Name<GQXEMethodRequest_E_JM_SmptSettings>(), Name<GQXEMethodRequest_E_LM_SmtpSettings>(),
        Name<GQXEMethodRequest_E_UM_SmtpSettings>()}},
      {"language",
       [](GQXCPreferences& p) { p.SetLanguage(GString("deDE")); },
       "\"Language\" \"deDE\"",
       {Name<GQXEMethodRequest_CheckAllHotFolders>(), Name<GQXEMethodRequest_E_LM_Language>(),
        Name<GQXEMethodRequest_E_UM_Language>()}},
      {"log folder",
       [](GQXCPreferences& p) { p.SetLogFolder(GPathName("/srv/logs")); },
       "\"LogFolder\" \"/srv/logs\"",
       {Name<GQXEMethodRequest_E_LM_LogFolder>()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GQXCPreferences changed;
    // Starts from the current values, including those earlier cases left, so that just the one
    // setting differs and only its notifications are due.
    changed.Assign(Prefs());
    c.change(changed);
    Prefs().Assign(changed);
    // Nothing is flushed here: Assign itself must have written the change by the time it returns.
    EXPECT_FALSE(Prefs().IsModified());
    EXPECT_NE(std::string::npos, FileText().find(c.stored)) << FileText();
    Prefs().SendNotifications();
    EXPECT_EQ(c.queued, Queued());
    // Sending clears the mask; bits left over would queue this case's requests again in the next
    // one.
    EXPECT_EQ(0u, Prefs().GetChangeMask());
  }
}

TEST_F(EnginePreferencesTest, SecretsAreStoredSealedWithTheInstallationsKeyAndRead) {
  GQXCPreferences changed;
  changed.Assign(Prefs());
  changed.SetSmtpPassword(GString("s3cret"));
  Prefs().Assign(changed);
  Prefs().SetLockPassword(GString("lockpw"));
  // Both are on disk without a shut-down, neither in the clear nor in the old scrambled form.
  const std::string text = FileText();
  for (const char* secret : {"s3cret", "lockpw"}) {
    EXPECT_EQ(std::string::npos, text.find(secret)) << text;
    const GBuffer scrambled = GScrambleToHex(GString(secret)).ToUTF8();
    EXPECT_EQ(std::string::npos, text.find(std::string(scrambled.CStr(), scrambled.Length()))) << text;
  }
  EXPECT_NE(std::string::npos, text.find("\"SmtpPassword\" \"QXS1:")) << text;
  // The key was made on the first start, readable by its owner only.
  const std::filesystem::path key = std::filesystem::path(File()).parent_path() / GQXESecretBox::kKeyFileName;
  ASSERT_TRUE(std::filesystem::is_regular_file(key));
  EXPECT_EQ(32u, std::filesystem::file_size(key));
  EXPECT_EQ(std::filesystem::perms::none, std::filesystem::status(key).permissions() &
                                              (std::filesystem::perms::group_all | std::filesystem::perms::others_all));
  // The restart drops the values held in memory, so the next two checks have to open the sealed
  // texts from the file.
  DestroyPreferences();
  SetPreferencesFolderName();
  EXPECT_EQ(GString("s3cret"), Prefs().GetSmtpPassword());
  EXPECT_EQ(GString("lockpw"), GetLockPassword());
  // Another installation's key opens nothing: the values read as empty, the engine still starts.
  DestroyPreferences();
  std::filesystem::remove(key);
  SetPreferencesFolderName();
  EXPECT_TRUE(Prefs().GetSmtpPassword().IsEmpty());
  EXPECT_TRUE(GetLockPassword().IsEmpty());
}

TEST_F(EnginePreferencesTest, AnEarlierVersionsScrambledSecretsAreReadOnceAndSealedInTheirPlace) {
  // Written through GPrefs directly, since the engine's own setters would seal the values. The
  // lock password lies under the key UniqueIdentifier.
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("Email"), GBuffer("SmtpPassword"), GScrambleToHex(GString("oldmail")));
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("General"), GBuffer("UniqueIdentifier"),
                    GScrambleToHex(GString("oldlock")));
  GPrefs::FlushAll();
  const GBuffer oldForm = GScrambleToHex(GString("oldmail")).ToUTF8();
  // Proves the old form really was on disk; without this the later check that it is gone could
  // pass for nothing.
  ASSERT_NE(std::string::npos, FileText().find(std::string(oldForm.CStr(), oldForm.Length())));
  DestroyPreferences();
  SetPreferencesFolderName();
  EXPECT_EQ(GString("oldmail"), Prefs().GetSmtpPassword());
  EXPECT_EQ(GString("oldlock"), GetLockPassword());
  const std::string text = FileText();
  EXPECT_EQ(std::string::npos, text.find(std::string(oldForm.CStr(), oldForm.Length()))) << text;
  EXPECT_NE(std::string::npos, text.find("\"SmtpPassword\" \"QXS1:")) << text;
  EXPECT_NE(std::string::npos, text.find("\"UniqueIdentifier\" \"QXS1:")) << text;
  // The first restart read the old form and replaced it; this second one has only the sealed form
  // to read.
  DestroyPreferences();
  SetPreferencesFolderName();
  EXPECT_EQ(GString("oldmail"), Prefs().GetSmtpPassword());
  EXPECT_EQ(GString("oldlock"), GetLockPassword());
}

TEST_F(EnginePreferencesTest, TheLockUnlocksEachUserByThePasswordUntilItChanges) {
  constexpr long kAlice = 1001;
  constexpr long kBob = 1002;
  EXPECT_TRUE(Prefs().GetLockState().IsEmpty());
  EXPECT_TRUE(Prefs().IsUnlockedFor(kBob)) << "no password, no lock";
  Prefs().SetLockPassword(GString("lockpw"));
  const GString state = Prefs().GetLockState();
  const GBuffer stateText = state.ToUTF8();
  EXPECT_EQ(std::string::npos, std::string(stateText.CStr(), stateText.Length()).find("lockpw"));
  EXPECT_FALSE(Prefs().IsUnlockedFor(kAlice));
  // One character short here and one too many in the next line: neither a prefix of the password
  // nor an extension of it may unlock.
  EXPECT_FALSE(Prefs().CheckLockPassword(GString("lockp"), kAlice));
  EXPECT_FALSE(Prefs().CheckLockPassword(GString("lockpw2"), kAlice));
  EXPECT_TRUE(Prefs().CheckLockPassword(GString("lockpw"), kAlice));
  EXPECT_TRUE(Prefs().IsUnlockedFor(kAlice));
  EXPECT_FALSE(Prefs().IsUnlockedFor(kBob)) << "an unlock is the user's own";
  EXPECT_FALSE(Prefs().CheckLockPassword(GString(), kAlice));
  EXPECT_FALSE(Prefs().IsUnlockedFor(kAlice)) << "a wrong or empty password locks again";
  // Unlocks again, so that the password change below has an unlock to end.
  EXPECT_TRUE(Prefs().CheckLockPassword(GString("lockpw"), kAlice));
  Prefs().SetLockPassword(GString("newpw"));
  EXPECT_FALSE(Prefs().IsUnlockedFor(kAlice)) << "a new password ends every unlock";
  EXPECT_FALSE(state == Prefs().GetLockState()) << "the monitors see the change";
}

TEST_F(EnginePreferencesTest, AMalformedScrambledValueReadsAsEmpty) {
  EXPECT_EQ(GString("abc"), GQXEPreferences::Unscramble(GScrambleToHex(GString("abc"))));
  // Unscramble itself throws on bad text, while loading the preferences, tested below, turns such
  // a value into an empty password and carries on.
  EXPECT_THROW(GQXEPreferences::Unscramble(GString("zz>")), GSimpleException);
  GPrefs::SetString(GPrefs::kSystemLevel, GBuffer("Email"), GBuffer("SmtpPassword"), GString("not hex"));
  GPrefs::FlushAll();
  DestroyPreferences();
  SetPreferencesFolderName();
  EXPECT_TRUE(Prefs().GetSmtpPassword().IsEmpty());
}

TEST_F(EnginePreferencesTest, UnknownEnumerationTextsFallBack) {
  EXPECT_EQ(920101, GQXEPreferences::ConvertFromObjectTypeBufferToEnum(GString("Nonsense")));
  EXPECT_EQ(90000, GQXEPreferences::ConvertFromRenderingIntentBufferToEnum(GString("Nonsense")));
  // The two engine type converters work opposite to their names: this one takes a text and gives a
  // number, with 1 for an unknown text, and the one called with 3 below gives a text.
  EXPECT_EQ(1, GQXEPreferences::ConvertEngineTypeFromEnumToBuffer(GString("Nonsense")));
  EXPECT_EQ(GString("RenderingIntent Unknown"), GQXEPreferences::ConvertFromRenderingIntentEnumToBuffer(7));
  EXPECT_EQ(GString("LittleCMSEngine"), GQXEPreferences::ConvertEngineTypeFromBufferToEnum(3));
}

}  // namespace
