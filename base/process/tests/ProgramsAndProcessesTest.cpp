/*
 * Tests starting programs, opening documents and looking up processes against the real system. The
 * launch tests start this binary again in the "argv" role, and the child reports its pid and
 * arguments through a file. The opener tests set PATH to folders of their own, so that a recording
 * script, or nothing at all, is found as the desktop's opener. The process tests compare the
 * services with processes whose state the test controls itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/error/PWin32SystemException.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/process/PPosixProcessServicesImp.h"
#include "base/process/tests/ProcessTestChild.h"
#include "base/process/tests/ProcessTestSupport.h"
#include "base/string/GString.h"
#include "base/system/GSystem.h"

namespace {
// Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole text is returned.
std::string LeafOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Returns 0 when the call raises nothing, so an expected code also proves that something was
// raised.
int CodeOf(void (*call)(const GPathName&), const GPathName& path) {
  try {
    call(path);
  } catch (const GException& e) {
    return e.GetCode();
  }
  return 0;
}

class ProgramsAndProcessesTest : public ::testing::Test {
 protected:
  TempFolder mFolder;
  PPosixProcessServicesImp mServices;
};
}  // namespace

TEST_F(ProgramsAndProcessesTest, ApplicationPathIsTheRunningProgram) {
  GPathName path;
  GGetApplicationPath(path);
  EXPECT_EQ(SelfPath(), Utf8(path.GetNativePath()));
  EXPECT_TRUE(path == mServices.GetApplicationPath());
  GPathName module;
  GGetModulePath(module);
  EXPECT_TRUE(path == module);
  EXPECT_TRUE(GIsApplication(path));
}

TEST_F(ProgramsAndProcessesTest, OnlyExecutableRegularFilesAreApplications) {
  WriteFile(mFolder.File("notes.txt"), "plain text\n", 0644);
  WriteFile(mFolder.File("tool.sh"), "#!/bin/sh\nexit 0\n", 0755);
  EXPECT_FALSE(GIsApplication(GPathName(mFolder.File("notes.txt").c_str())));
  EXPECT_TRUE(GIsApplication(GPathName(mFolder.File("tool.sh").c_str())));
  // A folder that can be searched passes an execute check; only the test for a regular file turns
  // it down.
  EXPECT_FALSE(GIsApplication(GPathName(mFolder.Path().c_str())));
  EXPECT_FALSE(GIsApplication(GPathName(mFolder.File("missing").c_str())));

  GPathName text(mFolder.File("notes.txt").c_str());
  try {
    // The file exists but lacks execute permission, so the launch must raise, with the path as the
    // context of the error.
    GLaunchProcess(text, true, GString("-s"));
    FAIL() << "a text file started";
  } catch (const GException& e) {
    EXPECT_EQ(40053, e.GetCode());
    EXPECT_EQ(mFolder.File("notes.txt"), Utf8(e.GetContext()));
  }
}

TEST_F(ProgramsAndProcessesTest, ArgumentsReachTheChildAsSeparateItems) {
  std::string out = mFolder.File("argv.txt");
  std::string self = SelfPath();
  {
    // The variable is set only around the launch, because any process of this binary that inherits
    // it acts as a child.
    ScopedEnvironment role(kChildRoleVariable, "argv|" + out);
    GLaunchProcess(GPathName(self.c_str()), true, GString("-s -i p1"));
  }
  std::string result = ReadWhenPresent(out, 0);
  size_t firstLine = result.find('\n');
  ASSERT_NE(std::string::npos, firstLine) << result;
  // The child's pid stands on the first line. In "1234\n-s\n-i\np1\n" the first newline is at 4,
  // so the arguments begin at 5.
  EXPECT_EQ("-s\n-i\np1\n", result.substr(firstLine + 1));

  // The child was waited for: it has ended and is gone.
  int childPid = std::atoi(result.c_str());
  ASSERT_GT(childPid, 0);
  EXPECT_NE(getpid(), childPid);
  EXPECT_FALSE(mServices.IsProcessRunning(childPid));

  // A document path with blanks and quotes arrives as one argument.
  std::string document = mFolder.File("a \"quoted\" name.pdf");
  WriteFile(document, "%PDF-1.4\n", 0644);
  // A second file name keeps the first child's answer from being read again.
  std::string out2 = mFolder.File("argv2.txt");
  {
    ScopedEnvironment role(kChildRoleVariable, "argv|" + out2);
    GOpenWith(GPathName(document.c_str()), GPathName(self.c_str()));
  }
  // Here the launch is not known to have waited for the child, so its answer is polled for up to
  // ten seconds.
  std::string opened = ReadWhenPresent(out2, 10000);
  // If no answer came, npos + 1 wraps to 0 and substr returns the empty text, so the check fails
  // without an exception.
  EXPECT_EQ(document + "\n", opened.substr(opened.find('\n') + 1));
}

TEST_F(ProgramsAndProcessesTest, RunningProcessesAreLiveProcessesNotThreadsOrZombies) {
  EXPECT_TRUE(mServices.IsProcessRunning(getpid()));
  EXPECT_EQ(static_cast<int>(getpid()), mServices.GetCurrentProcessID());
  // For kill, 0 and -1 address whole groups of processes, so a check that merely passed them on
  // would report them as running.
  EXPECT_FALSE(mServices.IsProcessRunning(0));
  EXPECT_FALSE(mServices.IsProcessRunning(-1));

  // A thread's id is listed under /proc too, but names no process.
  std::promise<int> threadId;
  std::promise<void> done;
  // The worker publishes its id and then blocks, so the thread surely exists while its id is
  // checked. done must be set before join, or join would not return.
  std::thread worker([&] {
    threadId.set_value(static_cast<int>(syscall(SYS_gettid)));
    done.get_future().wait();
  });
  int tid = threadId.get_future().get();
  EXPECT_FALSE(mServices.IsProcessRunning(tid));
  done.set_value();
  worker.join();

  pid_t sleeper = fork();
  if (sleeper == 0) {
    // The forked child only sleeps until it is killed. _exit keeps it from running on into the
    // rest of the test or flushing buffers copied from the parent.
    pause();
    _exit(0);
  }
  ASSERT_GT(sleeper, 0);
  EXPECT_TRUE(mServices.IsProcessRunning(sleeper));
  EXPECT_FALSE(mServices.IsProcessStopped(sleeper));
  // A stopped process still runs, but answers nothing until it is continued.
  int stop = 0;
  kill(sleeper, SIGSTOP);
  // Signals take effect asynchronously. WUNTRACED makes waitpid return once the child has really
  // stopped, and WCONTINUED below does the same for its continuing, so the checks do not race with
  // the signal.
  ASSERT_EQ(sleeper, waitpid(sleeper, &stop, WUNTRACED));
  EXPECT_TRUE(mServices.IsProcessStopped(sleeper));
  EXPECT_TRUE(mServices.IsProcessRunning(sleeper));
  kill(sleeper, SIGCONT);
  ASSERT_EQ(sleeper, waitpid(sleeper, &stop, WCONTINUED));
  EXPECT_FALSE(mServices.IsProcessStopped(sleeper));
  EXPECT_FALSE(mServices.IsProcessStopped(getpid()));
  EXPECT_FALSE(mServices.IsProcessStopped(0));
  kill(sleeper, SIGKILL);
  // Ended but not yet waited for: a zombie counts as ended.
  for (int i = 0; i < 500 && mServices.IsProcessRunning(sleeper); ++i) GSystem::Sleep(10);
  EXPECT_FALSE(mServices.IsProcessRunning(sleeper));
  int status;
  // Reaping still succeeds, which shows that the child was a zombie during the check above and had
  // not simply gone.
  EXPECT_EQ(sleeper, waitpid(sleeper, &status, 0));
  EXPECT_FALSE(mServices.IsProcessRunning(sleeper));
}

TEST_F(ProgramsAndProcessesTest, ProcessesAreFoundByTheExactNameOfTheirExecutable) {
  std::string leaf = LeafOf(SelfPath());
  for (bool currentUser : {true, false}) {
    GTable<int> ids;
    ids.Append(-5);  // emptied first
    mServices.FindProcessIDs(GString::FromUTF8(leaf.c_str()), ids, currentUser);
    EXPECT_TRUE(ids.Contains(static_cast<int>(getpid())));
    EXPECT_FALSE(ids.Contains(-5));

    std::string otherCase = leaf;
    // The cast to unsigned char is required, as toupper is undefined for negative values, which
    // bytes beyond ASCII can have.
    for (char& c : otherCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    mServices.FindProcessIDs(GString::FromUTF8(otherCase.c_str()), ids, currentUser);
    // The table still held the ids of the previous call, so being empty shows both that case
    // matters and that a search without a match clears it.
    EXPECT_TRUE(ids.IsEmpty());

    GTable<GString> names;
    mServices.ListProcessNames(names, currentUser);
    EXPECT_TRUE(names.Contains(GString::FromUTF8(leaf.c_str())));
  }
}

TEST_F(ProgramsAndProcessesTest, MemoryFiguresStopAtThirtyTwoBits) {
  EXPECT_EQ(0u, GProcessServices::SaturateTo32Bits(0));
  EXPECT_EQ(0xFFFFFFFEu, GProcessServices::SaturateTo32Bits(0xFFFFFFFEull));
  // 0x100000000 is one more than 32 bits hold, and a plain cast would turn it into 0. The same
  // goes for 64 GiB (2 to the 36th), whose low 32 bits are all zero.
  EXPECT_EQ(0xFFFFFFFFu, GProcessServices::SaturateTo32Bits(0x100000000ull));
  EXPECT_EQ(0xFFFFFFFFu, GProcessServices::SaturateTo32Bits(64ull << 30));
  GSystem::MemoryStatus status;
  ASSERT_TRUE(GSystem::GetMemoryStatus(status));
  EXPECT_EQ(GProcessServices::SaturateTo32Bits(status.totalPhysical), mServices.GetTotalPhysicalMemory());
  // The total stays the same between two calls and can be compared exactly; available memory
  // changes all the time, so only being nonzero is checked.
  EXPECT_GT(mServices.GetAvailablePhysicalMemory(), 0u);
  EXPECT_EQ(mServices.GetAvailablePhysicalMemory() != 0, mServices.GetFreePhysicalMemory() != 0);
}

TEST_F(ProgramsAndProcessesTest, InstallingProcessServicesDeletesTheOldObject) {
  // Static because a local class cannot use the automatic variables of the function around it.
  static int deleted = 0;
  struct Counting : PPosixProcessServicesImp {
    ~Counting() override { ++deleted; }
  };
  // GSetProcessServices takes ownership: the second call deletes the first object, and the call
  // with nullptr deletes the second, so no test object stays installed.
  GSetProcessServices(new Counting);
  GSetProcessServices(new Counting);
  EXPECT_EQ(1, deleted);
  ASSERT_NE(nullptr, GGetProcessServices());
  EXPECT_TRUE(GGetProcessServices()->IsProcessRunning(getpid()));
  GSetProcessServices(nullptr);
  EXPECT_EQ(2, deleted);
}

// The desktop's opener is whatever "xdg-open" comes first in $PATH; a recording stand-in shows
// what it is given.
TEST_F(ProgramsAndProcessesTest, DocumentsAndFoldersGoToTheDesktopOpener) {
  std::string record = mFolder.File("opened.txt");
  std::string bin = mFolder.File("bin");
  mkdir(bin.c_str(), 0755);
  // The script writes one argument per line and renames the finished file into place, so the
  // polling test does not read half a record.
  WriteFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".part'; mv '" + record + ".part' '" + record + "'\n", 0755);
  std::string document = mFolder.File("report 1.pdf");
  WriteFile(document, "%PDF-1.4\n", 0644);

  // The test's folder comes first so that its xdg-open wins; the script still needs the system
  // folders to find mv.
  ScopedEnvironment path("PATH", bin + ":/usr/bin:/bin");
  GPathName opener;
  GFindExecutable(GPathName(document.c_str()), opener);
  EXPECT_EQ(bin + "/xdg-open", Utf8(opener.GetNativePath()));

  GOpenDocument(GPathName(document.c_str()));
  // The blank in the name would show up as a second line if the path were split on its way to the
  // opener.
  EXPECT_EQ(document + "\n", ReadWhenPresent(record, 10000));
  // Without removing the record, the next read would return the old one at once.
  std::remove(record.c_str());
  GRevealInExplorer(GPathName(document.c_str()));
  // Revealing a file passes its folder to the opener, while a folder, as below, is passed itself.
  EXPECT_EQ(mFolder.Path() + "\n", ReadWhenPresent(record, 10000));
  std::remove(record.c_str());
  GRevealInExplorer(GPathName(bin.c_str()));
  EXPECT_EQ(bin + "\n", ReadWhenPresent(record, 10000));

  GPathName missing(mFolder.File("missing.pdf").c_str());
  // The two calls report a missing file with different codes.
  EXPECT_EQ(40010, CodeOf(&GRevealInExplorer, missing));
  EXPECT_EQ(40072, CodeOf(&GOpenDocument, missing));
}

TEST_F(ProgramsAndProcessesTest, WithoutAnOpenerDocumentsCannotBeOpened) {
  std::string document = mFolder.File("report.pdf");
  WriteFile(document, "%PDF-1.4\n", 0644);
  // The only folder in PATH holds no xdg-open, so the lookup fails even on a machine that has one
  // installed. The document exists, so the code stems from the missing opener.
  ScopedEnvironment path("PATH", mFolder.Path());
  EXPECT_EQ(40072, CodeOf(&GOpenDocument, GPathName(document.c_str())));
  EXPECT_EQ(40072, CodeOf(&GRevealInExplorer, GPathName(document.c_str())));
}
