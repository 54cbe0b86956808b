#pragma once

#include <cstdint>
#include <vector>

class GauAlertWindow;

// Told when a posted alert closes: the answer (1 yes, 2 no, 3 alternative yes, 4 cancel, 0 when
// the alert went without an answer) and the reference the alert was posted with. A listener that
// goes first cuts its alerts loose, so that none reports to a destroyed listener.
class GauAlertListener {
 public:
  GauAlertListener() = default;
  GauAlertListener(const GauAlertListener&) = delete;
  GauAlertListener& operator=(const GauAlertListener&) = delete;
  virtual ~GauAlertListener();

  virtual void AlertClosed(int32_t answer, int32_t reference) = 0;

  const std::vector<GauAlertWindow*>& GetAlerts() const { return mAlerts; }

 private:
  friend class GauAlertWindow;
  void AddAlert(GauAlertWindow* alert);
  void RemoveAlert(GauAlertWindow* alert);

  std::vector<GauAlertWindow*> mAlerts;
};
