#pragma once

#include <utility>
#include <vector>

#include "base/container/GTable.h"
#include "base/signal/GObserver.h"
#include "common/message/GQXCDataString.h"
#include "monitor/tools/GQXMTToolBase.h"

class GQXMTHotFolderEditor;
class GString;

// The configuration errors and warnings of one edited hot folder, kept current while the user
// edits. It observes its editor and the preferences tool; a relevant change re-runs the common
// checks of the data model and, for the changes that touch what the PDF library reads (and on the
// first check), the library's validation of the configuration. The two sources are merged, cleaned
// of duplicates, put into the monitor's order of importance, and announced (11) only when they
// differ from before. The lists travel with the definition when it is committed.
class GQXMTEditorErrorTool : public GObserver, public GQXMTToolBase {
 public:
  enum Event : int { eListsChanged = 11 };
  enum ProblemKind : int { eNoProblem = 0, eError = 1, eWarning = 2 };

  // Starts from the lists stored with the definition (cleaned and sorted), unchecked.
  GQXMTEditorErrorTool(GQXMTHotFolderEditor* editor, const GTable<GQXCDataString>& errors,
                       const GTable<GQXCDataString>& warnings);
  // The lists, the state and the suspension of another editor's tool, for a copy of that editor.
  GQXMTEditorErrorTool(const GQXMTEditorErrorTool& other, GQXMTHotFolderEditor* editor);
  ~GQXMTEditorErrorTool() override;

  void Update(GSubject* subject, int event) override;

  // Records the change and, unless suspended, checks. No subject: the check that Resume asks for.
  // Callers pass (editor, 10) for a full check.
  void CheckDataIntegrity(GSubject* subject, int property);
  void Suspend() { ++mSuspendCount; }
  // The last Resume checks once when changes are pending.
  void Resume();

  // Bit 0: errors; bit 1: warnings.
  int GetProblemFlags() const;
  int GetErrorCount() const { return mErrors.Count(); }
  int GetWarningCount() const { return mWarnings.Count(); }
  bool GetErrorText(int index, GString& text, bool& flag, GString& help) const;
  bool GetWarningText(int index, GString& text, bool& flag, GString& help) const;
  // The first error, else the first warning; false with kind 0 when there is none.
  bool GetFirstProblem(GString& text, bool& flag, GString& help, int& kind) const;
  bool IsClean(GString& text) const;
  const GTable<GQXCDataString>& GetErrors() const { return mErrors; }
  const GTable<GQXCDataString>& GetWarnings() const { return mWarnings; }
  bool IsChecked() const { return mChecked; }

  // The monitor's wording of library messages, then one message per readable text (an error beats
  // an equal warning), then the order of importance.
  static void CleanAndSort(GTable<GQXCDataString>& errors, GTable<GQXCDataString>& warnings);
  // The order number of a message id, 0 for an id outside the order table.
  static int OrderOf(int32_t stringID);

 private:
  void Attach();
  bool NeedsLibraryValidation() const;
  // False when the library could not validate (not started, busy).
  bool ValidateWithLibrary();
  void Merge();

  GQXMTHotFolderEditor* mEditor;
  GTable<GQXCDataString> mErrorParts[2];
  GTable<GQXCDataString> mWarningParts[2];
  bool mChecked;
  GTable<GQXCDataString> mErrors;
  GTable<GQXCDataString> mWarnings;
  int mSuspendCount;
  std::vector<std::pair<GSubject*, int>> mPending;
};
