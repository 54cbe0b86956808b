/*
 * Keeps the listener's list of the alerts that still report to it; the list doesn't own them.
 */
#include "monitor/widgets/GauAlertListener.h"

#include <algorithm>

#include "monitor/widgets/GauAlertWindow.h"

GauAlertListener::~GauAlertListener() {
  // Each alert only drops its pointer to this listener. AlertClosed is not called, as the derived
  // part that implements it is already destroyed here.
  const std::vector<GauAlertWindow*> alerts = mAlerts;
  for (GauAlertWindow* alert : alerts) alert->ForgetListener(this);
}

void GauAlertListener::AddAlert(GauAlertWindow* alert) {
  // An alert is listed once, however often it is added.
  if (std::find(mAlerts.begin(), mAlerts.end(), alert) == mAlerts.end()) mAlerts.push_back(alert);
}

void GauAlertListener::RemoveAlert(GauAlertWindow* alert) {
  mAlerts.erase(std::remove(mAlerts.begin(), mAlerts.end(), alert), mAlerts.end());
}
