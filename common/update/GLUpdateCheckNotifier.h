#pragma once

class GString;

// Told of a found update and of a failed check besides the dialog.
class GLUpdateCheckNotifier {
 public:
  virtual ~GLUpdateCheckNotifier();
  // message: the answer's extra text, with "%1" standing for the link.
  virtual void UpdateFound(const GString& message, const GString& link) = 0;
  virtual void UpdateCheckFailed(const GString& error) = 0;
};
