#pragma once

// A port of 127.0.0.1 that nothing was bound to a moment ago, for a server the test starts next.
// The ports lie below Linux's ephemeral range, so the system never gives one of them to an
// outgoing connection meanwhile, as it may a port it chose itself. One program never gets the
// same port twice, and each program starts at a place of its own in the range. A port handed out
// stays reserved for the program until it ends, so that test programs running side by side never
// hand out the same port, whose first server would otherwise take it from the other's. -1 when
// none is left.
int FreePort();

// A socket listening on 127.0.0.1:port (with SO_REUSEADDR, as the servers' own: connections of
// an ended process may linger on the port), as a squatter's or a silent peer's would; -1 when
// the port cannot be had.
int ListenOnLoopback(int port, int backlog);

// Reserves the port for this process among the test programs of this user: false while another
// living process holds it. Reserved ports are those FreePort hands out.
bool ReserveTestPort(int port);

// Ports a parent program reserved for a child that runs as another user ("port,port,..."):
// FreePort hands out these first.
constexpr char kTestPortsVariable[] = "QX_TEST_PORTS";
