#pragma once

class GQXMTHotFolderEditor;
class GQXMUEditorWindow;
class GString;

// What a hot folder editor window reports to whoever opened it when the user ends the edit. The
// hot folder view implements it: it submits or drops the edited hot folder and forgets the window.
class EditorWindowListener {
 public:
  enum Mode : int { eSave = 0, eAbandon = 1 };

  virtual ~EditorWindowListener() = default;

  // Mode 0 sends the edited hot folder to the server, mode 1 gives the edit up. A non-empty error
  // text tells the window that the save failed, so it keeps the editor open.
  virtual void EditorWindowDone(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, int mode, GString& error);
};
