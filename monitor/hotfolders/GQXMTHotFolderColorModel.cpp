/*
 * Passes the editor on to the shared colour settings holder.
 */
#include "monitor/hotfolders/GQXMTHotFolderColorModel.h"

#include "monitor/hotfolders/GQXMTHotFolderEditor.h"

GQXMTHotFolderColorModel::GQXMTHotFolderColorModel(GQXMTHotFolderEditor* editor) : ColorSettingsHolder(editor) {}
