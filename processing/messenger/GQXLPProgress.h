#pragma once

#include <cstdint>

#include "platform/pdflib/CQLibrary.h"

class GQXCJobStatus;

// The library's progress during processing, turned into job statuses for the messenger. Statuses
// leave at most once a second and only for real change, so that a fast library does not flood the
// library process manager. The processor process sets the fraction from a SOAP thread; everything
// else runs on the thread that processes.

// The smallest progress advance worth a report. It starts at -1.0, which sends no progress at
// all; any value outside (0, 1] switches the reports off. A new value outside (0, 1] while the
// stored one is outside too changes nothing.
void GQXLPSetProgressFraction(double fraction);
double GQXLPGetProgressFraction();

// Registers LPProgressCallback with the library (at most 1000 page calls, steps of 0.005, from 0.0)
// and starts the clock of the reports; after every successful start of the library.
int32_t RegisterLPProgressCallback();
// Stops the clock and removes every callback from the library.
void RemoveLPProgressCallback();

// Called by the library during processing. Once more than a second has passed since the last
// look, the record becomes a job status of the current job for ReportProgressToMessenger. Answers
// 1 when the job handler wants the job stopped or the job's time limit has passed, else 0.
int32_t LPProgressCallback(double fraction, const CQL_ProgressRecord* record);

// Sends the status when the fraction lies in (0, 1] and the status tells something new: another
// job, another status value, or progress beyond the last report by more than the fraction.
void ReportProgressToMessenger(const GQXCJobStatus& status);

// The time limit of a job: GQXLPStartJobClock at the start of each job (a limit of 0 or less is
// none); from then on the callback answers 1 once the job has run longer than the limit, and
// GQXLPJobTimeLimitPassed tells that this is why the library stopped. GQXLPStopJobClock at its end.
void GQXLPStartJobClock(double limitSeconds);
void GQXLPStopJobClock();
bool GQXLPJobTimeLimitPassed();
// For tests: the clock the reports are timed by (null: the monotonic clock, in seconds), and a
// fresh start with nothing reported yet.
void SetLPProgressClock(double (*now)());
void ResetLPProgressReports();
