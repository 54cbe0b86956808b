#pragma once

#include <cstdint>

// Numbered special folders of the server.
enum : int32_t {
  kQXCFolderCommonLinks = 27,    // <shared preferences>/Common Links
  kQXCFolderServer = 34,         // <shared preferences>/Quarrix Server, the processes' data folder
  kQXCFolderUserServer = 36,     // <user's preferences>/Quarrix Server
  kQXCFolderData = 40700000,     // the same folder as 34, created
  kQXCFolderHotFolders = 40700001,
  kQXCFolderLogFolder = 40700002,
  kQXCFolderQuarantined = 40700003,
  kQXCFolderCleanData = 40700004,
  kQXCFolderMailTemp = 40700005,
  kQXCFolderJobsInTransit = 40700006,
  kQXCFolderUserData = 40700100,  // the same folder as 36, created
};

// Flags of the common layer's start.
enum : uint32_t {
  kQXCCreateServerFolders = 1,  // register and create the data folder and its sub-folders
  kQXCCreateUserFolder = 2,     // register and create the user's folder
};

// Starts the common layer: the first call in each life of the base library (GGetLibraryLife)
// registers the common messages' English texts and the server folders; later calls in the same
// life only count. Call after the base library's start.
void GQXCInitCommonLayer(uint32_t flags);
// Registers the server folders in the special-folder table, creating those the flags ask for.
void GQXCRegisterServerFolders(uint32_t flags);
