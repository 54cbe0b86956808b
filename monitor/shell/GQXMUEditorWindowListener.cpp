#include "monitor/shell/GQXMUEditorWindowListener.h"

#include "base/string/GString.h"

void EditorWindowListener::EditorWindowDone(GQXMUEditorWindow*, GQXMTHotFolderEditor*, int, GString& error) {
  // A listener that forgets to handle the outcome must not pass for a successful save.
  error = "this method should be overwritten";
}
