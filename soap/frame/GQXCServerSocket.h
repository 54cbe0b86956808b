#pragma once

// The socket calls of the server side that gSOAP does not make for us.
class GQXCServerSocket {
 public:
  // Ends both directions of the connection, so that a thread blocked on it returns at once; the
  // socket stays open for its owner to close.
  static void Shutdown(int socket);
  static void Close(int socket);
};
