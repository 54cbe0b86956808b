/*
 * Tests the preference stores directly, without the levels of GPrefs above them: the one in
 * memory, the one in a file and the one in a file guarded by a lock file. The usual path is to
 * fill a store, flush it, and then compare the raw bytes on disk or open a second store on the
 * same path. A file store loads in its constructor and drops errors there, so tests that read a
 * prepared file must write it before they build the store. Flush depends on the modified flag,
 * which is why many tests check IsModified next to the content.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/prefs/GMemoryPrefsStore.h"
#include "base/prefs/GPrefsFile.h"
#include "base/prefs/GSharedPrefsFile.h"
#include "testing/PrefsTestFolder.h"
#include "base/process/GLockFile.h"
#include "base/process/GLockFileGuard.h"
#include "testing/Utf8Text.h"
#include "testing/LibraryLineEnds.h"

namespace {
GBuffer B(const char* text) { return GBuffer(text); }

std::string Get(const GPrefsStore& store, const char* group, const char* key) {
  return Utf8(store.GetValue(B(group), B(key)));
}

std::string Names(const GTable<GBuffer>& names) {
  std::string all;
  // The length is passed along, so the name is copied by its count of bytes and not up to a
  // terminating zero.
  for (const GBuffer& name : names) all += std::string(name.Data(), name.Length()) + ";";
  return all;
}

// Builds the exact bytes of a Unicode save, mark first. It fits ASCII text only, because each
// character simply gets a zero byte after it.
std::string UnicodeFile(const std::string& ascii) { return "\xFF\xFE" + Utf16LE(ascii); }
}  // namespace

TEST(PrefsStoreTest, OnlyEmptyGroupsSaveTheMarkersAlone) {
  PrefsTestFolder folder;
  GPrefsFile store(folder.PathName("empty.uprefs"), GEncoding::GetUnicode());
  store.SetValue(B("G"), B("k"), GString("v"));
  // Removing the last key leaves the group without content, and a save skips such groups. The
  // store still counts as modified, so the file is written all the same.
  store.RemoveKey(B("G"), B("k"));
  store.Flush();
  EXPECT_EQ(UnicodeFile("#BEGINPREFS\r\n\r\n#ENDPREFS\r\n"), PrefsTestFolder::Read(folder.File("empty.uprefs")));
  EXPECT_FALSE(store.IsModified());
}

TEST(PrefsStoreTest, FileTextAndRoundTrip) {
  PrefsTestFolder folder;
  // Neither folder exists yet; the flush has to create both.
  GPathName path = folder.PathName("sub/dir/a.sprefs");
  {
    GPrefsFile store(path, GEncoding::GetASCII());
    // A line break inside a value would split the entry, so it is written as the two characters \n
    // and comes back as CR LF.
    store.SetValue(B("Window"), B("Title"), GString("a\r\nb"));
    store.Flush();
  }
  EXPECT_EQ("#BEGINPREFS\r\n\r\n\"Window\"\r\n#BEGINDICT\r\n\"Title\" \"a\\nb\"\r\n#ENDDICT\r\n\r\n#ENDPREFS\r\n",
            PrefsTestFolder::Read(folder.File("sub/dir/a.sprefs")));

  // The file has no mark, so it loads although the store is set to Unicode. The encoding given
  // here decides how the next save is written.
  GPrefsFile unicode(path, GEncoding::GetUnicode());
  EXPECT_EQ("a\r\nb", Get(unicode, "Window", "Title"));
  // Quotes in a group name need escaping, and the euro sign does not fit into ASCII; both have to
  // survive the save and the load.
  unicode.SetValue(B("Second \"quoted\""), B("k"), GString::FromUTF8("\xE2\x82\xAC"));
  unicode.Flush();
  GPrefsFile back(path, GEncoding::GetUnicode());
  EXPECT_EQ("a\r\nb", Get(back, "Window", "Title"));
  EXPECT_EQ("\xE2\x82\xAC", Get(back, "Second \"quoted\"", "k"));
  EXPECT_EQ(0, PrefsTestFolder::Read(folder.File("sub/dir/a.sprefs")).rfind("\xFF\xFE", 0));
}

TEST(PrefsStoreTest, FlushOfAnUnchangedStoreWritesNothing) {
  PrefsTestFolder folder;
  GPrefsFile fresh(folder.PathName("never.uprefs"), GEncoding::GetUnicode());
  fresh.Flush();
  EXPECT_FALSE(std::filesystem::exists(folder.File("never.uprefs")));

  // The end marker and the blank lines of a normal save are missing on purpose: a needless rewrite
  // would change the bytes and be noticed.
  PrefsTestFolder::Write(folder.File("kept.uprefs"), "#BEGINPREFS\r\n\"G\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDDICT\r\n");
  GPrefsFile loaded(folder.PathName("kept.uprefs"), GEncoding::GetUnicode());
  EXPECT_EQ("v", Get(loaded, "G", "k"));
  loaded.Flush();
  loaded.Revert();
  loaded.Flush();
  EXPECT_EQ("#BEGINPREFS\r\n\"G\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDDICT\r\n",
            PrefsTestFolder::Read(folder.File("kept.uprefs")));

  // Removing an absent key still counts as a change.
  EXPECT_EQ(-1, loaded.RemoveKey(B("G"), B("absent")));
  EXPECT_TRUE(loaded.IsModified());
  loaded.Flush();
  // The forced save brings the file into the standard form, with mark, blank lines and end marker,
  // while the content stays the same.
  EXPECT_EQ(UnicodeFile("#BEGINPREFS\r\n\r\n\"G\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDDICT\r\n\r\n#ENDPREFS\r\n"),
            PrefsTestFolder::Read(folder.File("kept.uprefs")));
}

TEST(PrefsStoreTest, LoadingRules) {
  const std::string a = "\"A\"\r\n#BEGINDICT\r\n\"k\" \"1\"\r\n#ENDDICT\r\n";
  const std::string b = "\"B\"\r\n#BEGINDICT\r\n\"k\" \"2\"\r\n#ENDDICT\r\n";
  // The blank line between the two entries is what makes this block bad.
  const std::string broken = "\"X\"\r\n#BEGINDICT\r\n\"k\" \"1\"\r\n\r\n\"l\" \"2\"\r\n#ENDDICT\r\n";
  struct Case {
    const char* name;
    std::string text;
    // Expected result as "group=value of k;" for the groups found. In the case of the group read
    // twice it is "A=;": the second block replaces the first instead of merging with it, so A
    // exists but its k is gone.
    const char* groups;
  };
  const Case cases[] = {
      {"complete file", "#BEGINPREFS\r\n\r\n" + a + "\r\n" + b + "\r\n#ENDPREFS\r\n", "A=1;B=2;"},
      {"no end marker", "#BEGINPREFS\r\n" + a + b, "A=1;B=2;"},
      {"bad block drops its group and the rest", "#BEGINPREFS\r\n" + a + broken + b + "#ENDPREFS\r\n", "A=1;"},
      {"block without end drops its group", "#BEGINPREFS\r\n" + a + "\"B\"\r\n#BEGINDICT\r\n\"k\" \"2\"\r\n", "A=1;"},
      {"bad first token", "PREFS\r\n" + a, ""},
      {"blanks before the first token", " \r\n\t#BEGINPREFS\r\n" + a, "A=1;"},
      {"bare word ends the reading", "#BEGINPREFS\r\n" + a + "junk\r\n" + b, "A=1;"},
      {"group read twice keeps the later block",
       "#BEGINPREFS\r\n" + a + "\"A\"\r\n#BEGINDICT\r\n\"j\" \"3\"\r\n#ENDDICT\r\n", "A=;"},
      {"empty file", "", ""},
      {"unicode with mark", UnicodeFile("#BEGINPREFS\r\n" + a), "A=1;"},
  };
  PrefsTestFolder folder;
  for (const Case& c : cases) {
    PrefsTestFolder::Write(folder.File("t.uprefs"), c.text);
    // Must be built after the write, because the constructor does the loading.
    GPrefsFile store(folder.PathName("t.uprefs"), GEncoding::GetUnicode());
    GTable<GBuffer> names;
    store.GetGroupNames(names);
    std::string got;
    for (const char* g : {"A", "B", "X"}) {
      // Contains tells a missing group from one without the key k; the value alone would be empty
      // in both cases.
      if (store.GetGroups().Contains(B(g))) got += std::string(g) + "=" + Get(store, g, "k") + ";";
    }
    EXPECT_EQ(c.groups, got) << c.name;
    // Loading is not a change, even when part of the text was dropped. Otherwise the next flush
    // would overwrite a damaged file with the little that could be read.
    EXPECT_FALSE(store.IsModified()) << c.name;
  }
}

TEST(PrefsStoreTest, FileWithoutMarkIsReadInTheSystemCodePage) {
  PrefsTestFolder folder;
  PrefsTestFolder::Write(folder.File("u.uprefs"),
                         "#BEGINPREFS\r\n\"G\"\r\n#BEGINDICT\r\n\"k\" \"caf\xC3\xA9\"\r\n#ENDDICT\r\n#ENDPREFS\r\n");
  GPrefsFile store(folder.PathName("u.uprefs"), GEncoding::GetUnicode());
  // C3 A9 is the UTF-8 form of one accented letter, so this holds where the system code page is
  // UTF-8. The Unicode encoding of the store plays no part without a mark.
  EXPECT_EQ("caf\xC3\xA9", Get(store, "G", "k"));
}

TEST(PrefsStoreTest, MissingFolderOrBadPath) {
  PrefsTestFolder folder;
  GPrefsFile missing(folder.PathName("nothing/here.uprefs"), GEncoding::GetUnicode());
  // A missing file simply means an empty store, as on a first start.
  EXPECT_EQ(0, missing.GetGroups().Count());
  // A folder in the place of the file exists but cannot be read as one; the store must start empty
  // here too.
  std::filesystem::create_directory(folder.File("dir.uprefs"));
  GPrefsFile isFolder(folder.PathName("dir.uprefs"), GEncoding::GetUnicode());
  EXPECT_EQ(0, isFolder.GetGroups().Count());

  // The constructor drops the error of a relative path; Load raises it.
  GPrefsFile relative(GPathName("relative.uprefs"), GEncoding::GetUnicode());
  try {
    relative.Load();
    FAIL() << "no exception";
  } catch (const GException& e) {
    EXPECT_EQ(40068, e.GetCode());
  }

  // A save that fails reports it and keeps the changes for the next attempt.
  PrefsTestFolder::Write(folder.File("plain"), "x");
  // "plain" is an ordinary file, so no folder of that name can be made for the save.
  GPrefsFile blocked(folder.PathName("plain/p.uprefs"), GEncoding::GetUnicode());
  blocked.SetValue(B("G"), B("k"), GString("v"));
  EXPECT_THROW(blocked.Flush(), GException);
  // Were the flag cleared here, the next flush would do nothing and the value would be lost
  // without notice.
  EXPECT_TRUE(blocked.IsModified());
  EXPECT_EQ("x", PrefsTestFolder::Read(folder.File("plain")));
}

TEST(PrefsStoreTest, SavesReplaceTheFileWhole) {
  PrefsTestFolder folder;
  GPathName path = folder.PathName("r.uprefs");
  GPrefsFile store(path, GEncoding::GetUnicode());
  store.SetValue(B("G"), B("k"), GString("1"));
  store.Flush();
  chmod(folder.File("r.uprefs").c_str(), 0640);
  store.SetValue(B("G"), B("k"), GString("2"));
  store.Flush();

  struct stat st;
  ASSERT_EQ(0, stat(folder.File("r.uprefs").c_str(), &st));
  // The replacement takes over the rights of the file it replaces, here the 0640 set between the
  // two saves.
  EXPECT_EQ(0640u, st.st_mode & 07777);
  // No temporary file is left behind.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    (void)entry;
    ++entries;
  }
  // Two saves leave exactly one entry, the preferences file.
  EXPECT_EQ(1, entries);

  // A link stays a link; its target is replaced.
  symlink(folder.File("r.uprefs").c_str(), folder.File("link.uprefs").c_str());
  GPrefsFile viaLink(folder.PathName("link.uprefs"), GEncoding::GetUnicode());
  EXPECT_EQ("2", Get(viaLink, "G", "k"));
  viaLink.SetValue(B("G"), B("k"), GString("3"));
  // The save has to follow the link first. Replacing the path as given would turn the link into a
  // file of its own and leave the old value in the target.
  viaLink.Flush();
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.uprefs")));
  // Read through the real path, which proves that the change reached the target.
  EXPECT_EQ("3", Get(GPrefsFile(path, GEncoding::GetUnicode()), "G", "k"));
}

TEST(PrefsStoreTest, OwnerOnlyFilesAreCreatedPrivate) {
  PrefsTestFolder folder;
  // The last argument asks for a file that only its owner can read and write.
  GPrefsFile secret(folder.PathName("s.sprefs"), GEncoding::GetUnicode(), true);
  secret.SetValue(B("Email"), B("SmtpPassword"), GString("abc"));
  secret.Flush();
  struct stat st;
  ASSERT_EQ(0, stat(folder.File("s.sprefs").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);

  // A file made before with wider rights is narrowed on the next save.
  chmod(folder.File("s.sprefs").c_str(), 0644);
  secret.SetValue(B("Email"), B("SmtpPassword"), GString("def"));
  secret.Flush();
  ASSERT_EQ(0, stat(folder.File("s.sprefs").c_str(), &st));
  // Here the old rights are not kept, unlike in a store without the owner-only setting: 0644 goes
  // back to 0600.
  EXPECT_EQ(0600u, st.st_mode & 07777);
}

TEST(PrefsStoreTest, GroupsKeysAndRemoval) {
  GMemoryPrefsStore store;
  // Addresses are compared: a missing key gives a reference to the one shared empty value, and the
  // lookup does not create an entry.
  EXPECT_EQ(&GPrefsStore::EmptyValue(), &store.GetValue(B("G"), B("k")));
  EXPECT_FALSE(store.Contains(B("G"), B("k")));
  store.SetValue(B("G"), B("k"), GString("v"));
  store.SetValue(B("G"), B("l"), GString("w"));
  store.SetValue(B("H"), B("k"), GString("x"));
  EXPECT_TRUE(store.Contains(B("G"), B("k")));
  // Names are case-sensitive.
  EXPECT_FALSE(store.Contains(B("g"), B("k")));

  GTable<GBuffer> names;
  names.Append(B("first"));
  store.GetGroupNames(names);
  // The names are appended to the table, not put in place of its content: one entry before plus G
  // and H make three.
  EXPECT_EQ(3, names.Count());
  EXPECT_EQ("first;", Names(names).substr(0, 6));
  GTable<GBuffer> keys;
  store.GetKeys(B("G"), keys);
  store.GetKeys(B("absent"), keys);
  // An absent group adds nothing and does not clear the two keys already collected.
  EXPECT_EQ(2, keys.Count());

  // Removal returns 1 when something was removed and -1 when the group or key was not there.
  EXPECT_EQ(1, store.RemoveKey(B("G"), B("k")));
  EXPECT_EQ(-1, store.RemoveKey(B("absent"), B("k")));
  EXPECT_EQ(1, store.RemoveGroup(B("H")));
  EXPECT_EQ(-1, store.RemoveGroup(B("H")));

  GMemoryPrefsStore other;
  other.SetValue(B("G"), B("l"), GString("new"));
  other.SetValue(B("N"), B("k"), GString("n"));
  // Merging works key by key: l in G is overwritten, and the unknown group N is added.
  store.MergeFrom(other);
  EXPECT_EQ("new", Get(store, "G", "l"));
  EXPECT_EQ("n", Get(store, "N", "k"));
}

TEST(PrefsStoreTest, Transactions) {
  GMemoryPrefsStore store;
  store.SetValue(B("G"), B("k"), GString("before"));
  // Starts from a clean flag, so the checks below show what the transaction itself does to it.
  store.SetModified(false);

  // Rolled back: values and modified flag return; SetValueKeep survives.
  store.BeginTransaction();
  store.SetValue(B("G"), B("k"), GString("during"));
  store.SetValue(B("G"), B("new"), GString("x"));
  store.SetValueKeep(B("K"), B("kept"), GString("yes"));
  store.EndTransaction(false);
  EXPECT_EQ("before", Get(store, "G", "k"));
  EXPECT_FALSE(store.Contains(B("G"), B("new")));
  EXPECT_EQ("yes", Get(store, "K", "kept"));
  // The kept value is still unsaved after the rollback, so the store has to stay modified.
  EXPECT_TRUE(store.IsModified());

  store.SetModified(false);
  store.BeginTransaction();
  store.SetValue(B("G"), B("k"), GString("undone"));
  store.EndTransaction(false);
  EXPECT_EQ("before", Get(store, "G", "k"));
  // With nothing kept, the flag returns to its state at the beginning of the transaction.
  EXPECT_FALSE(store.IsModified());

  // A commit of the inner level commits the whole.
  store.BeginTransaction();
  store.BeginTransaction();
  store.SetValue(B("G"), B("k"), GString("inner"));
  store.EndTransaction(true);
  store.SetValue(B("G"), B("l"), GString("outer"));
  // The inner commit has already decided the outcome, so this false is overruled, and even the
  // value written after the inner end stays.
  store.EndTransaction(false);
  EXPECT_EQ("inner", Get(store, "G", "k"));
  EXPECT_EQ("outer", Get(store, "G", "l"));

  // Only the outermost end rolls back.
  store.BeginTransaction();
  store.BeginTransaction();
  store.SetValue(B("G"), B("k"), GString("gone"));
  // An inner end without a commit only closes its own level; the value remains visible until the
  // outer end restores "inner".
  store.EndTransaction(false);
  EXPECT_EQ("gone", Get(store, "G", "k"));
  store.EndTransaction(false);
  EXPECT_EQ("inner", Get(store, "G", "k"));

  // An end without a transaction changes nothing.
  store.EndTransaction(false);
  EXPECT_EQ("inner", Get(store, "G", "k"));
}

TEST(PrefsStoreTest, MemoryStoreSavesAndRevertsInMemory) {
  GMemoryPrefsStore store;
  store.SetValue(B("G"), B("k"), GString("saved"));
  // For a store in memory a flush takes the present values as the saved state, to which Revert
  // returns.
  store.Flush();
  EXPECT_FALSE(store.IsModified());
  store.SetValue(B("G"), B("k"), GString("unsaved"));
  store.Revert();
  EXPECT_EQ("saved", Get(store, "G", "k"));
  EXPECT_FALSE(store.IsModified());
}

TEST(PrefsStoreTest, SharedFileUsesItsLockFile) {
  PrefsTestFolder folder;
  GSharedPrefsFile shared(folder.PathName("new/Corvane.uprefs"), GEncoding::GetUnicode());
  // The lock file lies beside the data file, with "lock" added to its extension. A name without an
  // extension gets ".lock", as the last check shows.
  EXPECT_EQ(folder.File("new/Corvane.uprefslock"), Utf8(shared.GetLockPath().GetPathString()));
  // Opening a store whose file is missing must not leave a lock file behind; the first save
  // creates it.
  EXPECT_FALSE(std::filesystem::exists(folder.File("new/Corvane.uprefslock")));
  shared.SetValue(B("G"), B("k"), GString("v"));
  shared.Flush();
  // The lock file stays after the save.
  EXPECT_TRUE(std::filesystem::exists(folder.File("new/Corvane.uprefslock")));
  GSharedPrefsFile again(folder.PathName("new/Corvane.uprefs"), GEncoding::GetUnicode());
  EXPECT_EQ("v", Get(again, "G", "k"));
  EXPECT_EQ(folder.File("x.lock"), Utf8(GSharedPrefsFile(folder.PathName("x"), nullptr).GetLockPath().GetPathString()));
}

TEST(PrefsStoreTest, SharedFileLockErrorsAndReaders) {
  PrefsTestFolder folder;
  // A lock file that cannot be opened fails the save and keeps the changes.
  std::filesystem::create_directory(folder.File("d.uprefslock"));
  GSharedPrefsFile blocked(folder.PathName("d.uprefs"), GEncoding::GetUnicode());
  blocked.SetValue(B("G"), B("k"), GString("v"));
  try {
    blocked.Flush();
    FAIL() << "no exception";
  } catch (const GException& e) {
    EXPECT_EQ(40094, e.GetCode());
    // The message names the lock file, not the preferences file, so the report points at what
    // could not be opened.
    EXPECT_EQ(folder.File("d.uprefslock"), Utf8(e.GetMessage()));
  }
  EXPECT_TRUE(blocked.IsModified());
  // The lock is taken before the data file is touched, so a failure there leaves no trace of a
  // save.
  EXPECT_FALSE(std::filesystem::exists(folder.File("d.uprefs")));

  // Readers share the lock: a load goes ahead while another reader holds it.
  PrefsTestFolder::Write(folder.File("s.uprefs"), "#BEGINPREFS\r\n\"G\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDDICT\r\n");
  // The guard lives until the end of the test, so the read lock is still held while the store
  // below loads.
  GLockFileGuard reader(folder.PathName("s.uprefslock"), GLockFile::kReadLock, false);
  ASSERT_TRUE(reader.IsLocked());
  GSharedPrefsFile shared(folder.PathName("s.uprefs"), GEncoding::GetUnicode());
  EXPECT_EQ("v", Get(shared, "G", "k"));
}
