#pragma once

#include <cstdint>

class GString;

// The offer of the quick-start guide at start-up, until the user has opened it or declined it for
// good. The answer is kept in the user preferences "ShowQuickStart" ("true" while the offer
// stands) and "NextQuickStart" (the date before which no offer is made, as year x 10000 +
// month x 100 + day; 0 or missing for none) of the monitor's local group.

extern const char kGQXMUShowQuickStartKey[];
extern const char kGQXMUNextQuickStartKey[];

// The whole check: offers the guide when it is due, opens it on "Yes", and stores the answer.
void RunQuickStartCheck();
// Shows the offer modally; the result is 0 for "next time", 7 for "in one week" and -1 for "do
// not remind me again"; openGuide tells whether the user answered "Yes".
void ShowQuickStartDialogue(int32_t& result, bool& openGuide);
// Opens the guide from the "Help" folder beside the program; false (after an alert) when it is
// missing or cannot be opened.
bool OpenQuickStartGuide(const GString& fileName);

// The date number of a day and of the day a number of days later.
int32_t GQXMUDateNumber(int32_t year, int32_t month, int32_t day);
int32_t GQXMUDateNumberAfterDays(int32_t year, int32_t month, int32_t day, int32_t days);
