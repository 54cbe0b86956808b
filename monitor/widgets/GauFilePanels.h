#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/path/GPathName.h"

// A kind of file a caller offers: its identifier, the description shown and its extension
// (without the dot).
struct GauFileTypeRecord {
  uint32_t type = 0;
  std::u16string description;
  std::u16string extension;
};

// Each runs one chooser and answers true only when the user confirmed a choice; a cancelled
// chooser leaves the output as it was (the save panel has cleared its path). The folder choosers
// start in the folder the path names when it is given (the nearest part of it that exists), else
// in the user's documents folder; they block the application while they run and answer false
// unless exactly one folder was chosen.
bool GauChooseFolder(GPathName& path, const std::u16string& prompt);
bool GauChooseOrCreateFolder(GPathName& path, const std::u16string& prompt);
// Proposes the default name with every '/' made '-' and the type's extension appended.
bool GauSaveFilePanel(GPathName& path, const std::u16string& prompt, const std::u16string& defaultName,
                      const GauFileTypeRecord& type);
// Several files may be chosen; they are appended in the chooser's order. The types offered are
// one per description (a description given twice gathers its extensions), then "All Files".
// The chooser opens in the start folder as the folder choosers do.
bool GauOpenFilesPanel(std::vector<GPathName>& paths, const std::u16string& prompt,
                       const std::vector<GauFileTypeRecord>& types, const GPathName& startFolder = GPathName());
// The same for one type, or for none (null).
bool GauOpenFilesPanelOf(std::vector<GPathName>& paths, const std::u16string& prompt, const GauFileTypeRecord* type,
                         const GPathName& startFolder = GPathName());
