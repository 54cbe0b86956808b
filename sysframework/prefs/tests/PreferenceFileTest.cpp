/*
 * Checks preference stores through real files in the test's folder: the exact bytes saved, how odd
 * or damaged input is read, the line limit, a save cut off by a kill, and the registry's lifetime
 * rules. Most tests save with one store and load with a fresh one, so the values compared have
 * passed through the disk. The registry test also redirects an environment variable and has to
 * leave both it and the registry as it found them.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "sysframework/file/NoxSpecialFolders.h"
#include "sysframework/testing/SysFileTestSupport.h"
#include "sysframework/prefs/BasicPreferenceGroup.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/ChildProcessGuard.h"
#include "testing/FileTest.h"

using namespace NimSys;

namespace {
// Each call of Store gives a new object on the same file "Prefs", so two stores in one test share
// nothing but what was saved. SavedText and Item work with full CR LF lines because the tests
// compare bytes.
class PreferenceFileTest : public FileTest {
 protected:
  // A store behind the file "Prefs" of the test's folder.
  std::unique_ptr<NoxPreferencesBasic> Store() {
    auto store = std::make_unique<NoxPreferencesBasic>();
    store->SetFileSpec(SpecOf(Native("Prefs")));
    return store;
  }
  std::string SavedText(NoxPreferencesBasic& store) {
    EXPECT_TRUE(store.Save());
    return ReadFile("Prefs");
  }
  std::string Item(const std::string& indent, const std::string& keyword, const std::string& type,
                   const std::string& data) {
    return indent + "<keyword>" + keyword + "</keyword>\r\n" + indent + "<type>" + type + "</type>\r\n" + indent +
           "<data>" + data + "</data>\r\n";
  }
};
}  // namespace

TEST_F(PreferenceFileTest, ByteFormOfEveryType) {
  auto empty = Store();
  EXPECT_EQ("<group>\r\n</group>\r\n", SavedText(*empty));

  auto store = Store();
  NoxPreferencesGroupRef root = store->GetRootGroup();
  root->SetText("t", "a<b&c\n");
  root->SetUnicodeText("u", u"\u00E9>");
  root->SetInteger("i", -5);
  // Floats are written with six decimals: 0.1 becomes "0.100000", which parses back to the same
  // double.
  root->SetFloat("f", 0.1);
  root->SetBool("b", true);
  // The bytes of a Binary item do not reach the file: its data line is empty, and after loading
  // only the keyword and the type remain.
  root->SetBinary("bin", "bytes");
  root->GetOrCreateGroup("g")->SetBool("off", false);
  // Items come in the order they were set. The nested group has keyword and type lines but no data
  // line: these stand at two blanks, its "<group>" at four and its items at six.
  std::string expected = "<group>\r\n" + Item("  ", "t", "Text", "a&lt;b&amp;c&nl;") +
                         Item("  ", "u", "UnicodeText", "\xC3\xA9&gt;") + Item("  ", "i", "Integer", "-5") +
                         Item("  ", "f", "Float", "0.100000") + Item("  ", "b", "Bool", "true") +
                         Item("  ", "bin", "Binary", "") +
                         "  <keyword>g</keyword>\r\n  <type>Group</type>\r\n    <group>\r\n" +
                         Item("      ", "off", "Bool", "false") + "    </group>\r\n</group>\r\n";
  EXPECT_EQ(expected, SavedText(*store));
  // Owner only: the file may hold scrambled secrets.
  struct stat info;
  ASSERT_EQ(0, stat(Native("Prefs").c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 0777);

  auto loaded = Store();
  EXPECT_TRUE(loaded->Load());
  NoxPreferencesGroupRef back = loaded->GetRootGroup();
  EXPECT_EQ("a<b&c\n", back->GetText("t"));
  EXPECT_EQ(u"\u00E9>", back->GetUnicodeText("u"));
  EXPECT_EQ(-5, back->GetInteger("i"));
  EXPECT_DOUBLE_EQ(0.1, back->GetFloat("f"));
  EXPECT_TRUE(back->GetBool("b"));
  EXPECT_EQ(kPrefBinary, back->GetType("bin"));
  EXPECT_EQ("", back->GetBinary("bin"));
  EXPECT_FALSE(back->GetGroup("g")->GetBool("off"));
  EXPECT_EQ(kPrefBool, back->GetGroup("g")->GetType("off"));
}

// The input mixes LF, CR and CR LF line ends, and all three must separate lines alike.
TEST_F(PreferenceFileTest, ReadingTakesWhatTheLinesSay) {
  WriteFile("Prefs",
            "<group>\n"
            "  <keyword>a<b</keyword>\n  <type>Integer</type>\n  <data>1</data>\n"
            "  <keyword>k</keyword>\r  <type>Integer</type>\r  <data>2</data>\r"
            "  <keyword>k</keyword>\r\n  <type>Integer</type>\r\n  <data>3</data>\r\n"
            "  <keyword>t1</keyword>\n  <type>Bool</type>\n  <data>Tomorrow</data>\n"
            "  <keyword>t2</keyword>\n  <type>Bool</type>\n  <data>yes</data>\n"
            "  <keyword>n</keyword>\n  <type>Integer</type>\n  <data>none</data>\n"
            "  <keyword>x</keyword>\n  <type>Colour</type>\n  <data>1 2 3</data>\n"
            "  <keyword>e</keyword>\n  <type>EncryptedUnicodeText</type>\n  <data>00</data>\n"
            "</group>\n");
  auto store = Store();
  ASSERT_TRUE(store->Load());
  NoxPreferencesGroupRef root = store->GetRootGroup();
  // The keyword text ends at the first "<", so the unescaped "a<b" is stored as "a".
  EXPECT_EQ(1, root->GetInteger("a"));
  EXPECT_EQ(2, root->GetInteger("k"));
  // "Tomorrow" reads as true and "yes" as false, so the reader does not demand the whole word
  // "true".
  EXPECT_TRUE(root->GetBool("t1"));
  EXPECT_FALSE(root->GetBool("t2"));
  // A number that cannot be parsed gives 0, and the item still does not stop the ones after it
  // from loading.
  EXPECT_EQ(0, root->GetInteger("n"));
  // An unknown type answers kPrefNone, yet the item stays in the group with its type name and
  // data, so that saving does not lose it.
  EXPECT_EQ(kPrefNone, root->GetType("x"));
  EXPECT_EQ(kPrefEncryptedUnicodeText, root->GetType("e"));

  // Both items of the repeated keyword are written back, and so is the unknown type.
  std::string saved = SavedText(*store);
  EXPECT_NE(std::string::npos, saved.find(Item("  ", "k", "Integer", "2") + Item("  ", "k", "Integer", "3")));
  EXPECT_NE(std::string::npos, saved.find(Item("  ", "x", "Colour", "1 2 3")));
}

TEST_F(PreferenceFileTest, LoadingHappensOnceAndADamagedFileIsReplaced) {
  auto missing = Store();
  // A missing file counts as a successful load of an empty store, and loading alone does not
  // create it.
  EXPECT_TRUE(missing->Load());
  EXPECT_FALSE(Exists("Prefs"));
  missing->GetRootGroup()->SetInteger("kept", 1);
  EXPECT_TRUE(missing->Save());
  EXPECT_TRUE(Exists("Prefs"));
  EXPECT_TRUE(Exists("._Prefs"));  // made with the type code 'TEXT'

  WriteFile("Prefs", "garbage\r\n<group>\r\n</group>\r\n");
  auto damaged = Store();
  // Set before the load, this item must survive the failed one and appear in the saved file.
  damaged->GetRootGroup()->SetInteger("new", 2);
  EXPECT_FALSE(damaged->Load());
  // The failed attempt still marks the store as loaded, so the second Load answers true without
  // reading the bad file again. The save then replaces the garbage with the store's own items.
  EXPECT_TRUE(damaged->IsLoaded());
  EXPECT_TRUE(damaged->Load());
  EXPECT_EQ("<group>\r\n" + Item("  ", "new", "Integer", "2") + "</group>\r\n", SavedText(*damaged));
}

TEST_F(PreferenceFileTest, LongValuesStayWithinTheLineLimit) {
  auto store = Store();
  NoxPreferencesGroupRef root = store->GetRootGroup();
  // Each of these characters takes two bytes in UTF-8, so the value needs 6000 bytes and has to be
  // cut.
  root->SetUnicodeText("long", std::u16string(3000, u'\u00E9'));
  // Each "<" is written as the four bytes "&lt;", so the cut must not fall inside an escape
  // either.
  root->SetText("text", std::string(3000, '<'));
  root->SetInteger("after", 9);
  // A keyword is not shortened, since a cut one would name another item; the whole item is left
  // out instead.
  root->SetText(std::string(3000, 'k'), "lost keyword");
  std::string saved = SavedText(*store);
  size_t start = 0;
  while (start < saved.size()) {
    size_t end = saved.find("\r\n", start);
    ASSERT_NE(std::string::npos, end);
    EXPECT_LE(end - start, 2047u);
    start = end + 2;
  }
  EXPECT_EQ(std::string::npos, saved.find("lost keyword"));

  auto loaded = Store();
  ASSERT_TRUE(loaded->Load());
  NoxPreferencesGroupRef back = loaded->GetRootGroup();
  std::u16string cut = back->GetUnicodeText("long");
  // Comparing with a string of the cut length shows that no damaged character is left at the end.
  EXPECT_EQ(std::u16string(cut.size(), u'\u00E9'), cut);
  // "  <data>" and "</data>" around 2 bytes a character.
  EXPECT_EQ((2047u - 15u) / 2u, cut.size());
  std::string text = back->GetText("text");
  EXPECT_EQ(std::string(text.size(), '<'), text);
  EXPECT_EQ((2047u - 15u) / 4u, text.size());
  EXPECT_EQ(9, back->GetInteger("after"));
}

TEST_F(PreferenceFileTest, ALineThatFillsTheReaderExactlyIsReadWhole) {
  // Two blanks plus the 19 bytes of "<keyword>" and "</keyword>" leave room for 2026 letters, so
  // the line is exactly 2047 bytes long.
  std::string keyword(2047 - 2 - 19, 'k');
  WriteFile("Prefs", "<group>\r\n  <keyword>" + keyword + "</keyword>\r\n  <type>Integer</type>\r\n  <data>4</data>\r\n" +
                         Item("  ", "next", "Integer", "5") + "</group>\r\n");
  auto store = Store();
  ASSERT_TRUE(store->Load());
  EXPECT_EQ(4, store->GetRootGroup()->GetInteger(keyword));
  // The item after the full line proves that no rest of that line, nor its line end, was taken for
  // a line of its own.
  EXPECT_EQ(5, store->GetRootGroup()->GetInteger("next"));
}

TEST_F(PreferenceFileTest, AKilledSaveLeavesTheOldOrTheNewFile) {
  ChildProcessGuard guard;
  std::string texts[2];
  for (int i = 0; i < 2; ++i) {
    auto store = Store();
    for (int n = 0; n < 20000; ++n) store->GetRootGroup()->SetInteger("item" + std::to_string(n), i);
    // The two texts differ in every data line, so a file mixed from both saves would match
    // neither. The second text is what lies on disk when the first child starts.
    texts[i] = SavedText(*store);
  }
  for (int delay : {2000, 15000, 40000}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not leave this block, or it would run the remaining tests as a second
    // process; its endless loop ends only with the kill.
    if (child == 0) {
      NoxPreferencesBasic stores[2];
      for (int i = 0; i < 2; ++i) {
        stores[i].SetFileSpec(SpecOf(Native("Prefs")));
        for (int n = 0; n < 20000; ++n) stores[i].GetRootGroup()->SetInteger("item" + std::to_string(n), i);
      }
      for (int round = 0;; ++round) stores[round % 2].Save();
    }
    // The waits are 20, 150 and 400 milliseconds, to hit the child at different points of its
    // work. A kill before its first save is fine too, as the earlier file is then still there.
    usleep(static_cast<useconds_t>(delay) * 10);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end before reading makes sure that nobody writes the file any more.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    std::string now = ReadFile("Prefs");
    EXPECT_TRUE(now == texts[0] || now == texts[1]) << "a cut file of " << now.size() << " bytes";
  }
}

TEST_F(PreferenceFileTest, TheRegistryLoadsOnFirstUseAndSavesAtTheEnd) {
  const char* old = getenv("QX_ROOT");
  // The value is copied because the setenv below may invalidate the pointer from getenv;
  // afterwards "old" only tells whether the variable was set.
  std::string saved = old != nullptr ? old : "";
  setenv("QX_ROOT", mRoot.c_str(), 1);

  // With nothing registered, each lookup answers null or false and creates no store.
  EXPECT_EQ(nullptr, GetPreferenceStore("UserPreferences"));
  EXPECT_FALSE(GetUserPreferencesRootGroup());
  EXPECT_FALSE(LoadPreferenceStore("UserPreferences"));

  CreateUserPreferencesStore();
  GetUserPreferencesRootGroup()->SetInteger("first", 1);
  // A second store replaces the first unsaved.
  NoxPreferencesBasic* second = new NoxPreferencesBasic();
  SetUserPreferencesStore(second);
  // The lookup returns the very object registered and has loaded it on the way.
  EXPECT_EQ(second, GetPreferenceStore("UserPreferences"));
  EXPECT_TRUE(second->IsLoaded());
  NoxFileSpec file = second->GetFileSpec();
  std::string path = PathOf(file);
  EXPECT_EQ(" Prefs", path.substr(path.size() - 6));
  // Loading found no file and made none, so the file can only come from the save below.
  EXPECT_NE(0, access(path.c_str(), F_OK));
  GetUserPreferencesRootGroup()->SetInteger("second", 2);
  EXPECT_EQ(nullptr, GetPreferenceStore("Other"));

  SaveAndDeletePreferenceStores();
  EXPECT_EQ(nullptr, GetPreferenceStore("UserPreferences"));
  CreateUserPreferencesStore();
  // The new store reads what the second one saved. "first" is 0 because the store that held it was
  // deleted without a save.
  EXPECT_EQ(2, GetUserPreferencesRootGroup()->GetInteger("second"));
  EXPECT_EQ(0, GetUserPreferencesRootGroup()->GetInteger("first"));
  // Leaves the registry empty, as the checks at the start of this test require when it is repeated
  // in one process.
  SetUserPreferencesStore(nullptr);
  EXPECT_EQ(nullptr, GetPreferenceStore("UserPreferences"));

  if (old != nullptr) {
    setenv("QX_ROOT", saved.c_str(), 1);
  } else {
    unsetenv("QX_ROOT");
  }
}
