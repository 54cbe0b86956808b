#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "monitor/tools/ColorSettingsOwner.h"
#include "monitor/tools/GQXMTToolBase.h"

class GQXCEmailConfig;
class GQXMTHotFolderColorModel;
class GQXMTEditorErrorTool;

// The monitor's observable model of one hot folder: a private copy of the definition with a typed
// getter and a notifying setter per property. A setter changes the copy and tells the observers
// which property changed (the ids below), only when the value really changed. The editor owns the
// error tool that keeps the copy's errors and warnings current, and carries the lists the panes
// show. It never talks to the server: the hot folder manager tool commits its copy.
//
// Folders are addressed by outcome group (0 success, 1 failure, 2 non-critical failure, 3 warning,
// 4 fix, 5 error, 6 non-PDF) and kind (0 processed, 1 original, 2 report; non-PDF has no processed
// folder). Relative folders show "./" in front of their text.
class GQXMTHotFolderEditor : public GQXMTToolBase, public ColorSettingsOwner {
 public:
  enum Property : int {
    eHFE_All = 10,
    eHFE_Name = 11,
    eHFE_Description = 12,
    eHFE_Active = 13,
    eHFE_HistoryLogging = 14,
    eHFE_Priority = 15,
    eHFE_ActionLists = 16,
    eHFE_ActionListSelection = 17,
    eHFE_PdfProfile = 18,
    eHFE_FontFolders = 19,
    eHFE_FontFolderSelection = 20,
    eHFE_VouchedPDFSettings = 21,
    eHFE_ChangePdfProfile = 22,
    eHFE_AllowRollback = 23,
    eHFE_SessionComment = 24,
    eHFE_NotifyFlags = 25,
    eHFE_EmailConfig = 26,
    eHFE_NotificationAddress = 28,
    eHFE_PdfReport = 29,
    eHFE_ReportTemplate = 30,
    eHFE_XmlReport = 32,
    eHFE_SubFolderHandling = 33,
    eHFE_RemoveEmptyFolders = 34,
    eHFE_NamingConvention = 35,
    eHFE_ReportLanguage = 36,
    eHFE_Optimisation = 37,
    eHFE_OverrideColorSettings = 38,
    eHFE_ColorSettings = 39,
    eHFE_BaseFolder = 40,
    eHFE_InputFolder = 41,
    eHFE_WarningFixBehavior = 42,
    eHFE_ErrorBehavior = 43,
    eHFE_SuccessFolders = 44,
    eHFE_FailureFolders = 45,
    eHFE_NonCritFailureFolders = 46,
    eHFE_WarningFolders = 47,
    eHFE_FixFolders = 48,
    eHFE_ErrorFolders = 49,
    eHFE_NonPDFFolders = 50,
  };
  enum Group : int { eSuccess = 0, eFailure = 1, eNonCritFailure = 2, eWarning = 3, eFix = 4, eError = 5, eNonPDF = 6 };
  enum FolderKind : int { eProcessed = 0, eOriginal = 1, eReport = 2 };
  // The seven notification flags.
  enum NotifyFlag : int {
    eNotifySuccess = 0,
    eNotifyWarning = 1,
    eNotifyError = 2,
    eNotifyCriticalFailure = 3,
    eNotifyNonCriticalFailure = 4,
    eNotifyFixes = 5,
    eNotifyNonPDF = 6,
  };

  // A new, imported or listed hot folder: the copy, its stored errors and warnings, the initial
  // defaults (report layout, empty colour profiles) applied while the check is suspended.
  GQXMTHotFolderEditor(const GQXCDataExtended& data, int serial);
  // A copy of another editor under a new serial, with a copy of its error tool.
  GQXMTHotFolderEditor(const GQXMTHotFolderEditor& other, int serial);
  ~GQXMTHotFolderEditor() override;

  // The process-wide serial counter: its value, then one more.
  static int TakeSerial();

  // --- General ---------------------------------------------------------------------------------
  const GQXCDataExtended& GetData() const { return mData; }
  int GetSerial() const { return mSerial; }
  GQXMTEditorErrorTool* GetErrorTool() const { return mErrorTool; }
  const GTable<GPathName>& GetFoldersToCreate() const { return mFoldersToCreate; }
  void SetFoldersToCreate(const GTable<GPathName>& folders) { mFoldersToCreate.CopyFrom(folders); }

  GString GetName() const { return mData.GetName(); }
  void SetName(const GString& name);
  GString GetDescription() const { return mData.GetDescription(); }
  void SetDescription(const GString& description);
  bool IsActive() const { return mData.GetActive(); }
  void SetActive(bool active);
  // 0 low, 1 medium, 2 high (a stored value other than 0, 50 or 100 reads as medium).
  int GetPriority() const;
  void SetPriority(int index);
  // 0 the global preference, 1 on, 2 off.
  int GetHistoryLogging() const;
  void SetHistoryLogging(int index);
  int GetVouchedPDFSettings() const { return mData.GetVouchedPDFSettings(); }
  void SetVouchedPDFSettings(int index);
  bool GetChangePdfProfileToHotFolderPdfProfile() const { return mData.GetChangePdfProfileToHotFolderPdfProfile(); }
  void SetChangePdfProfileToHotFolderPdfProfile(bool change);
  bool GetAllowRollbackToPreviousSession() const { return mData.GetAllowRollbackToPreviousSession(); }
  void SetAllowRollbackToPreviousSession(bool allow);
  GString GetSessionComment() const { return mData.GetSessionComment(); }
  void SetSessionComment(const GString& comment);
  bool GetNotifyFlag(int flag) const;
  void SetNotifyFlag(int flag, bool on);
  GString GetNotificationEmailName() const { return mData.GetNotificationEmailName(); }
  GString GetNotificationEmailAddress() const { return mData.GetNotificationEmailAddress(); }
  void SetNotificationEmailAddress(const GString& address);
  const GQXCEmailConfig& GetEmailConfig() const;
  void SetEmailConfig(const GQXCEmailConfig& config);
  bool HasPdfReport() const;
  void SetPdfReport(bool on);
  bool HasXmlReport() const;
  void SetXmlReport(bool on);
  int GetSubFolderHandling() const { return mData.GetSubFolderHandling(); }
  void SetSubFolderHandling(int handling);
  bool GetRemoveEmptyFolders() const { return mData.GetRemoveEmptyFolders(); }
  void SetRemoveEmptyFolders(bool remove);
  GString GetReportLanguage() const { return mData.GetLanguage(); }
  int GetOptimisation() const { return mData.GetOptimisation(); }
  void SetOptimisation(int optimisation);
  bool GetOverrideGeneralColorSettings() const { return mData.GetOverrideGeneralColorSettings(); }
  void SetOverrideGeneralColorSettings(bool override);
  // Kinds 0 original, 1 processed, 2 non-PDF, 3 PDF report, 4 XML report; an empty template reads
  // as its default.
  void GetNamingConvention(int kind, GString& out) const;
  // An empty text stands for the default, and always notifies.
  void SetNamingConvention(int kind, const GString& text);

  // --- Folders ---------------------------------------------------------------------------------
  bool IsWarningFixFoldersCustom() const;
  void SetWarningFixFoldersCustom(bool custom);
  bool IsErrorFoldersCustom() const;
  void SetErrorFoldersCustom(bool custom);
  // The folder type of the data model for a group and kind; -1 for a pair that does not exist.
  static int FolderType(int group, int kind);
  GPathName GetFolderPath(int group, int kind) const;
  void SetFolderPath(int group, int kind, const GPathName& path);
  bool IsFolderRelative(int group, int kind) const;
  void SetFolderRelative(int group, int kind, bool relative);
  GString GetFolderText(int group, int kind) const;
  void SetFolderText(int group, int kind, const GString& text, bool allowRelative);
  bool IsInputFolderRelative() const { return mData.GetIsRelativeInputFolderPath(); }
  void SetInputFolderRelative(bool relative);
  GPathName GetInputFolder() const { return mData.GetInputFolderPath(); }
  GString GetInputFolderText() const;
  void SetInputFolderText(const GString& text, bool allowRelative);
  GPathName GetBaseFolder() const { return mData.GetBaseFolderPath(); }
  GString GetBaseFolderText() const;
  // Moves the relative folders along, then notifies 40.
  void SetBaseFolder(const GPathName& path);
  // Absolute folders that do not exist, each once, in the order the missing folders dialog lists.
  void CollectMissingFolders(GTable<GString>& out) const;
  // Creates every missing folder with its parents; the text names the first failure only. Then a
  // full check.
  bool CreateMissingFolders(GString& error);

  // --- Lists -----------------------------------------------------------------------------------
  int GetActionListCount() const { return mData.GetActionLists().Count(); }
  int GetActionListSelection() const { return mActionListSelection; }
  GString GetActionListText(int index) const;
  void GetActionListNames(GTable<GString>& out) const;
  void GetSelectedActionListTitle(GString& title, GString& fourth) const;
  void AddActionLists(const GTable<GPathName>& paths);
  void RemoveSelectedActionList();
  void MoveSelectedActionListUp();
  void MoveSelectedActionListDown();
  void SelectActionList(int index);
  GPathName GetPdfProfile() const { return mData.GetPdfProfile(); }
  GString GetPdfProfileText() const;
  GString GetPdfProfileName() const;
  void GetPdfProfileTitle(GString& title, GString& fourth) const;
  void SetPdfProfile(const GPathName& path);
  void ClearPdfProfile();
  int GetFontFolderSelection() const { return mFontFolderSelection; }
  void GetFontFolderTexts(GTable<GString>& out) const;
  void AddFontFolder(const GPathName& path);
  void RemoveSelectedFontFolder();
  void SelectFontFolder(int index);
  void GetReportTemplateNames(GTable<GString>& out) const;
  int GetReportTemplateIndex() const;
  void SelectReportTemplate(int index);
  void GetReportLanguageNames(GTable<GString>& out) const;
  int GetReportLanguageIndex() const;
  void SetReportLanguageIndex(int index);
  static void GetVouchedPDFChoices(GTable<GString>& out);

  // Sends one test mail to the notification address through the mail server of the preferences.
  bool SendTestMail(GString& error);

  // --- The colour interface of the Color pane ---------------------------------------------------
  // type: 920151 images or 920152 other objects; selector: the profile kind 0 to 7.
  virtual void SetProfileByIndex(int type, int selector, int index);
  virtual void SetSameSettingsForAllObjects(bool same);
  virtual bool IsSameSettingsForAllObjects() const;
  int GetColorManagementEnabled(int type) const override;
  void SetColorManagementEnabled(int type, int value) override;
  virtual int GetRenderingIntentIndex(int type) const;
  virtual void SetRenderingIntentIndex(int type, int index);
  virtual void FillProfileList(int selector, GTable<GString>& descriptions);
  virtual void GetProfilePaths(int selector, GTable<GPathName>& paths);
  virtual int GetCurrentProfileIndex(int type, int selector);
  virtual GString GetProfileName(int type, int selector) const;
  void SetSameAsSource(int type, bool same) override;
  bool GetSameAsSource(int type) const override;
  int GetEngineType(int type) const override;
  void SetEngineType(int type, int value) override;
  void SetOverrideSource(int type, bool on) override;
  bool GetOverrideSource(int type) const override;
  void SetOverrideTarget(int type, bool on) override;
  bool GetOverrideTarget(int type) const override;
  GQXMTHotFolderColorModel* GetColorModel() const { return mColorModel; }

  // The root texts of profiles and action lists ("Global PDF Profiles ▶ sub ▶ name"); outside the
  // roots the native path.
  static GString ProfileDisplayText(const GPathName& path, bool actionList);
  // The report templates every editor offers, found once per process.
  static void GetReportTemplates(std::vector<GString>& names, std::vector<GPathName>& paths);
  // Forgets the templates and report languages found, for tests that change the folders.
  static void ForgetProcessLists();

 private:
  // The colour settings' owner interface under the names the preferences tool gives it; the Color
  // pane's model reaches the editor's colour interface through them.
  void SetAllObjectsSame(bool same) override { SetSameSettingsForAllObjects(same); }
  bool IsAllObjectsSame() const override { return IsSameSettingsForAllObjects(); }
  int GetRenderingIntent(int type) const override { return GetRenderingIntentIndex(type); }
  void SetRenderingIntent(int type, int index) override { SetRenderingIntentIndex(type, index); }
  void GetProfileNames(int selector, GTable<GString>& names) override { FillProfileList(selector, names); }
  int GetProfileIndex(int type, int selector) override { return GetCurrentProfileIndex(type, selector); }
  void GetProfileName(GString& out, int type, int selector) const override { out = GetProfileName(type, selector); }
  void SetProfileIndex(int type, int selector, int index) override { SetProfileByIndex(type, selector, index); }

  void ApplyInitialDefaults();
  void FolderChanged(int group);
  void ColorChanged();
  void StoreFolderPath(int type, const GPathName& path);
  void StoreFolderRelative(int type, bool relative);
  GString TextOfFolder(const GPathName& path, bool relative) const;
  void TextToFolder(const GString& text, bool allowRelative, GPathName& path, bool& relative) const;
  std::vector<GPathName> FoldersInCheckOrder() const;

  std::map<int, std::vector<GPathName>> mProfileCache;
  GQXCDataExtended mData;
  int mActionListSelection;
  int mFontFolderSelection;
  int mSerial;
  GQXMTEditorErrorTool* mErrorTool;
  GTable<GPathName> mFoldersToCreate;
  GQXMTHotFolderColorModel* mColorModel;
  bool mOwnsColorModel;
};
