// Handles and the information of profiles and action lists.
#include "platform/profilelib/tests/CQMTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <vector>

namespace cqmtest {
namespace {

// The information of a handle by the two-call pattern, texts in UTF-8.
struct Info {
  std::string name, description, author, summary;
  CQM_Date date = Sized<CQM_Date>();
  // After ReadInfo returns, read only the plain values of this block: its four text pointers lead
  // to blocks that were local to that function.
  CQM_MutatorInfo block = Sized<CQM_MutatorInfo>();
};

// Calls the library twice over the same blocks: first without buffers to learn the lengths, then
// with strings of the right size. The code returned is that of the second call, or of the first
// when it fails.
CQM_Result ReadInfo(CQM_Handle handle, Info& info) {
  CQM_StringOut texts[4];
  for (CQM_StringOut& t : texts) t = Sized<CQM_StringOut>();
  info.block.encoding = CQM_ENC_UTF8;
  info.block.name = &texts[0];
  info.block.description = &texts[1];
  info.block.author = &texts[2];
  info.block.summary = &texts[3];
  info.block.modified = &info.date;
  auto params = Sized<CQM_MutatorInfoParams>();
  params.handle = handle;
  params.info = &info.block;
  const CQM_Result first = CQM_GetMutatorInfo(&params);
  // On a failure the lengths mean nothing, so the strings of info are left as they were.
  if (first >= 2000) return first;
  std::string* targets[] = {&info.name, &info.description, &info.author, &info.summary};
  for (int i = 0; i < 4; ++i) {
    // One byte more than the reported length makes room for the closing zero. "Print ready A4"
    // reports 14, so the string gets 15 bytes and 15 is passed as the buffer's length.
    targets[i]->assign(static_cast<size_t>(texts[i].length) + 1, '\0');
    texts[i].buffer = &(*targets[i])[0];
    texts[i].length += 1;
  }
  const CQM_Result second = CQM_GetMutatorInfo(&params);
  // The second call reports the length without the closing zero again, 14 in the example, so the
  // resize cuts the zero off and the strings compare equal to literals.
  for (int i = 0; i < 4; ++i) targets[i]->resize(static_cast<size_t>(texts[i].length));
  return second;
}

TEST_F(ProfileLibTest, ShippedProfileAndActionList) {
  CQM_Handle handle = 0;
  ASSERT_EQ(CQM_OK, Open(ShippedProfile("Print ready A4"), handle));
  ASSERT_NE(0u, handle);
  Info info;
  ASSERT_EQ(CQM_OK, ReadInfo(handle, info));
  EXPECT_EQ("Print ready A4", info.name);
  EXPECT_EQ("Quarrix", info.author);
  EXPECT_NE(std::string::npos, info.description.find("A4 pages"));
  // The summary names the rules, separated by commas; its seven names agree with the rule count
  // checked below.
  EXPECT_EQ("structure, max-version, fonts-embedded, color-spaces, page-size, no-javascript, info-keys", info.summary);
  EXPECT_EQ(CQM_KIND_PROFILE, info.block.kind);
  EXPECT_EQ(7, info.block.ruleCount);
  // A profile from the resource folder counts as an example; the files that the tests write
  // themselves are expected to give 0.
  EXPECT_EQ(1, info.block.example);
  EXPECT_EQ(0, info.block.changesDocuments);
  struct stat st {};
  ASSERT_EQ(0, stat(ShippedProfile("Print ready A4").c_str(), &st));
  // The library's date is expected in UTC, so the file's time is broken down with gmtime_r; local
  // time could give another day. tm_year counts from 1900, so 125 stands for 2025.
  struct tm utc {};
  gmtime_r(&st.st_mtime, &utc);
  EXPECT_EQ(utc.tm_year + 1900, info.date.year);
  EXPECT_EQ(utc.tm_mday, info.date.day);
  EXPECT_EQ(utc.tm_sec, info.date.second);
  EXPECT_EQ(CQM_OK, CQM_DeleteMutatorHandle(&handle));
  // A successful delete also sets the caller's handle to 0, so the variable can take the next
  // handle.
  EXPECT_EQ(0u, handle);

  ASSERT_EQ(CQM_OK, Open(ShippedActionList("Clean for print"), handle));
  Info actions;
  ASSERT_EQ(CQM_OK, ReadInfo(handle, actions));
  EXPECT_EQ(CQM_KIND_ACTION_LIST, actions.block.kind);
  EXPECT_EQ(1, actions.block.changesDocuments);
  EXPECT_GT(actions.block.ruleCount, 0);
  EXPECT_EQ(CQM_OK, CQM_DeleteMutatorHandle(&handle));
}

TEST_F(ProfileLibTest, LockedByFolderModeOrFileRights) {
  const std::string shared = File("shared");
  const std::string local = File("local");
  ASSERT_EQ(0, mkdir(shared.c_str(), 0755));
  ASSERT_EQ(0, mkdir(local.c_str(), 0755));
  // There is no name line on purpose: the name must then come from the file name without its
  // extension, such as "a" for a.qxprofile.
  const std::string text = "QXPDF-PROFILE 1\nstructure\n";
  Write(shared + "/a.qxprofile", text);
  Write(local + "/b.qxprofile", text);
  Write(local + "/c.qxprofile", text);
  ASSERT_EQ(0, chmod((local + "/c.qxprofile").c_str(), 0444));
  ASSERT_EQ(CQM_OK, AddFolder(CQM_FOLDER_SHARED, CQM_MODE_READ_ONLY, shared));
  ASSERT_EQ(CQM_OK, AddFolder(CQM_FOLDER_LOCAL, CQM_MODE_READ_WRITE, local));
  // Root may write any file; only the folder's mode locks its files then.
  const int32_t readOnlyFile = geteuid() == 0 ? 0 : 1;
  // File a is locked through the read-only mode of its folder, c through its own 0444 bits inside
  // a read-write folder, and b by neither.
  const struct {
    std::string file;
    std::string name;
    int32_t locked;
  } cases[] = {
      {shared + "/a.qxprofile", "a", 1}, {local + "/b.qxprofile", "b", 0}, {local + "/c.qxprofile", "c", readOnlyFile}};
  for (const auto& c : cases) {
    CQM_Handle handle = 0;
    ASSERT_EQ(CQM_OK, Open(c.file, handle)) << c.file;
    Info info;
    ASSERT_EQ(CQM_OK, ReadInfo(handle, info));
    EXPECT_EQ(c.locked, info.block.locked) << c.file;
    EXPECT_EQ(0, info.block.example) << c.file;
    // Without a name line the name is the file's.
    EXPECT_EQ(c.name, info.name) << c.file;
    CQM_DeleteMutatorHandle(&handle);
  }
}

TEST_F(ProfileLibTest, FilesThatAreNoGoodProfiles) {
  // The header and the first rule are in order here, so one bad line is enough to refuse the whole
  // file.
  Write(File("bad.qxprofile"), "QXPDF-PROFILE 1\nstructure\nfonts severity=error\n");
  Write(File("bad.qxactions"), "QXPDF-ACTIONS 1\nrotate-pages angle=45\n");
  // A version other than 1 in the header has a code of its own and is not reported as an invalid
  // profile.
  Write(File("v2.qxprofile"), "QXPDF-PROFILE 2\nstructure\n");
  Write(File("doc.pdf"), "%PDF-1.4\n");
  // The FIFO and the folder carry the profile extension, yet both are answered as if no file were
  // there: something that exists under the right name is not enough.
  ASSERT_EQ(0, mkfifo(File("fifo.qxprofile").c_str(), 0600));
  ASSERT_EQ(0, mkdir(File("folder.qxprofile").c_str(), 0700));
  const struct {
    std::string file;
    CQM_Result expected;
  } cases[] = {
      {File("bad.qxprofile"), CQM_ERR_PROFILE_INVALID},
      {File("bad.qxactions"), CQM_ERR_ACTIONS_INVALID},
      {File("v2.qxprofile"), CQM_ERR_RULES_VERSION},
      {File("doc.pdf"), CQM_ERR_PROFILE_INVALID},
      {File("missing.qxprofile"), CQM_ERR_FILE_NOT_FOUND},
      {File("fifo.qxprofile"), CQM_ERR_FILE_NOT_FOUND},  // never waits for a writer
      {File("folder.qxprofile"), CQM_ERR_FILE_NOT_FOUND},
      {"relative.qxprofile", CQM_ERR_INVALID_ARGUMENT},
  };
  for (const auto& c : cases) {
    // The odd start value makes the check below meaningful: Open must have replaced 99 with the 0
    // that the failed call left in its block.
    CQM_Handle handle = 99;
    EXPECT_EQ(c.expected, Open(c.file, handle)) << c.file;
    EXPECT_EQ(0u, handle) << c.file;
  }
}

TEST_F(ProfileLibTest, TextsByTheTwoCallPattern) {
  // The umlaut and the dash take several bytes in UTF-8 but one unit each in UTF-16, so a length
  // counted in the wrong encoding would show.
  Write(File("u.qxprofile"), "QXPDF-PROFILE 1\nname: Prüfung – A4\nstructure\n");
  CQM_Handle handle = 0;
  ASSERT_EQ(CQM_OK, Open(File("u.qxprofile"), handle));
  auto name = Sized<CQM_StringOut>();
  auto info = Sized<CQM_MutatorInfo>();
  info.encoding = CQM_ENC_UTF16;
  // The other text pointers stay null: a caller may ask for a single text.
  info.name = &name;
  auto params = Sized<CQM_MutatorInfoParams>();
  params.handle = handle;
  params.info = &info;
  ASSERT_EQ(CQM_OK, CQM_GetMutatorInfo(&params));
  const std::u16string expected = u"Prüfung – A4";
  // Lengths are in bytes, not characters: the name has 12 UTF-16 units, so 24 is expected, without
  // the closing zero.
  EXPECT_EQ(static_cast<int32_t>(2 * expected.size()), name.length);

  std::vector<char16_t> small(4, u'x');
  name.buffer = small.data();
  // Four units of two bytes make 8, too few for the 24 needed. The failing call must replace this
  // 8 with the length needed, so that the caller can try again.
  name.length = 8;
  EXPECT_EQ(CQM_ERR_BUFFER_TOO_SMALL, CQM_GetMutatorInfo(&params));
  EXPECT_EQ(static_cast<int32_t>(2 * expected.size()), name.length);
  EXPECT_EQ(std::vector<char16_t>(4, u'x'), small);  // a text that does not fit is not written

  // Twelve units and the closing zero make 13, passed as 26 bytes. The fill with x matters because
  // the comparison below reads up to the first zero, which the library must have written itself.
  std::vector<char16_t> room(expected.size() + 1, u'x');
  name.buffer = room.data();
  name.length = static_cast<int32_t>(2 * room.size());
  ASSERT_EQ(CQM_OK, CQM_GetMutatorInfo(&params));
  EXPECT_EQ(expected, std::u16string(room.data()));

  info.encoding = CQM_ENC_OTHER;
  EXPECT_EQ(CQM_ERR_ENCODING, CQM_GetMutatorInfo(&params));
  CQM_DeleteMutatorHandle(&handle);
}

TEST_F(ProfileLibTest, HandlesAreLimitedAndNeverReusedStale) {
  // The limit counts open handles: with 2 open the third Open fails, and after one is deleted it
  // succeeds.
  ASSERT_EQ(CQM_OK, CQM_SetLongToSetting(CQM_SETTING_MAX_HANDLES, 2));
  CQM_Handle a = 0, b = 0, c = 0;
  ASSERT_EQ(CQM_OK, Open(ShippedProfile("Web ready"), a));
  ASSERT_EQ(CQM_OK, Open(ShippedProfile("Web ready"), b));
  EXPECT_NE(a, b);
  EXPECT_EQ(CQM_ERR_TOO_MANY_HANDLES, Open(ShippedProfile("Web ready"), c));
  // Deleting sets a to 0, so the old value has to be kept beforehand to test it later.
  const CQM_Handle stale = a;
  ASSERT_EQ(CQM_OK, CQM_DeleteMutatorHandle(&a));
  ASSERT_EQ(CQM_OK, Open(ShippedProfile("Web ready"), c));
  // The freed place gets a new handle value. If the old value came back, a caller still holding it
  // would reach a different profile without noticing.
  EXPECT_NE(stale, c);

  CQM_Handle gone = stale;
  EXPECT_EQ(CQM_ERR_INVALID_HANDLE, CQM_DeleteMutatorHandle(&gone));
  // A failed delete leaves the caller's variable alone; only a successful one sets it to 0.
  EXPECT_EQ(stale, gone);
  Info info;
  EXPECT_EQ(CQM_ERR_INVALID_HANDLE, ReadInfo(stale, info));
  // Zero means that no handle was given and is an invalid argument, while a value that was once a
  // handle is an invalid handle.
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, ReadInfo(0, info));
  EXPECT_EQ(CQM_ERR_INVALID_ARGUMENT, CQM_DeleteMutatorHandle(nullptr));
}

}  // namespace
}  // namespace cqmtest
