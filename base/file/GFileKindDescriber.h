#pragma once

class GString;

// Names the kinds made on the spot: the desktop's description of a document type.
class GFileKindDescriber {
 public:
  GFileKindDescriber() = default;
  GFileKindDescriber(const GFileKindDescriber&) = delete;
  GFileKindDescriber& operator=(const GFileKindDescriber&) = delete;
  virtual ~GFileKindDescriber() = default;
  // Fills in the display name for an extension (without dot); false, leaving the name alone,
  // when it knows none.
  virtual bool Describe(const GString& extension, GString& name) = 0;
};
