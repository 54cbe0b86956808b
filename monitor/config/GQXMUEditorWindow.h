#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/signal/GObservedTree.h"
#include "base/signal/GObserver.h"
#include "monitor/widgets/GauTreeString.h"
#include "monitor/widgets/GauWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

class EditorWindowListener;
class GQXMTHotFolderEditor;
class GQXMUEditorPane;
struct GQXMUEditorPaneNode;
class GQXMUEditorSingleErrorPane;
template <class T>
class GauTree;
class GString;
class NimUICardLayout;
class NimUIPaneButton;
class NimUIPaneContaining;
class NimUIPaneEditText;
class NimUIPaneLayout;
class NimUIPaneSplitView;
class NimUIPaneYesNo;

// The window in which the user edits one hot folder: a navigation tree of the editor's pages, the
// selected page, a status line with the first configuration problem, OK and Cancel, and a help
// area that can be hidden. It owns its editor and reports the user's decision to its listener,
// which submits the hot folder to the server or drops it. Only the page shown observes the editor.
class GQXMUEditorWindow : public GauWindow, public GObserver {
 public:
  static constexpr uint32_t kAttributes = 4354;
  static constexpr uint32_t kWindowID = NimSys::FourCharCode("QXEW");
  static constexpr int32_t kHelpHeight = 100;
  // The help text's height and the spacing above it.
  static constexpr int32_t kHelpStep = 105;

  // The window owns the editor from now on.
  GQXMUEditorWindow(EditorWindowListener* listener, GQXMTHotFolderEditor* editor);
  ~GQXMUEditorWindow() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // The close box: the edit is given up, unless the listener fails and the user returns.
  bool QueryClose() override;

  // OK (cancel false) or Cancel (cancel true).
  void HandleClose(bool cancel);

  const std::vector<GQXMUEditorPane*>& GetPanes() const { return mPanes; }
  // Every page, sub-pages included, in card order.
  const std::vector<GQXMUEditorPane*>& GetCardPanes() const { return mCardPanes; }
  GQXMUEditorPane* GetCurrentPane() const;
  int32_t GetCurrentCard() const { return mCurrentCard; }
  GauTree<GauTreeString>* GetNavigationTree() const { return mNavigation; }
  NimUIPaneSplitView* GetSplitView() const { return mSplit; }
  NimUIPaneYesNo* GetButtons() const { return mButtons; }
  NimUIPaneButton* GetHelpButton() const { return mHelpButton; }
  NimUIPaneEditText* GetHelpText() const { return mHelpText; }
  bool IsHelpShown() const { return mHelpShown; }
  // Shows the page of a card as a selection in the tree would.
  void SelectCard(int32_t card);

 private:
  void ToggleHelp();
  // Keeps the window within 1280 x 800 and the screen's work area.
  void FitOnScreen();
  void ShowHelpFor(GQXMUEditorPane* pane);
  // The closing steps after the listener agreed.
  void Close();
  // Asks the user what to do about a failed submission; true to close without saving.
  bool CloseWithoutSaving(const GString& error);
  // Before the edit is given up (Cancel, Escape, the close box): true when nothing was changed
  // or the user chose to lose the changes.
  bool MayDiscardChanges();

  EditorWindowListener* mListener;
  GQXMTHotFolderEditor* mEditor;
  bool mOwnsEditor;
  GObservedTree<GauTreeString> mTree;
  GauTree<GauTreeString>* mNavigation = nullptr;
  NimUIPaneSplitView* mSplit = nullptr;
  NimUIPaneContaining* mCardPane = nullptr;
  NimUICardLayout* mCards = nullptr;
  int32_t mCardCount = 0;
  int32_t mCurrentCard = 0;
  std::vector<GQXMUEditorPane*> mPanes;
  // The pages' tree, in the navigation tree's order.
  std::vector<std::unique_ptr<GQXMUEditorPaneNode>> mNodes;
  std::vector<GQXMUEditorPane*> mCardPanes;
  NimUIPaneYesNo* mButtons = nullptr;
  NimUIPaneButton* mHelpButton = nullptr;
  NimUIPaneEditText* mHelpText = nullptr;
  NimUIPaneLayout* mHelpLayout = nullptr;
  GQXMUEditorSingleErrorPane* mStatus = nullptr;
  bool mHelpShown = true;
  bool mClosing = false;
  bool mBuilt = false;
  // The user changed the hot folder since the window was built.
  bool mEdited = false;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
};
