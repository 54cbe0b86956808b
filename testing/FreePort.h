#pragma once

// A port of 127.0.0.1 that nothing was bound to a moment ago, for a server the test starts next.
// The ports lie below Linux's ephemeral range, so the system never gives one of them to an
// outgoing connection meanwhile, as it may a port it chose itself. One program never gets the
// same port twice, and each program starts at a place of its own in the range, so that test
// programs running side by side are unlikely to pick the same port. -1 when none is left.
int FreePort();
