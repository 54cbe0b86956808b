#pragma once

// The kit numbers that differ by component kind for the same transfer failure.
struct NetKitErrorFamily {
  int protocol;       // the server refused or answered nonsense
  int communication;  // the channel failed: TLS negotiation, certificate, unknown
  int badAddress;     // the server address cannot be used
  int badScheme;      // the address names a protocol the component does not speak
  int localRead;      // a local file to send cannot be read
  int localWrite;     // received data cannot be written to the local file
};

// The Winsock number of a socket errno (ECONNREFUSED gives 10061), or 0 for one without.
int NetKitSocketError(int err);

// The kit number of a libcurl result. osErrno is the transfer's CURLINFO_OS_ERRNO; lastReply the
// last server reply (null or empty when none), which tells a refusal from a dropped connection.
int NetKitCurlError(int curlCode, long osErrno, const char* lastReply,
                    const NetKitErrorFamily& family);
