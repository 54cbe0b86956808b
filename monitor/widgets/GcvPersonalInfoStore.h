#pragma once

#include "monitor/widgets/GcvInfoRecords.h"

// The process-wide holder of the personal and the system information record, both empty at
// first; the "PersonalInfo" preferences pane reads and writes them.
class GcvPersonalInfoStore {
 public:
  GcvPersonalInfoRecord mPersonal;
  GcvSystemInfoRecord mSystem;
};

// Made on first use and kept until the program ends.
GcvPersonalInfoStore* GcvGetPersonalInfoStore();
