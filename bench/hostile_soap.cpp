// Sends mutated and known-bad SOAP requests to a server process on 127.0.0.1 and reports whether
// it stayed up and kept answering Ping. Not a test: a driver a developer runs against a build, e.g.
//
//   hostile_soap --count 10000 --spawn -- build/bin/QuarrixServerWatchdog -w 50750
//
// With --spawn the driver starts the server itself (its own process group, in a fresh QX_ROOT
// folder unless one is set), counts every exit as a crash and starts it again; otherwise it
// talks to --port. Every input goes on a fresh connection, as the processes talk to each other.
// Only the loopback address is ever a target, and every loop is bounded in count and time.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int port = 0;
  long count = 10000;
  long batch = 100;
  unsigned seed = 1;
  int replyTimeoutMs = 3000;
  std::string service = "GQXW";
  std::vector<std::string> spawn;
};

std::string Envelope(const std::string& service, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:" +
         service + "=\"http://quarrix.com/soap/" + service +
         "\"><SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">" + body +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
}

std::string Ping(const std::string& service) { return Envelope(service, "<" + service + ":Ping></" + service + ":Ping>"); }

// Requests the server must answer without changing what it supervises: no Quit, restart,
// terminate or preferences, so that a mutation that still parses cannot end the run by design.
std::vector<std::string> ValidRequests(const std::string& s) {
  std::vector<std::string> bodies = {
      "<" + s + ":Ping></" + s + ":Ping>",
      "<" + s + ":GetVersionInfo></" + s + ":GetVersionInfo>",
      "<" + s + ":IsRunningAsLoginItem></" + s + ":IsRunningAsLoginItem>",
      "<" + s +
          ":GetConnectLocation><inServiceName>Engine</inServiceName><inInstanceID>1</inInstanceID></" + s +
          ":GetConnectLocation>",
      "<" + s +
          ":GetPossibleListenLocations><inServiceName>Logger</inServiceName><inInstanceID></inInstanceID></" +
          s + ":GetPossibleListenLocations>",
      "<" + s +
          ":DumpDebugInfo><inLogFolderPath>/nonexistent/hostile</inLogFolderPath>"
          "<inSetFileLoggingEnabled>eGQXCTriState-Latent</inSetFileLoggingEnabled></" +
          s + ":DumpDebugInfo>",
      "<" + s +
          ":ServiceStopped><inServiceName>HostileNoSuchService</inServiceName><inInstanceID>9</inInstanceID></" + s +
          ":ServiceStopped>",
  };
  std::vector<std::string> requests;
  for (const std::string& body : bodies) requests.push_back(Envelope(s, body));
  return requests;
}

std::string Repeat(const std::string& part, size_t times) {
  std::string text;
  text.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i) text += part;
  return text;
}

// Forms that have broken parsers and servers before: each is sent once per round.
std::vector<std::string> KnownBadRequests(const std::string& s) {
  const std::string ping = Ping(s);
  std::vector<std::string> bad = {
      "",
      "\r\n\r\n",
      std::string(4096, '\0'),
      "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 99999999999999999999\r\n\r\n" + ping,
      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: -5\r\n\r\n" + ping,
      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFF\r\n" + ping,
      "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Repeat("X-Filler: " + std::string(1000, 'a') + "\r\n", 2000) +
          "\r\n" + ping,
      Envelope(s, Repeat("<a>", 100000) + Repeat("</a>", 100000)),
      Envelope(s, "<" + s + ":Ping>" + Repeat("<x>", 5000) + "</" + s + ":Ping>"),
      Envelope(s, "<" + s + ":DumpDebugInfo><inLogFolderPath>" + std::string(16 << 20, 'A') +
                      "</inLogFolderPath></" + s + ":DumpDebugInfo>"),
      Envelope(s, "<" + s + ":DumpDebugInfo><inLogFolderPath>" + Repeat("/..", 3000) +
                      "</inLogFolderPath><inSetFileLoggingEnabled>99999</inSetFileLoggingEnabled></" + s +
                      ":DumpDebugInfo>"),
      Envelope(s, "<" + s + ":DumpDebugInfo><inLogFolderPath>/proc/self/root/proc/self/root</inLogFolderPath></" + s +
                      ":DumpDebugInfo>"),
      Envelope(s, "<" + s + ":GetConnectLocation><inServiceName xsi:type=\"xsd:int\">abc</inServiceName></" + s +
                      ":GetConnectLocation>"),
      Envelope(s, "<" + s + ":ServiceStarted><inServiceName>X</inServiceName><inInstanceID>1</inInstanceID>"
                      "<inPort>99999999999999999999999</inPort></" + s + ":ServiceStarted>"),
      Envelope(s, "<" + s + ":SetListenLocation><inServiceName>X</inServiceName><inIPAddress>10.0.0.1</inIPAddress>"
                      "<inPort>-1</inPort><inProcessID>-9223372036854775808</inProcessID></" + s +
                      ":SetListenLocation>"),
      Envelope(s, "<" + s + ":Ping id=\"a\" href=\"#a\"></" + s + ":Ping>"),
      Envelope(s, "<" + s + ":Ping><p href=\"#b\"/><q id=\"b\" href=\"#c\"/><r id=\"c\" href=\"#b\"/></" + s +
                      ":Ping>"),
      "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>" +
          ping.substr(ping.find("<SOAP-ENV:Envelope")),
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" +
          ping.substr(ping.find("<SOAP-ENV:Envelope")),
      Envelope(s, "<" + s + ":Unknown></" + s + ":Unknown>"),
      Envelope(s, "<" + s + ":Ping " + Repeat("a=\"1\" ", 1) + Repeat("xmlns:n=\"u\" ", 20000) + "></" + s + ":Ping>"),
      Envelope(s, std::string("<") + s + ":Ping>\xC3\x28\xF8\x88\x80\x80\x80\xED\xA0\x80</" + s + ":Ping>"),
      ping.substr(0, ping.size() / 2),
  };
  return bad;
}

std::string Mutate(const std::string& input, std::mt19937& random) {
  std::string text = input;
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  switch (random() % 8) {
    case 0:  // truncation
      text.resize(pick(text.size()));
      break;
    case 1:  // bit flips
      for (int i = 0, n = 1 + static_cast<int>(random() % 8); i < n && !text.empty(); ++i)
        text[pick(text.size())] ^= static_cast<char>(1u << (random() % 8));
      break;
    case 2: {  // random bytes inserted
      std::string noise(1 + pick(64), '\0');
      for (char& c : noise) c = static_cast<char>(random());
      text.insert(pick(text.size() + 1), noise);
      break;
    }
    case 3: {  // a huge element at a random place
      const size_t at = text.find('>', pick(text.size()));
      if (at != std::string::npos) text.insert(at + 1, "<z>" + std::string(1 + pick(4 << 20), 'z') + "</z>");
      break;
    }
    case 4: {  // deep nesting
      const size_t depth = 50 + pick(20000);
      const size_t at = text.find("Ping>");
      text.insert(at == std::string::npos ? pick(text.size() + 1) : at + 5, Repeat("<d>", depth) + Repeat("</d>", depth));
      break;
    }
    case 5: {  // a wrong type on a random element
      const size_t at = text.find("><", pick(text.size()));
      if (at != std::string::npos) {
        static const char* kTypes[] = {" xsi:type=\"xsd:int\"", " xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"xsd:int[999999999]\"",
                                       " xsi:type=\"GQXW:nothing\"", " xsi:nil=\"true\"", " id=\"r\" href=\"#r\""};
        text.insert(at, kTypes[random() % (sizeof kTypes / sizeof *kTypes)]);
      }
      break;
    }
    case 6: {  // a segment duplicated many times
      const size_t from = pick(text.size());
      const std::string part = text.substr(from, 1 + pick(200));
      text.insert(from, Repeat(part, 1 + pick(2000)));
      break;
    }
    default: {  // a value replaced by an extreme number
      static const char* kValues[] = {"-1", "0", "2147483648", "-2147483649", "9223372036854775808", "1e999",
                                      "NaN", "", "-0", "0x7fffffff"};
      const size_t open = text.find("<in", pick(text.size()));
      const size_t close = open == std::string::npos ? open : text.find('>', open);
      const size_t end = close == std::string::npos ? close : text.find('<', close);
      if (end != std::string::npos) text.replace(close + 1, end - close - 1, kValues[random() % 10]);
      break;
    }
  }
  return text;
}

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

enum class Outcome { kAnswered, kClosedUnanswered, kTimedOut, kRefused };

// Sends the input and reads until the server closes or the time-out; a send the server cuts off
// (it refused the rest) still counts by what came back. A hostile client half-closes after its
// input, so that a truncated request ends at once; a well-behaved one keeps its end open, as a
// server sends no fault to a peer that already closed.
Outcome Exchange(int port, const std::string& request, int timeoutMs, std::string* reply = nullptr,
                 bool halfClose = true) {
  const int fd = Connect(port);
  if (fd < 0) return Outcome::kRefused;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  size_t sent = 0;
  std::string received;
  bool closed = false;
  while (!closed && Clock::now() < deadline) {
    pollfd p{fd, static_cast<short>(POLLIN | (sent < request.size() ? POLLOUT : 0)), 0};
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (poll(&p, 1, left > 0 ? left : 0) <= 0) continue;
    if (p.revents & POLLIN) {
      char buffer[65536];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        received.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EAGAIN) {
        closed = true;
      }
    } else if (p.revents & POLLOUT) {
      const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n > 0) sent += static_cast<size_t>(n);
      if (n < 0 && errno != EAGAIN) sent = request.size();
      if (sent == request.size() && halfClose) shutdown(fd, SHUT_WR);
    } else if (p.revents & (POLLERR | POLLHUP)) {
      closed = true;
    }
    if (request.empty() && sent == 0 && halfClose) {
      shutdown(fd, SHUT_WR);
      sent = 1;
    }
  }
  close(fd);
  if (reply) *reply = received;
  if (!received.empty()) return Outcome::kAnswered;
  return closed ? Outcome::kClosedUnanswered : Outcome::kTimedOut;
}

bool PingAnswered(int port, const std::string& service) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string reply;
    if (Exchange(port, Ping(service), 3000, &reply, false) == Outcome::kAnswered && reply.find("200 OK") != std::string::npos &&
        reply.find("Pong") != std::string::npos)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class SpawnedServer {
 public:
  explicit SpawnedServer(std::vector<std::string> arguments) : mArguments(std::move(arguments)) {}
  ~SpawnedServer() { Stop(); }

  bool Start() {
    std::vector<char*> argv;
    for (std::string& a : mArguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int err = posix_spawn(&mPid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return err == 0;
  }
  // True when the server ended since the last look (and reaps it).
  bool Ended() {
    if (mPid <= 0) return true;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) != mPid) return false;
    std::fprintf(stderr, "server ended: %s %d\n", WIFSIGNALED(status) ? "signal" : "exit code",
                 WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    mPid = -1;
    return true;
  }
  void Stop() {
    if (mPid <= 0) return;
    kill(-mPid, SIGTERM);
    for (int i = 0; i < 100 && !Ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (mPid > 0) {
      kill(-mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
      mPid = -1;
    }
  }

 private:
  std::vector<std::string> mArguments;
  pid_t mPid = -1;
};

int Usage() {
  std::fprintf(stderr,
               "usage: hostile_soap [--count N] [--batch N] [--seed N] [--service GQXW] "
               "(--port P | --port P --spawn -- PROGRAM ARGS...)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--port") options.port = std::atoi(next());
    else if (a == "--count") options.count = std::atol(next());
    else if (a == "--batch") options.batch = std::atol(next());
    else if (a == "--seed") options.seed = static_cast<unsigned>(std::atol(next()));
    else if (a == "--service") options.service = next();
    else if (a == "--reply-timeout-ms") options.replyTimeoutMs = std::atoi(next());
    else if (a == "--spawn") {
      for (++i; i < argc; ++i)
        if (std::string(argv[i]) != "--") options.spawn.push_back(argv[i]);
    } else return Usage();
  }
  if (options.port <= 0 || options.port > 65535 || options.count <= 0 || options.batch <= 0) return Usage();

  std::string root;
  if (!options.spawn.empty() && std::getenv("QX_ROOT") == nullptr) {
    char folder[] = "/tmp/hostile-soap-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    root = folder;
    setenv("QX_ROOT", folder, 1);
  }
  SpawnedServer server(options.spawn);
  long crashes = 0;
  if (!options.spawn.empty() && !server.Start()) {
    std::fprintf(stderr, "cannot start %s\n", options.spawn[0].c_str());
    return 1;
  }
  if (!PingAnswered(options.port, options.service)) {
    std::fprintf(stderr, "the server does not answer Ping on port %d\n", options.port);
    return 1;
  }

  std::mt19937 random(options.seed);
  const std::vector<std::string> valid = ValidRequests(options.service);
  // The unmutated requests must be understood, or the mutations test little beyond the parser.
  for (const std::string& request : valid) {
    std::string reply;
    Exchange(options.port, request, options.replyTimeoutMs, &reply, false);
    const size_t fault = reply.find("<faultstring>");
    std::printf("valid request answered: %s%s\n", reply.substr(0, reply.find('\r')).c_str(),
                fault == std::string::npos ? "" : (" " + reply.substr(fault, reply.find("</faultstring>") - fault)).c_str());
  }
  const std::vector<std::string> bad = KnownBadRequests(options.service);
  long sent = 0, answered = 0, unanswered = 0, timedOut = 0, refused = 0, batches = 0, pings = 0;
  const auto started = Clock::now();
  while (sent < options.count) {
    for (long i = 0; i < options.batch && sent < options.count; ++i, ++sent) {
      // Every known bad form once per round of inputs, mutations of valid requests otherwise.
      const std::string input = sent % 1000 < static_cast<long>(bad.size()) ? bad[static_cast<size_t>(sent % 1000)]
                                                                           : Mutate(valid[random() % valid.size()], random);
      switch (Exchange(options.port, input, options.replyTimeoutMs)) {
        case Outcome::kAnswered: ++answered; break;
        case Outcome::kClosedUnanswered: ++unanswered; break;
        case Outcome::kTimedOut: ++timedOut; break;
        case Outcome::kRefused: ++refused; break;
      }
    }
    ++batches;
    if (!options.spawn.empty() && server.Ended()) {
      std::fprintf(stderr, "  in the batch that ended with input %ld (known bad forms are inputs 0-%zu of each thousand)\n",
                   sent - 1, bad.size() - 1);
      ++crashes;
      if (!server.Start()) break;
    }
    if (PingAnswered(options.port, options.service)) ++pings;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (!options.spawn.empty() && server.Ended()) ++crashes;
  std::printf("inputs sent: %ld in %.1f s\n", sent, seconds);
  std::printf("answered: %ld, closed unanswered: %ld, timed out: %ld, refused connections: %ld\n", answered,
              unanswered, timedOut, refused);
  std::printf("batches of %ld: %ld, Ping answered after %ld of them\n", options.batch, batches, pings);
  if (!options.spawn.empty()) std::printf("server exits (crashes): %ld\n", crashes);
  server.Stop();
  // The spawned server's root stays for a look at its logs and dumps.
  if (!root.empty()) std::printf("server root: %s\n", root.c_str());
  return pings == batches && crashes == 0 ? 0 : 3;
}
