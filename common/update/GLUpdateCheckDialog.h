#pragma once

class GString;

// Shows the update check's results and failures to a user.
class GLUpdateCheckDialog {
 public:
  virtual ~GLUpdateCheckDialog();
  // The last two are in and out: the user may choose other intervals.
  virtual void ShowResult(bool upToDate, const GString& headline, const GString& detail, const GString& link,
                          bool manual, int& notifyInterval, int& updateInterval) = 0;
  virtual void ShowError(const GString& error) = 0;
};
