#pragma once

#include "common/update/GLUpdateCheck.h"

// The monitor's update-check dialog: the answer of a check in its result window, a failure in an
// error alert.
class GabUpdateCheckDialog : public GLUpdateCheckDialog {
 public:
  // Runs the result window until it closes. Unless the user answered "No", a web link of the
  // answer opens in the browser. After a scheduled check that found an update, the reminder the
  // user chose becomes the notification interval, or "Stop checking" the update interval Manual.
  void ShowResult(bool upToDate, const GString& headline, const GString& detail, const GString& link, bool manual,
                  int& notifyInterval, int& updateInterval) override;
  void ShowError(const GString& error) override;

  // Only web addresses are handed to the browser: the link comes from the update server's answer.
  static bool IsWebLink(const GString& link);
};
