#pragma once

#include <cstddef>

// The socket calls of the server side that gSOAP does not make for us.
class GQXCServerSocket {
 public:
  // Ends both directions of the connection, so that a thread blocked on it returns at once; the
  // socket stays open for its owner to close.
  static void Shutdown(int socket);
  static void Close(int socket);
  // Writes what fits without waiting and ends the sending direction, so that nothing gSOAP might
  // still write follows it; reading stays possible.
  static void SendFinal(int socket, const char* data, size_t size);
  // 1 when bytes (or the end of the stream) can be read, 0 when the wait ended first, -1 on an
  // error of the socket.
  static int WaitReadable(int socket, int milliseconds);
  // Reads what has arrived without waiting: the number of bytes, 0 at the end of the stream,
  // kNothingYet when nothing is there, and kFailed (errno kept) on an error of the socket.
  static constexpr long kNothingYet = -1;
  static constexpr long kFailed = -2;
  static long ReceiveArrived(int socket, char* data, size_t size);
  // Bytes waiting in the socket's receive buffer (0 when it cannot tell).
  static size_t Available(int socket);
  // Copies up to size waiting bytes without taking them; returns how many.
  static size_t Peek(int socket, char* data, size_t size);
  // Whether the peer has closed or shut down its end (it gave up waiting for the answer).
  static bool IsPeerGone(int socket);
};
