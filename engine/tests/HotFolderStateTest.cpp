// One hot folder's files: the stability of a file's size, the pending files as the folder input
// monitor reports them, the pending count the monitors hear of, and the job flow of a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/hotfolder/FileUpdateData.h"
#include "common/job/GQXCJobInfo.h"
#include "engine/GQXEApplication.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXEMethodRequests.h"
#include "engine/tests/EngineTestSupport.h"
#include "soap/frame/GQXCActivationQueue.h"
#include "soap/frame/GQXCMethodRequest.h"
#include "server/GQXCDumpStream.h"
#include "testing/QXCTestSupport.h"
#include "testing/TempFolder.h"
#include "testing/ThrowawayUser.h"

namespace {

class HotFolderStateTest : public qxetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    application.reset(new GQXEApplication(false));
    GetPreferences()->SetProcessingDelay(10);
    MakeFolder("hf");
    folder.reset(new GQXEHotFolderData(Path("hf/202401010000_0000000001.cvnhf"), false));
    folder->SetInputFolderPath(Path("in/x"));
    QueuedPendingCounts();
  }
  void TearDown() override {
    folder.reset();
    application.reset();
    EngineTest::TearDown();
  }

  void Report(const std::vector<GPathName>& added, const std::vector<GPathName>& deleted) {
    FileUpdateData update;
    for (const GPathName& path : added) update.mNewFiles.Append(path);
    for (const GPathName& path : deleted) update.mDeletedFiles.Append(path);
    folder->SetPendingFiles(update);
  }

  // How many requests of the kind were queued since the last call; the queue is emptied.
  template <class Request>
  int QueuedRequests() {
    int count = 0;
    GQXCMethodRequest* request = nullptr;
    while (GetActivationQueue()->Dequeue(request)) {
      if (dynamic_cast<Request*>(request) != nullptr) ++count;
      delete request;
    }
    return count;
  }
  // Pending-count notifications; updates of the hot folder for the monitors.
  int QueuedPendingCounts() { return QueuedRequests<GQXEMethodRequest_E_UI_UpdatePendingFiles>(); }
  int QueuedMonitorUpdates() { return QueuedRequests<GQXEMethodRequest_UI_E_UpdateHotFolder>(); }

  // The hot folder enabled and then stopped for a full disk, as the job manager stops it.
  void StopForAFullDisk() {
    GQXCDataString full(40700061);
    full.AddString(GString("HF"));
    full.AddPathName(Path("hf"));
    folder->SetActive(true);
    folder->SetStopReason(full);
    folder->Deactivate();
  }

  std::unique_ptr<GQXEApplication> application;
  std::unique_ptr<GQXEHotFolderData> folder;
};

struct StabilityCase {
  const char* name;
  size_t size;
  // Seconds after the first sighting at which the file is examined, and whether it is ready then.
  std::vector<std::pair<long long, bool>> examinations;
};

TEST_F(HotFolderStateTest, AFileIsReadyOnlyOnceMoreThanItsWaitingTimeHasPassed) {
  const StabilityCase cases[] = {
      {"non-empty, delay 10", 100, {{9, false}, {10, false}, {12, true}}},
      {"non-empty, first look after 12", 100, {{12, true}}},
      {"empty file waits TimeFileSizeZero", 0, {{3599, false}, {3600, false}, {3601, true}}},
  };
  for (const StabilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GPathName file = InputFile("x", std::string(c.name) + ".pdf", c.size);
    long long now = 0;
    folder->RecordFileSize(file);
    for (const auto& look : c.examinations) {
      clock.Advance(look.first - now);
      now = look.first;
      EXPECT_EQ(!folder->IsFileChanging(file), look.second) << "at +" << look.first;
    }
  }
}

TEST_F(HotFolderStateTest, AGrowingFileStartsItsWaitAgainAndTheSettingIsReadAtEveryUse) {
  const GPathName file = InputFile("x", "grow.pdf", 10);
  folder->RecordFileSize(file);
  clock.Advance(8);
  InputFile("x", "grow.pdf", 20);
  EXPECT_TRUE(folder->IsFileChanging(file));  // the new size restarts the wait here
  clock.Advance(9);
  EXPECT_TRUE(folder->IsFileChanging(file));
  GetPreferences()->SetProcessingDelay(5);
  EXPECT_FALSE(folder->IsFileChanging(file));
}

// The wait is measured to the millisecond from the look that saw the file change; a change of
// size or of modification time alone restarts it. The file is examined every 100 ms, as waiting
// job requests would.
TEST_F(HotFolderStateTest, AChangeShortlyBeforeTheWaitEndsRestartsTheFullWait) {
  struct Row {
    const char* name;
    size_t newSize;  // the same size: only the modification time tells the change
  };
  const Row rows[] = {{"grows", 20}, {"rewritten in place", 10}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string leaf = std::string(row.name) + ".pdf";
    const GPathName file = InputFile("x", leaf, 10);
    // Sighted late in a second: a wait counted in whole seconds would end up to a second early.
    clock.AdvanceMilliseconds(900);
    folder->RecordFileSize(file);
    double changed = -1;
    double ready = -1;
    const double start = clock.Seconds();
    while (ready < 0 && clock.Seconds() < start + 30) {
      clock.AdvanceMilliseconds(100);
      if (changed < 0 && clock.Seconds() >= start + 9.5) {
        InputFile("x", leaf, row.newSize);
        // Past any coarse timestamp granularity of the file system.
        std::filesystem::last_write_time(Native("in/x/" + leaf),
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
        changed = clock.Seconds();
      }
      if (!folder->IsFileChanging(file)) ready = clock.Seconds();
    }
    // Never before a full wait after the change; at the latest one look and one step after it.
    EXPECT_GT(ready, changed + 10);
    EXPECT_LE(ready, changed + 10 + GQXEHotFolderData::kLookInterval + 0.2);
  }
}

TEST_F(HotFolderStateTest, NewDeletedAndNewAgainGivesOnePendingEntry) {
  const GPathName file = InputFile("x", "a.pdf");
  Report({file}, {});
  Report({}, {file});
  Report({file}, {});
  EXPECT_EQ(folder->GetPendingFilesToProcess().Count(), 1);
  EXPECT_FALSE(folder->IsFileToIgnore(file));
  EXPECT_EQ(folder->GetNrOfPendingFiles(), 1);
  // Its stability timing restarted at the second report.
  ASSERT_NE(folder->FindFileSizeRecord(file), nullptr);
  EXPECT_EQ(folder->FindFileSizeRecord(file)->mChangedAt, clock.Seconds());
}

TEST_F(HotFolderStateTest, TheMonitorsHearOfThePendingCountOnlyWhenItChanges) {
  const GPathName a = InputFile("x", "a.pdf");
  const GPathName b = InputFile("x", "b.pdf");
  Report({a}, {});
  EXPECT_EQ(QueuedPendingCounts(), 1);
  // A file that came and went in one report leaves the count as it was.
  Report({b}, {b});
  EXPECT_EQ(QueuedPendingCounts(), 0);
  EXPECT_EQ(folder->GetNrOfPendingFiles(), 1);
  Report({}, {});
  EXPECT_EQ(QueuedPendingCounts(), 0);
  Report({}, {a});
  EXPECT_EQ(QueuedPendingCounts(), 1);
  EXPECT_EQ(folder->GetNrOfPendingFiles(), 0);
}

TEST_F(HotFolderStateTest, TheNextFileIsStableFreeAndNotDeleted) {
  const GPathName deleted = InputFile("x", "deleted.pdf");
  const GPathName ready = InputFile("x", "ready.pdf");
  Report({deleted, ready}, {deleted});
  clock.Advance(20);
  GPathName next;
  folder->GetNextProcessingFile(next);
  EXPECT_EQ(next, ready);
  // The deleted file is dropped with its ignore entry and size record.
  EXPECT_EQ(folder->GetPendingFilesToProcess().Count(), 0);
  EXPECT_FALSE(folder->IsFileToIgnore(deleted));
  EXPECT_EQ(folder->FindFileSizeRecord(deleted), nullptr);
  EXPECT_TRUE(folder->IsFileInProcess(ready));

  // A finished job whose file is still there is pending again, at the end. A missing file, a
  // relative path and any path not below the input folder are never taken in.
  folder->RemoveFromFilesInProcess(ready);
  EXPECT_FALSE(folder->IsFileInProcess(ready));
  const GPathName missing = Path("in/x/missing.pdf");
  Report({GPathName("relative.pdf"), missing, Path("elsewhere/stolen.pdf")}, {});
  folder->GetNextProcessingFile(next);
  EXPECT_TRUE(next.IsEmpty());  // the finished file starts its wait again
  clock.Advance(20);
  folder->GetNextProcessingFile(next);
  EXPECT_EQ(next, ready);
  folder->GetNextProcessingFile(next);
  EXPECT_TRUE(next.IsEmpty());
  EXPECT_EQ(folder->GetPendingFilesToProcess().Count(), 0);
}

// A report can come long after the look that made it, or name files that never were: what is
// not there is not waited for, and its deletion reported later must not cancel its real arrival.
TEST_F(HotFolderStateTest, AMissingFileIsNotWaitedForAndComesInWhenItArrives) {
  InputFile("x", "plain.pdf");
  const GPathName missing = Path("in/x/missing.pdf");
  const GPathName belowAFile = Path("in/x/plain.pdf/inner.pdf");
  Report({missing, belowAFile}, {});
  EXPECT_EQ(folder->GetPendingFilesToProcess().Count(), 0);
  EXPECT_EQ(folder->FindFileSizeRecord(missing), nullptr);
  EXPECT_EQ(folder->GetNrOfPendingFiles(), 0);
  EXPECT_EQ(QueuedPendingCounts(), 0);

  Report({}, {missing});
  EXPECT_FALSE(folder->IsFileToIgnore(missing));
  const GPathName arrived = InputFile("x", "missing.pdf");
  Report({arrived}, {});
  ASSERT_EQ(folder->GetPendingFilesToProcess().Count(), 1);
  EXPECT_EQ(folder->GetNrOfPendingFiles(), 1);
  clock.Advance(20);
  GPathName next;
  folder->GetNextProcessingFile(next);
  EXPECT_EQ(next, arrived);
}

// The engine's side of the test below, run as a user of its own: another user's file of mode
// 0600 in its input folder is named once in the central log and passed over where it lies; the
// file replaced by another is named again.
TEST_F(HotFolderStateTest, UnreadableFileChild) {
  const char* shared = std::getenv("QX_TEST_SHARED");
  if (shared == nullptr) GTEST_SKIP() << "runs only as the engine's side of AnotherUsersUnreadableFileIsNamedOnce";
  qxctest::ScopedTransport log;
  const std::string in = std::string(shared) + "/in/";
  // Reported files are taken only from below the hot folder's input folder.
  folder->SetInputFolderPath(GPathName(GString::FromUTF8((std::string(shared) + "/in").c_str())));
  std::ofstream(in + "own.pdf") << "%PDF-1.4 own";
  const GPathName secret(GString::FromUTF8((in + "secret.pdf").c_str()));
  const GPathName own(GString::FromUTF8((in + "own.pdf").c_str()));
  Report({secret, own}, {});
  clock.Advance(20);
  auto named = [&] {
    std::vector<std::string> lines;
    for (const GQXCDataString& m : log->Messages())
      if (m.GetStringID() == 40700062) lines.push_back(qxctest::Text(m));
    return lines;
  };
  GPathName next;
  folder->GetNextProcessingFile(next);
  EXPECT_EQ(next, own);
  for (int pass = 0; pass < 3; ++pass) {
    folder->GetNextProcessingFile(next);
    EXPECT_TRUE(next.IsEmpty());
  }
  ASSERT_EQ(named().size(), 1u);
  EXPECT_NE(named()[0].find(in + "secret.pdf is not taken from the input folder"), std::string::npos) << named()[0];
  EXPECT_NE(named()[0].find("may not read it: it belongs to root with mode 0600"), std::string::npos) << named()[0];
  // The monitors see the same words among the hot folder's errors while the file lies there, and
  // hear when that changes; the definition itself keeps no trace of it.
  auto shown = [&] {
    GQXCDataExtended view;
    folder->GetMonitorView(view);
    std::vector<std::string> texts;
    const GTable<GQXCDataString>& errors = view.GetErrorStringIDs();
    for (int i = folder->GetErrorStringIDs().Count(); i < errors.Count(); ++i) texts.push_back(qxctest::Text(errors[i]));
    return texts;
  };
  EXPECT_EQ(shown(), named());
  EXPECT_EQ(QueuedMonitorUpdates(), 1);
  // Its owner's other file put in its place is another file.
  ASSERT_EQ(0, ::rename((in + "other.pdf").c_str(), (in + "secret.pdf").c_str()));
  folder->GetNextProcessingFile(next);
  EXPECT_TRUE(next.IsEmpty());
  EXPECT_EQ(named().size(), 2u);
  EXPECT_EQ(0, ::access((in + "secret.pdf").c_str(), F_OK));
  EXPECT_EQ(shown(), std::vector<std::string>{named()[1]});
  EXPECT_EQ(QueuedMonitorUpdates(), 0) << "the same words again";
  // Gone from the input folder: the monitors see nothing more of it.
  Report({}, {secret});
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(QueuedMonitorUpdates(), 1);
}

TEST(UnreadableFileTest, AnotherUsersUnreadableFileIsNamedOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be the other user beside the engine's own";
  ThrowawayUser engineUser;
  if (!engineUser.Made()) GTEST_SKIP() << "the engine's user could not be made";
  TempFolder folder("qx-unreadable");
  const std::string shared = folder.Path();
  std::filesystem::create_directories(shared + "/in");
  std::filesystem::create_directories(shared + "/tmp");
  for (const char* owned : {"", "/in", "/tmp"}) {
    ASSERT_EQ(0, chown((shared + owned).c_str(), engineUser.User(), engineUser.Group()));
    ASSERT_EQ(0, chmod((shared + owned).c_str(), 0755));
  }
  for (const char* leaf : {"/in/secret.pdf", "/in/other.pdf"}) {
    std::ofstream(shared + leaf) << "%PDF-1.4 secret";
    ASSERT_EQ(0, chmod((shared + leaf).c_str(), 0600));
  }
  EXPECT_TRUE(engineUser.RunTestAsUser("HotFolderStateTest.UnreadableFileChild",
                                       {"QX_TEST_SHARED=" + shared, "TMPDIR=" + shared + "/tmp"}));
}

TEST_F(HotFolderStateTest, MergedStatesFollowTheWorseOfBothResults) {
  struct Row {
    int32_t definition;
    int32_t validationErrors;
    int32_t validationWarnings;
    int32_t expected;
  };
  const Row rows[] = {
      {GQXCDataExtended::kStateOK, 0, 0, GQXCDataExtended::kStateOK},
      {GQXCDataExtended::kStateOK, 0, 1, GQXCDataExtended::kStateWarning},
      {GQXCDataExtended::kStateWarning, 1, 0, GQXCDataExtended::kStateError},
      {GQXCDataExtended::kStateError, 0, 1, GQXCDataExtended::kStateError},
      {GQXCDataExtended::kStateWarning, 0, 0, GQXCDataExtended::kStateWarning},
  };
  // The definition check has run once, so the rows' definition results stand.
  folder->GetStatus();
  for (const Row& row : rows) {
    GTable<GQXCDataString> errors;
    GTable<GQXCDataString> warnings;
    for (int i = 0; i < row.validationErrors; ++i) errors.Append(GQXCDataString(1));
    for (int i = 0; i < row.validationWarnings; ++i) warnings.Append(GQXCDataString(2));
    folder->SetNewStatus(row.definition);
    folder->SetValidatedConfiguration(errors, warnings);
    EXPECT_EQ(folder->GQXCDataExtended::GetStatus(), row.expected) << row.definition;
  }
}

TEST_F(HotFolderStateTest, ASetterMarksOnlyARealChangeAndDeactivatingTwiceSendsOnce) {
  folder->SetName(GString("Name"));
  const uint32_t mask = folder->GetChangeMask();
  EXPECT_TRUE(mask & GQXEHotFolderData::kChangeUnsaved);
  folder->WriteDefinitionFile();
  folder->SetName(GString("Name"));
  EXPECT_FALSE(folder->GetChangeMask() & GQXEHotFolderData::kChangeUnsaved);

  folder->SetActive(true);
  QueuedPendingCounts();
  folder->Deactivate();
  EXPECT_FALSE(folder->GetActive());
  EXPECT_EQ(GetActivationQueue()->Count(), 2u);  // the job folder and the monitors' update
  QueuedPendingCounts();
  folder->Deactivate();
  EXPECT_EQ(GetActivationQueue()->Count(), 0u);
}

// Why the hot folder was stopped stays among the errors the monitors see while it stays stopped,
// also through edits that leave it stopped, and goes when it is enabled again.
TEST_F(HotFolderStateTest, TheMonitorsSeeWhyTheHotFolderStoppedUntilItIsEnabledAgain) {
  // The one error the monitors see beyond the definition's own, 0 for none.
  auto shown = [&] {
    GQXCDataExtended view;
    folder->GetMonitorView(view);
    const GTable<GQXCDataString>& errors = view.GetErrorStringIDs();
    const int own = folder->GetErrorStringIDs().Count();
    return errors.Count() == own + 1 ? errors[own].GetStringID() : errors.Count() == own ? 0 : -1;
  };
  StopForAFullDisk();
  EXPECT_EQ(shown(), 40700061);
  QueuedMonitorUpdates();
  // Another reason for a hot folder stopped already reaches the monitors by itself.
  GQXCDataString failed(40700060);
  folder->SetStopReason(failed);
  EXPECT_EQ(QueuedMonitorUpdates(), 1);
  EXPECT_EQ(shown(), 40700060);

  GQXCDataExtended edit(*folder);
  edit.SetPriority(2);
  folder->Edit(edit, false);
  EXPECT_EQ(shown(), 40700060) << "an edit that leaves it stopped";
  edit.SetActive(true);
  folder->Edit(edit, false);
  EXPECT_EQ(shown(), 0);
  folder->Deactivate();
  EXPECT_EQ(shown(), 0) << "stopped by hand, for no reason of the engine's";
}

TEST_F(HotFolderStateTest, WhyTheHotFolderStoppedOutlivesTheEngineUntilItIsEnabledAgain) {
  StopForAFullDisk();
  folder->WriteDefinitionFile();
  const GPathName definition = folder->GetDefinitionFilePath();
  const std::string stopped = "hf/202401010000_0000000001.cvnhf.stopped";
  EXPECT_TRUE(Exists(stopped));
  auto shown = [&] {
    GQXCDataExtended view;
    folder->GetMonitorView(view);
    std::string texts;
    for (const GQXCDataString& m : view.GetErrorStringIDs()) texts += qxctest::Text(m) + "\n";
    return texts;
  };
  folder.reset(new GQXEHotFolderData(definition, true));
  EXPECT_NE(shown().find("The hot folder HF has been stopped: the disk that holds " + Native("hf") + " is full."),
            std::string::npos)
      << shown();

  GQXCDataExtended edit(*folder);
  edit.SetActive(true);
  folder->Edit(edit, true);
  EXPECT_FALSE(Exists(stopped));
  folder.reset(new GQXEHotFolderData(definition, true));
  EXPECT_EQ(shown().find("has been stopped"), std::string::npos) << shown();
}

}  // namespace

namespace {

// The folder input monitor restarts while a file is in process: its pending files are emptied and
// the new monitor reports every file anew. However the job's end, the file's removal and the
// reports interleave, no entry is left for the file once it is gone, and a file dropped again
// under its name is taken.
TEST_F(HotFolderStateTest, AMonitorRestartWhileAJobRunsLeavesNoEntryForItsGoneFile) {
  enum Step { kRestart, kReported, kGone, kJobFinished, kDeletionReported };
  const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
      {"job ends after the restart, deletion reported last", {kRestart, kReported, kGone, kJobFinished, kDeletionReported}},
      {"deletion reported before the job's end", {kRestart, kReported, kGone, kDeletionReported, kJobFinished}},
      {"job ends while the monitor is away", {kRestart, kGone, kJobFinished}},
      {"file gone before the restart", {kGone, kRestart, kJobFinished}},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const std::string leaf = "job" + std::to_string(++round) + ".pdf";
    GPathName file = InputFile("x", leaf);
    Report({file}, {});
    clock.Advance(20);
    GPathName next;
    folder->GetNextProcessingFile(next);
    ASSERT_EQ(next, file);
    for (Step step : c.second) {
      switch (step) {
        case kRestart: folder->ClearPendingFiles(); break;
        case kReported: Report({file}, {}); break;
        case kGone: std::filesystem::remove(Native("in/x/" + leaf)); break;
        case kJobFinished: folder->RemoveFromFilesInProcess(file); break;
        case kDeletionReported: Report({}, {file}); break;
      }
    }
    // The next look for a file drops what was reported gone.
    folder->GetNextProcessingFile(next);
    EXPECT_TRUE(next.IsEmpty());
    Report({}, {});
    EXPECT_EQ(folder->GetPendingFilesToProcess().Count(), 0);
    EXPECT_FALSE(folder->IsFileInProcess(file));
    EXPECT_FALSE(folder->IsFileToIgnore(file));
    EXPECT_EQ(folder->GetNrOfPendingFiles(), 0);

    file = InputFile("x", leaf);
    Report({file}, {});
    clock.Advance(20);
    folder->GetNextProcessingFile(next);
    EXPECT_EQ(next, file);
    folder->RemoveFromFilesInProcess(file);
    folder->ClearPendingFiles();
  }
}

// A job that ended with its file still in the input folder (a folder of another user that this
// account may not change): the same file is never taken again, while a file that replaced it,
// rewrote it or touched it is a new one, taken once it has stood still like any other.
TEST_F(HotFolderStateTest, AFileLeftInTheInputFolderIsTakenAgainOnlyOnceItChanged) {
  enum Change { kNone, kRewritten, kReplaced, kTouched, kReplacedDuringTheJob, kDeletedAndDroppedAgain };
  const std::vector<std::pair<const char*, Change>> cases = {
      {"left as it was", kNone},
      {"rewritten in place", kRewritten},
      {"replaced by another file", kReplaced},
      {"touched", kTouched},
      {"replaced while its job ran", kReplacedDuringTheJob},
      {"reported deleted and dropped again", kDeletedAndDroppedAgain},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const std::string leaf = "kept" + std::to_string(++round) + ".pdf";
    const std::string native = Native("in/x/" + leaf);
    const GPathName file = InputFile("x", leaf);
    auto replace = [&] {
      std::ofstream(native + ".new") << "another file";
      std::filesystem::rename(native + ".new", native);
    };
    Report({file}, {});
    clock.Advance(20);
    GPathName next;
    folder->GetNextProcessingFile(next);
    ASSERT_EQ(next, file);
    if (c.second == kReplacedDuringTheJob) replace();
    folder->KeepUnmovableFile(file);
    EXPECT_FALSE(folder->IsFileInProcess(file));
    EXPECT_EQ(folder->IsUnmovableFile(file), c.second != kReplacedDuringTheJob);
    if (c.second != kReplacedDuringTheJob) {
      EXPECT_EQ(folder->GetNrOfPendingFiles(), 0);
      clock.Advance(20);
      folder->GetNextProcessingFile(next);
      EXPECT_TRUE(next.IsEmpty());
    }
    switch (c.second) {
      case kRewritten: std::ofstream(native, std::ios::app) << "more"; break;
      case kReplaced: replace(); break;
      case kTouched:
        std::filesystem::last_write_time(native, std::filesystem::last_write_time(native) - std::chrono::hours(1));
        break;
      case kDeletedAndDroppedAgain:
        Report({}, {file});
        folder->GetNextProcessingFile(next);
        replace();
        Report({file}, {});
        break;
      default: break;
    }
    folder->GetNextProcessingFile(next);
    EXPECT_TRUE(next.IsEmpty());  // a new file waits until it stands still
    clock.Advance(20);
    folder->GetNextProcessingFile(next);
    if (c.second == kNone) {
      EXPECT_TRUE(next.IsEmpty());
      EXPECT_TRUE(folder->IsUnmovableFile(file));
      Report({}, {file});
      folder->GetNextProcessingFile(next);
    } else {
      EXPECT_EQ(next, file);
      EXPECT_FALSE(folder->IsUnmovableFile(file));
      folder->RemoveFromFilesInProcess(file);
      Report({}, {file});
      folder->GetNextProcessingFile(next);
    }
    EXPECT_EQ(folder->GetPendingFilesToProcess().Count(), 0);
    EXPECT_FALSE(folder->IsUnmovableFile(file));
  }
}

// The files kept back outlive the engine: the hot folder read again at the next start keeps them
// back too, until one changes.
TEST_F(HotFolderStateTest, FilesKeptBackStayKeptBackWhenTheEngineStartsAgain) {
  const GPathName kept = InputFile("x", "kept.pdf");
  const GPathName changed = InputFile("x", "changed.pdf");
  Report({kept, changed}, {});
  clock.Advance(20);
  GPathName next;
  for (int i = 0; i < 2; ++i) {
    folder->GetNextProcessingFile(next);
    folder->KeepUnmovableFile(next);
  }
  folder->WriteDefinitionFile();
  const GPathName definition = folder->GetDefinitionFilePath();
  EXPECT_TRUE(Exists("hf/202401010000_0000000001.cvnhf.kept"));
  folder.reset(new GQXEHotFolderData(definition, true));
  EXPECT_TRUE(folder->IsUnmovableFile(kept));
  EXPECT_TRUE(folder->IsUnmovableFile(changed));
  std::ofstream(Native("in/x/changed.pdf"), std::ios::app) << "more";
  Report({kept, changed}, {});
  clock.Advance(20);
  folder->GetNextProcessingFile(next);
  EXPECT_TRUE(next.IsEmpty());  // the changed file is new: it waits until it stands still
  clock.Advance(20);
  folder->GetNextProcessingFile(next);
  EXPECT_EQ(next, changed);
  folder->GetNextProcessingFile(next);
  EXPECT_TRUE(next.IsEmpty());
  folder->RemoveFromFilesInProcess(changed);
  Report({}, {kept, changed});
  folder->GetNextProcessingFile(next);
  // Nothing left to keep back: the file goes.
  EXPECT_FALSE(Exists("hf/202401010000_0000000001.cvnhf.kept"));
}

TEST_F(HotFolderStateTest, TheStatusBlockListsTheFilesAndQuotesTheFilesInProcess) {
  folder->SetName(GString("Name"));
  const GPathName busy = InputFile("x", "tab\there \"q\".pdf");
  const GPathName waiting = InputFile("x", "b.pdf");
  Report({busy}, {});
  clock.Advance(12);
  Report({waiting}, {});
  GPathName next;
  folder->GetNextProcessingFile(next);
  ASSERT_TRUE(GPathNameEqual(next, busy));
  // The definition the block shows names no folders at all.
  folder->SetInputFolderPath(GPathName());
  GTable<GQXCDataString> errors;
  errors.Append(GQXCDataString(40800003));
  folder->SetValidatedConfiguration(errors, GTable<GQXCDataString>());
  folder->SetNewStatus(7);

  GQXCDumpStream out;
  folder->WriteHotFolderState(out);
  const std::string text = Utf8(out.GetText());
  const std::string root = Utf8(Path("in/x").GetInternalString());
  for (const std::string& expected : {
           std::string("\nGQXEHotFolderData\n--------------\nAddress = "),
           std::string("\nmName = Name\n"),
           "\nmPendingFilesToProcess = \n\t" + root + "/b.pdf\nmFilesToIgnore = \n",
           "\nmFilesInProcess = \n#BEGINSET\n\"" + root + "/tab\\there \\\"q\\\".pdf\"\n#ENDSET\n",
           std::string("\nmConfigStatus = eState"),
           std::string("\nmNewStatus = ***Invalid Enum Value: 7\n"),
           // The definition check's own messages (this definition has no folders), not only the
           // validation's.
           std::string("\nmErrorStringIDs = \n\tNo Action List or PDF Profile selected\n\tNo input folder selected\n"),
           std::string("\nmWarningStringIDs = \n\tNo folder for Non-PDF Files selected\n"),
       }) {
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n---\n" << text;
  }
}

}  // namespace
