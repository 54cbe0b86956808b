#pragma once

// What a process's main loop knows of a server: it is started once, before the loop ticks, and
// stopped once, after the loop has seen the quit. The loop owns its servers.
class GQXCServer {
 public:
  GQXCServer() = default;
  GQXCServer(const GQXCServer&) = delete;
  GQXCServer& operator=(const GQXCServer&) = delete;
  virtual ~GQXCServer();

  virtual void Start() = 0;
  virtual void Stop() = 0;
};
