/*
 * Runs one processing of a document: it refreshes the rules, copies the settings into the report,
 * applies the action lists, runs the profile's checks and records the totals. Actions come before
 * checks, so the checks see the document as the actions left it. Findings gather in the report
 * passed in, and the progress callback can end the run at each call made to it. Pages are walked
 * even when there is nothing to check, which keeps the progress calls coming.
 */
#include "platform/pdflib/CQLPreflight.h"

#include "platform/pdflib/CQLActions.h"
#include "platform/pdflib/CQLChecks.h"
#include "platform/pdflib/CQLConfiguration.h"
#include "platform/pdflib/CQLDocument.h"
#include "platform/pdflib/CQLReport.h"
#include "platform/pdflib/CQLRuleFile.h"
#include "platform/pdflib/CQLState.h"

#include <qpdf/QPDF.hh>

#include <chrono>
#include <thread>

namespace cql {
namespace {

// Calls the progress callback at the start, for pages, and at the end. Page calls are thinned
// out by the registration's minimum step and call limit; the others always happen.
class Progress {
 public:
  // Rounds up, so that page calls stay within the limit. With 10 pages and a limit of 4, mEvery is
  // 3 and the calls come at pages 3, 6, 9 and 10.
  Progress(const CQLProgressSettings& settings, int pages) : mSettings(settings), mPages(pages) {
    if (mSettings.maximumPageCalls > 0 && pages > mSettings.maximumPageCalls)
      mEvery = (pages + mSettings.maximumPageCalls - 1) / mSettings.maximumPageCalls;
  }

  bool Start() { return Call(mSettings.startFraction, CQL_PROGRESS_DOCUMENT, 0); }
  bool Page(int page) {
    // Dividing by one more than the page count keeps room for the final 1.0. With a start of 0.2
    // and 9 pages, page 4 gives 0.2 + 0.8 * 4 / 10 = 0.52.
    const double fraction = mSettings.startFraction + (1.0 - mSettings.startFraction) * page / (mPages + 1.0);
    const bool last = page == mPages;
    // The step is measured from the last call made, not from the last page, so small advances add
    // up until one is reported.
    if (!last && (page % mEvery != 0 || fraction - mLastFraction < mSettings.minimumStep)) return false;
    return Call(fraction, CQL_PROGRESS_PAGE, page);
  }
  bool Report() { return Call(mLastFraction, CQL_PROGRESS_REPORT, mPages); }
  bool End() { return Call(1.0, CQL_PROGRESS_DOCUMENT, mPages); }

 private:
  // True means stop. Without a callback the run can't be aborted.
  bool Call(double fraction, int32_t kind, int page) {
    if (mSettings.callback == nullptr) return false;
    mLastFraction = fraction;
    const CQL_ProgressRecord record{static_cast<int32_t>(sizeof(CQL_ProgressRecord)), kind, page, mPages};
    return mSettings.callback(fraction, &record) != 0;
  }

  const CQLProgressSettings& mSettings;
  int mPages;
  int mEvery = 1;
  double mLastFraction = 0;
};

// Names a rule by its file and line, so two rules with the same keyword are counted apart.
std::string Group(const CQLRuleFile& file, int line) { return file.path + ":" + std::to_string(line); }

}  // namespace

CQL_Result CQLPreflight::Run(CQLDocument& doc, CQLConfiguration& config, int32_t mode,
                             const CQLProgressSettings& settings, CQLReport& report, std::string& error) {
  // Any nonzero result leaves before the report is touched.
  if (const CQL_Result r = config.RefreshRules(error)) return r;

  report.filePath = doc.Path();
  report.date = CQLDate::Now();
  report.language = config.mLanguage;
  report.unit = config.mUnit;
  report.limit = config.mReportLimit;
  report.jobName = doc.mJobName;
  report.jobComment = doc.mJobComment;
  report.userInfo = config.mUserInfo;
  report.sessionComment = config.mSessionComment;
  const CQLRuleFile* profile = config.mProfile.file.get();
  if (profile) {
    report.profileName = profile->name;
    report.profilePath = profile->path;
  }
  for (const CQLRuleEntry& list : config.mActionLists)
    report.actionLists.emplace_back(list.file->name, list.file->path);

  if (doc.mRepaired)
    report.Add(Severity::Fix, "repair", "repair", 0,
               "The file was damaged and has been repaired (" + doc.mRepairNote + ").");

  const auto abort = [&error] {
    error = "The user aborted the operation.";
    return CQL_ERR_USER_ABORT;
  };
  const int pages = doc.PageCount();
  if (const int silent = CQLState::Instance().mSilentDelayMilliseconds)
    std::this_thread::sleep_for(std::chrono::milliseconds(silent));
  Progress progress(settings, pages);
  if (progress.Start()) return abort();

  if (mode != CQL_PROCESS_CHECKS_ONLY)
    for (const CQLRuleEntry& list : config.mActionLists)
      for (const ActionRule& action : list.file->actions)
        CQLActions::Apply(action, Group(*list.file, action.line), doc, report);

  const bool check = profile && mode != CQL_PROCESS_ACTIONS_ONLY;
  if (check)
    for (const CheckRule& rule : profile->checks)
      if (!CQLChecks::IsPageCheck(rule)) CQLChecks::RunOnDocument(rule, Group(*profile, rule.line), doc, report);
  // Fetched after the actions and document checks have run. The vector counts from 0, while hits
  // and progress calls number pages from 1.
  const std::vector<QPDFObjectHandle>& all = doc.Pdf().getAllPages();
  for (int i = 0; i < pages; ++i) {
    if (check)
      for (const CheckRule& rule : profile->checks)
        if (CQLChecks::IsPageCheck(rule)) CQLChecks::RunOnPage(rule, Group(*profile, rule.line), all[i], i + 1, report);
    if (progress.Page(i + 1)) return abort();
    if (const int delay = CQLState::Instance().mPageDelayMilliseconds)
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  }

  // Repeats the last fraction reported, as the pages are done but the report is not.
  if (progress.Report()) return abort();
  report.pageCount = pages;
  int major, minor;
  doc.EffectiveVersion(major, minor);
  report.pdfVersion = std::to_string(major) + "." + std::to_string(minor);
  QPDFObjectHandle info = doc.Pdf().getTrailer().getKey("/Info");
  if (info.isDictionary() && info.getKey("/Title").isString()) report.title = info.getKey("/Title").getUTF8Value();
  // Only errors and failures make the result negative; other severities, such as fixes, do not
  // count. The flag before it tells whether a profile was checked at all.
  const auto& c = report.counts;
  doc.SetProcessed(check, c[static_cast<int>(Severity::Error)] + c[static_cast<int>(Severity::Failure)] > 0,
                   report.profileName);
  if (progress.End()) return abort();
  return CQL_OK;
}

}  // namespace cql
