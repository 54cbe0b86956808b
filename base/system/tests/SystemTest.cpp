/*
 * Checks the stopwatch, the system queries and the report sections against what the running
 * machine says of itself. Expected values are mostly read straight from the C library or the
 * kernel inside the test, so the tests hold on different machines. Values that can move between
 * two reads are checked only for being present or above zero. The report texts are taken apart by
 * ValueOf, which finds a line by its label.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GStopwatch.h"
#include "base/system/GSystem.h"
#include "base/system/GSystemInfo.h"
#include "base/system/PPosixSystemInfoImp.h"
#include "testing/TempFolder.h"

namespace {
std::string Utf8(const GString& text) {
  GBuffer bytes = text.ToUTF8();
  // An empty buffer may have no data pointer, and a std::string must not be built from null.
  return std::string(bytes.Data() != nullptr ? bytes.Data() : "", bytes.Length());
}

// For the path calls, which fill a buffer with text in the library's Unicode encoding rather than
// a GString.
std::string Utf8FromUnits(const GBuffer& units) { return Utf8(GString(units, GEncoding::GetUnicode())); }

}  // namespace

TEST(StopwatchTest, StartsAtZeroAndAccumulatesOnlyWhileRunning) {
  GStopwatch watch;
  EXPECT_EQ(0.0, watch.GetSeconds());
  EXPECT_FALSE(watch.IsRunning());
  watch.Stop();  // stopping a stopped stopwatch changes nothing
  EXPECT_EQ(0.0, watch.GetSeconds());

  watch.Start();
  GSystem::Sleep(30);
  // If this call moved the start time, the 30 ms already slept would be lost and the check for
  // 0.03 below would fail.
  watch.Start();  // keeps the first start time
  watch.Stop();
  double first = watch.GetSeconds();
  EXPECT_GE(first, 0.03);
  GSystem::Sleep(20);
  // Exact equality is right here: a stopped watch must return the same stored value however much
  // time passes.
  EXPECT_EQ(first, watch.GetSeconds());

  watch.Start();
  GSystem::Sleep(10);
  // The second run adds to the first, so 10 ms more are expected on top of the earlier reading.
  EXPECT_GE(watch.GetSeconds(), first + 0.01);

  watch.Restart();
  EXPECT_TRUE(watch.IsRunning());
  // Restart drops the accumulated time, so the reading falls below the first run's 0.03 seconds or
  // more.
  EXPECT_LT(watch.GetSeconds(), first);
  watch.Reset();
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(0.0, watch.GetSeconds());
}

TEST(SystemTest, VersionCodesFollowTheWindowsTable) {
  // For platform 2, versions 5.0 and 6.0 have a server code one above the plain one, as in 3003
  // and 3004. Versions without a row of their own, such as 4.0, 6.1 and 10.0, give 3000 with or
  // without the server flag. The other platforms give 0 whatever the version.
  struct Case {
    int platform, major, minor;
    bool server;
    int code;
  } cases[] = {
      {2, 5, 0, false, 3003}, {2, 5, 0, true, 3004}, {2, 5, 1, false, 3005}, {2, 5, 2, true, 3008},
      {2, 6, 0, false, 3009}, {2, 6, 0, true, 3010}, {2, 6, 1, false, 3000}, {2, 6, 1, true, 3000},
      {2, 4, 0, false, 3000}, {2, 10, 0, false, 3000}, {1, 5, 1, false, 0},   {0, 6, 0, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, GSystem::OSVersionCode(c.platform, c.major, c.minor, c.server))
        << c.platform << " " << c.major << "." << c.minor << " server " << c.server;
  }
  EXPECT_EQ(GSystem::kOSOtherNT, GSystem::GetOSVersionCode());
  // A repeated call must give the same answer as the first.
  EXPECT_EQ(GSystem::kOSOtherNT, GSystem::GetOSVersionCode());
  EXPECT_TRUE(GSystem::IsWindows4OrLater());
}

TEST(SystemTest, NamesOfTheMachineAndTheUser) {
  char host[256] = {};
  // A truncated host name may come back without a terminator; the zeroed array and the byte held
  // back supply one.
  ASSERT_EQ(0, gethostname(host, sizeof host - 1));
  GString name;
  EXPECT_TRUE(GSystem::GetComputerName(name));
  EXPECT_EQ(std::string(host), Utf8(name));

  // The expected name is the account of the effective user id, not a name taken from the
  // environment.
  passwd* entry = getpwuid(geteuid());
  ASSERT_NE(nullptr, entry);
  EXPECT_TRUE(GSystem::GetUserName(name));
  EXPECT_EQ(std::string(entry->pw_name), Utf8(name));
  EXPECT_EQ('/', GSystem::GetPathSeparator());
  EXPECT_FALSE(GSystem::IsJapaneseCodePage());
}

TEST(SystemTest, ProgramAndModulePathsAreTheRunningFile) {
  char self[4096] = {};
  // readlink adds no terminator, so the zero-filled array provides it. The check also catches the
  // -1 of a failed read.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  GBuffer units;
  ASSERT_TRUE(GSystem::GetExecutablePath(units));
  EXPECT_EQ(std::string(self), Utf8FromUnits(units));
  // The base library is linked statically, so its module is the program.
  ASSERT_TRUE(GSystem::GetLibraryModulePath(units));
  EXPECT_EQ(std::string(self), Utf8FromUnits(units));
  // An address inside the C library names that library's file.
  ASSERT_TRUE(GSystem::GetModuleFileName(units, reinterpret_cast<const void*>(&getpid)));
  std::string libc = Utf8FromUnits(units);
  // The library's folder and exact file name differ between systems, so the test asks for a part
  // of the name and an absolute path.
  EXPECT_NE(std::string::npos, libc.find("libc")) << libc;
  EXPECT_EQ('/', libc[0]);
}

TEST(SystemTest, OnlyEthernetInterfacesWithAnAddressCount) {
  const unsigned char mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  const unsigned char zero[6] = {};
  // An address counts when the type is 6 and it has six bytes that are not all zero. The last
  // three rows break one part each: all zeros, five bytes, no bytes.
  struct Case {
    int type;
    GBuffer address;
    bool counts;
  } cases[] = {
      {6, GBuffer(mac, 6), true},   {24, GBuffer(mac, 6), false},  // software loopback
      {23, GBuffer(mac, 6), false},                                // PPP, a modem
      {6, GBuffer(zero, 6), false}, {6, GBuffer(mac, 5), false},  {6, GBuffer(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.counts, GSystem::IsEthernetAddress(c.type, c.address)) << c.type;

  GTable<GBuffer> first;
  GTable<GBuffer> second;
  ASSERT_TRUE(GSystem::GetEthernetAddresses(first));
  ASSERT_TRUE(GSystem::GetEthernetAddresses(second));
  // Two reads must agree in content and order. A machine without such an interface gives two empty
  // tables, and the loop below then checks nothing.
  EXPECT_TRUE(first.Equals(second));
  for (const GBuffer& address : first) EXPECT_TRUE(GSystem::IsEthernetAddress(6, address));
}

TEST(SystemInfoTest, InstallingReplacesAndDeletesTheOldObject) {
  // Static because a member of a local class cannot use the function's automatic variables.
  static int deleted = 0;
  struct Counting : PPosixSystemInfoImp {
    ~Counting() override { ++deleted; }
  };
  GSystemInfo::Set(new Counting);
  GSystemInfo* second = new Counting;
  GSystemInfo::Set(second);
  // The first object went when the second was installed; clearing with null below deletes the
  // second.
  EXPECT_EQ(1, deleted);
  EXPECT_EQ(second, GSystemInfo::Get());
  GSystemInfo::Set(nullptr);
  EXPECT_EQ(2, deleted);
  EXPECT_EQ(nullptr, GSystemInfo::Get());
}

// The report's value of a label ("\nLabel:\t" up to the line's end), or "missing".
std::string ValueOf(const std::string& report, const std::string& label) {
  // The newline put in front lets a label on the first line match too. It also makes the position
  // found the label's own index in the report: for "A:\tx\n" and "A:" it is 0, and the value
  // starts at 0 + 2 + 1 = 3.
  const size_t at = ("\n" + report).find("\n" + label + "\t");
  if (at == std::string::npos) return "missing";
  const size_t start = at + label.size() + 1;
  // On a last line without a newline, find returns npos and the length stays huge, so substr takes
  // the rest.
  return report.substr(start, report.find('\n', start) - start);
}

TEST(SystemInfoTest, ReportSectionsSpeakOfThisMachineInItsOwnTerms) {
  PPosixSystemInfoImp info;
  utsname names{};
  ASSERT_EQ(0, uname(&names));
  GString text;
  info.WriteProcessorInfo(text);
  std::string processor = Utf8(text);
  EXPECT_EQ(0u, processor.find("Num Processors:\t"));
  // The count is of the processors online now, not of those configured.
  EXPECT_EQ(std::to_string(sysconf(_SC_NPROCESSORS_ONLN)), ValueOf(processor, "Num Processors:"));
  // The machine as uname names it, not the other system's architecture number.
  EXPECT_EQ(names.machine, ValueOf(processor, "Processor Architecture:")) << processor;
  EXPECT_NE("missing", ValueOf(processor, "Processor Model:")) << processor;
  for (const char* windows : {"(", "Level", "Revision", "Wow64"})
    EXPECT_EQ(std::string::npos, processor.find(windows)) << windows << " in " << processor;
  // All three sections end in a line that holds just a tab.
  EXPECT_EQ("\n\t\n", processor.substr(processor.size() - 3));

  // Emptied so that the checks for position 0 see the next section alone.
  text.Clear();
  info.WriteOSInfo(text);
  std::string os = Utf8(text);
  // This system as it is: the distribution, the kernel uname reports and the machine, never the
  // version numbers of another system.
  EXPECT_EQ(0u, os.find("Distribution:\t")) << os;
  EXPECT_NE(std::string::npos, os.find(std::string("\nKernel:\t") + names.sysname + " " + names.release)) << os;
  EXPECT_EQ(names.machine, ValueOf(os, "Architecture:")) << os;
  EXPECT_EQ(std::string::npos, os.find("Windows")) << os;
  EXPECT_EQ(std::string::npos, os.find("Platform ID")) << os;
  EXPECT_EQ("\n\t\n", os.substr(os.size() - 3));

  text.Clear();
  info.WriteMemoryInfo(text);
  std::string memory = Utf8(text);
  ASSERT_EQ(0u, memory.find("Memory Total physical:\t"));
  // The totals as the kernel counts them; what is available or free moves between two reads.
  struct sysinfo kernel {};
  ASSERT_EQ(0, sysinfo(&kernel));
  // The kernel counts memory in units of mem_unit bytes: 1000 units of 4096 are 4096000 bytes. A
  // unit of 0 is taken as 1. The casts below widen before multiplying, so a 32-bit long cannot
  // overflow.
  const uint64_t unit = kernel.mem_unit != 0 ? kernel.mem_unit : 1;
  EXPECT_EQ(std::to_string(uint64_t(kernel.totalram) * unit), ValueOf(memory, "Memory Total physical:"));
  EXPECT_EQ(std::to_string(uint64_t(kernel.totalswap) * unit), ValueOf(memory, "Memory Total swap:"));
  // strtoull turns "missing" into 0, so an absent line fails here as well.
  EXPECT_GT(std::strtoull(ValueOf(memory, "Memory Available physical:").c_str(), nullptr, 10), 0u);
  // Free swap may rightly be 0 on a machine without swap, so only the line's presence is checked.
  EXPECT_NE("missing", ValueOf(memory, "Memory Free swap:"));
  for (const char* windows : {"pagefile", "virtual"})
    EXPECT_EQ(std::string::npos, memory.find(windows)) << windows << " in " << memory;
  EXPECT_EQ("\n\t\n", memory.substr(memory.size() - 3));
}

// The locale's character set comes from the environment the program was started in, read
// without changing the program's own locale.
TEST(SystemInfoTest, TheLocaleEncodingIsTheCharacterSetOfTheUsersLocale) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the pointer getenv returned. After this, saved serves
  // only to tell whether the variable was set.
  const std::string before = saved != nullptr ? saved : "";
  // An unknown locale is expected to read like "C", whose character set the C library names
  // "ANSI_X3.4-1968".
  const struct {
    const char* locale;
    const char* characterSet;
  } cases[] = {{"C.UTF-8", "UTF-8"}, {"C", "ANSI_X3.4-1968"}, {"no_SUCH.locale", "ANSI_X3.4-1968"}};
  PPosixSystemInfoImp info;
  for (const auto& c : cases) {
    // LC_ALL takes precedence over LC_CTYPE and LANG, so the outcome does not depend on the
    // tester's other settings.
    setenv("LC_ALL", c.locale, 1);
    GString text;
    info.WriteOSInfo(text);
    EXPECT_EQ(c.characterSet, ValueOf(Utf8(text), "Locale Encoding:")) << c.locale;
  }
  // An unset variable is not the same as an empty one, so each state is put back in its own way.
  if (saved != nullptr) {
    setenv("LC_ALL", before.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST(SystemInfoTest, FindLibraryLooksInTheFolderThenTheSystem) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // search. Its content is plain text, so it can be found by name but not by loading it.
  std::ofstream(folder.Path() + "/libqxsample.so") << "not really a library";
  PPosixSystemInfoImp info;
  // The name is given without ".so"; the search supplies the ending.
  GPathName found = info.FindLibrary(GPathName(folder.Path().c_str()), GString("libqxsample"));
  EXPECT_EQ(folder.Path() + "/libqxsample.so", Utf8(found.GetNativePath()));
  // A name found neither in the folder nor in the system gives an empty path, not a guess.
  EXPECT_TRUE(info.FindLibrary(GPathName(folder.Path().c_str()), GString("libqxmissing")).IsEmpty());
  EXPECT_TRUE(info.GetFileVersionText(found).IsEmpty());
}
