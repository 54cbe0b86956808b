// Sends mutated and known-bad SOAP requests to a server process on 127.0.0.1 and reports whether
// it stayed up and kept answering Ping. Not a test: a driver a developer runs against a build, e.g.
//
//   hostile_soap --count 10000 --spawn -- build/bin/QuarrixServerWatchdog -w 50750
//
// With --spawn the driver starts the server itself (its own process group, in a fresh QX_ROOT
// folder unless one is set), counts every exit as a crash and starts it again; otherwise it
// talks to --port. Every input goes on a fresh connection, as the processes talk to each other.
// Only the loopback address is ever a target, and every loop is bounded in count and time.
//
// The whole-server probe starts a real server (the watchdog and every process it starts) and
// probes every port of it:
//
//   hostile_soap --whole-server build/bin/QuarrixServerWatchdog --port 50790
//       [--count 2000] [--large 50] [--large-mb 200] [--slow 100] [--settle 60]
//
// (a) the mutated burst (--count inputs) on every port at once: the resident size of each process
//     before, at the peak and --settle seconds after the last request;
// (b) --large bodies of --large-mb MiB at once to each port in turn, half of them HTTP-framed with
//     their length, half bare: the process's peak resident size, the answers (200, 503, others),
//     and the Ping latency on that port during the burst;
// (c) --slow clients sending a byte every 200 ms to each port in turn, for 10 s: Ping latency.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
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
// Every service has Ping and DumpDebugInfo; the rest are the watchdog's.
std::vector<std::string> ValidRequests(const std::string& s) {
  if (s != "GQXW") {
    return {Ping(s), Envelope(s, "<" + s + ":DumpDebugInfo><inLogFolderPath>/nonexistent/hostile</inLogFolderPath>"
                                 "<inSetFileLoggingEnabled>eGQXCTriState-Latent</inSetFileLoggingEnabled></" +
                                     s + ":DumpDebugInfo>")};
  }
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

// Whether the text holds an HTTP answer's header and all of the body its length announces.
bool IsWholeAnswer(const std::string& text) {
  const size_t header = text.find("\r\n\r\n");
  if (header == std::string::npos) return false;
  const size_t field = text.find("Content-Length: ");
  if (field == std::string::npos || field > header) return false;
  return text.size() >= header + 4 + std::strtoull(text.c_str() + field + 16, nullptr, 10);
}

// Sends the input and reads until the server closes (a well-behaved client: until the whole
// answer arrived) or the time-out; a send the server cuts off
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
        // The servers keep a connection for the next request: a well-behaved client is done
        // once the answer's announced length has arrived.
        if (!halfClose && IsWholeAnswer(received)) closed = true;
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


// ---- The whole-server probe ----

struct Service {
  const char* name;
  const char* instance;
  const char* prefix;
  int port = 0;
  int pid = 0;
};

std::vector<Service> ServerServices() {
  return {{"WatchDog", "", "GQXW"},         {"Engine", "", "GQXE"},
          {"JobManager", "", "GQXJM"},      {"LibProcessScheduler", "", "GQXLPS"},
          {"FolderInputMonitor", "", "GQXFIM"}, {"LibProcessManager", "", "GQXLPM"},
          {"LibProcessor", "p1", "GQXLP"},  {"LibProcessor", "VC", "GQXLP"},
          {"Logger", "", "GQXLog"},         {"Cleaner", "", "GQXCL"}};
}

std::string Label(const Service& service) {
  return *service.instance != '\0' ? std::string(service.name) + " " + service.instance : service.name;
}

// The port the watchdog's locator gives for the service, 0 while it knows none.
int LocatedPort(int watchdogPort, const Service& service) {
  std::string reply;
  Exchange(watchdogPort,
           Envelope("GQXW", std::string("<GQXW:GetConnectLocation><inServiceName>") + service.name +
                                "</inServiceName><inInstanceID>" + service.instance +
                                "</inInstanceID></GQXW:GetConnectLocation>"),
           3000, &reply, false);
  const size_t at = reply.find("<mPortNumber>");
  return at == std::string::npos ? 0 : std::atoi(reply.c_str() + at + 13);
}

// The process that listens on 127.0.0.1:port, from the kernel's socket table and the processes'
// descriptors; 0 when none is found.
int ListeningProcess(int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::string inode;
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, node;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> node;
    if (local == wanted && state == "0A") inode = node;
  }
  if (inode.empty()) return 0;
  const std::string target = "socket:[" + inode + "]";
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return 0;
  int found = 0;
  while (const dirent* entry = readdir(processes)) {
    if (found != 0) break;
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string folder = std::string("/proc/") + entry->d_name + "/fd";
    DIR* descriptors = opendir(folder.c_str());
    if (descriptors == nullptr) continue;
    while (const dirent* fd = readdir(descriptors)) {
      char link[128];
      const ssize_t length = readlink((folder + "/" + fd->d_name).c_str(), link, sizeof link - 1);
      if (length > 0 && std::string(link, static_cast<size_t>(length)) == target) {
        found = pid;
        break;
      }
    }
    closedir(descriptors);
  }
  closedir(processes);
  return found;
}

// Resident size in MiB, -1 when the process is gone.
double ResidentMiB(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmRSS:") == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

// Samples the resident sizes of the processes until stopped; keeps the largest of each.
class PeakSampler {
 public:
  explicit PeakSampler(std::vector<int> pids) : mPids(std::move(pids)), mPeaks(mPids.size(), 0) {
    mThread = std::thread([this] {
      while (!mStop) {
        for (size_t i = 0; i < mPids.size(); ++i) {
          const double size = ResidentMiB(mPids[i]);
          std::lock_guard<std::mutex> hold(mLock);
          if (size < 0) mGone = true;
          mPeaks[i] = std::max(mPeaks[i], size);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~PeakSampler() { Stop(); }
  void Stop() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  double Peak(size_t i) {
    std::lock_guard<std::mutex> hold(mLock);
    return mPeaks[i];
  }
  bool AnyGone() {
    std::lock_guard<std::mutex> hold(mLock);
    return mGone;
  }

 private:
  std::vector<int> mPids;
  std::vector<double> mPeaks;
  std::mutex mLock;
  std::atomic<bool> mStop{false};
  bool mGone = false;
  std::thread mThread;
};

// Pings the port every 100 ms until stopped and keeps the latencies (a failed Ping counts as
// its 5 s time-out and as a failure).
class PingWatcher {
 public:
  PingWatcher(int port, std::string prefix) : mPort(port), mPrefix(std::move(prefix)) {
    mThread = std::thread([this] {
      while (!mStop) {
        const auto start = Clock::now();
        std::string reply;
        const bool ok = Exchange(mPort, Ping(mPrefix), 5000, &reply, false) == Outcome::kAnswered &&
                        reply.find("Pong") != std::string::npos;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        {
          std::lock_guard<std::mutex> hold(mLock);
          mLatencies.push_back(ms);
          if (!ok) ++mFailed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~PingWatcher() { Stop(); }
  void Stop() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
  }
  std::string Summary() {
    std::lock_guard<std::mutex> hold(mLock);
    if (mLatencies.empty()) return "no Ping";
    std::vector<double> sorted = mLatencies;
    std::sort(sorted.begin(), sorted.end());
    const long over = std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 500; });
    char text[200];
    std::snprintf(text, sizeof text, "Ping n=%zu median %.1f ms, max %.1f ms, over 0.5 s %ld, failed %ld",
                  sorted.size(), sorted[sorted.size() / 2], sorted.back(), over, mFailed);
    return text;
  }

 private:
  int mPort;
  std::string mPrefix;
  std::mutex mLock;
  std::vector<double> mLatencies;
  long mFailed = 0;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

struct WholeServerOptions {
  std::string watchdog;
  int port = 0;
  long count = 2000;
  int large = 50;
  long largeMiB = 200;
  int slow = 100;
  int settleSeconds = 60;
};

// (a) The mutated burst on every port at once.
void MutatedBurst(std::vector<Service>& services, const WholeServerOptions& options) {
  std::printf("\n(a) %ld mutated requests to every port at once\n", options.count);
  std::vector<int> pids;
  std::vector<double> before;
  for (const Service& each : services) {
    pids.push_back(each.pid);
    before.push_back(ResidentMiB(each.pid));
  }
  PeakSampler sampler(pids);
  std::vector<std::thread> senders;
  for (const Service& each : services) {
    senders.emplace_back([&each, &options] {
      std::mt19937 random(static_cast<unsigned>(each.port));
      const std::vector<std::string> valid = ValidRequests(each.prefix);
      const std::vector<std::string> bad = KnownBadRequests(each.prefix);
      for (long sent = 0; sent < options.count; ++sent) {
        const std::string input = sent % 1000 < static_cast<long>(bad.size())
                                      ? bad[static_cast<size_t>(sent % 1000)]
                                      : Mutate(valid[random() % valid.size()], random);
        Exchange(each.port, input, 3000);
      }
    });
  }
  for (std::thread& each : senders) each.join();
  sampler.Stop();
  std::this_thread::sleep_for(std::chrono::seconds(options.settleSeconds));
  std::printf("%-22s %6s %10s %10s %12s %s\n", "service", "pid", "before MB", "peak MB", "after MB", "");
  for (size_t i = 0; i < services.size(); ++i) {
    const double after = ResidentMiB(services[i].pid);
    std::printf("%-22s %6d %10.1f %10.1f %12.1f %s\n", Label(services[i]).c_str(), services[i].pid, before[i], sampler.Peak(i),
                after, after < 0 ? "GONE" : (after <= 2 * before[i] ? "within 2x" : "ABOVE 2x"));
  }
}

std::string StatusOf(const std::string& reply) {
  if (reply.empty()) return "closed";
  return reply.substr(0, std::min(reply.find('\r'), size_t{12}));
}

// (b) Large bodies at once to one port, then (c) slow senders to it.
void LargeBodies(const Service& service, const WholeServerOptions& options, const std::string& framed,
                 const std::string& bare) {
  const double before = ResidentMiB(service.pid);
  PeakSampler sampler({service.pid});
  PingWatcher pings(service.port, service.prefix);
  std::mutex lock;
  std::map<std::string, int> outcomes;
  std::vector<std::thread> senders;
  for (int i = 0; i < options.large; ++i) {
    senders.emplace_back([&, i] {
      std::string reply;
      Exchange(service.port, i % 2 == 0 ? framed : bare, 120000, &reply, false);
      std::lock_guard<std::mutex> hold(lock);
      ++outcomes[(i % 2 == 0 ? "framed " : "bare ") + StatusOf(reply)];
    });
  }
  for (std::thread& each : senders) each.join();
  pings.Stop();
  sampler.Stop();
  std::string answers;
  for (const auto& entry : outcomes) answers += " [" + entry.first + "]x" + std::to_string(entry.second);
  std::printf("%-22s pid %d %s: RSS before %.1f MB, peak %.1f MB; answers:%s; %s\n", Label(service).c_str(), service.pid,
              ResidentMiB(service.pid) < 0 ? "GONE" : "alive", before, sampler.Peak(0), answers.c_str(),
              pings.Summary().c_str());
}

void SlowSenders(const Service& service, const WholeServerOptions& options) {
  std::atomic<bool> stop{false};
  std::atomic<long> closedByServer{0};
  std::vector<std::thread> senders;
  const std::string start = Ping(service.prefix);
  for (int i = 0; i < options.slow; ++i) {
    senders.emplace_back([&] {
      while (!stop) {
        const int fd = Connect(service.port);
        if (fd < 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          continue;
        }
        for (size_t at = 0; !stop && at < start.size(); ++at) {
          if (send(fd, start.data() + at, 1, MSG_NOSIGNAL) != 1) break;
          pollfd p{fd, POLLIN, 0};
          if (poll(&p, 1, 200) > 0) break;  // the server answered or closed
        }
        if (!stop) ++closedByServer;
        close(fd);
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  PingWatcher pings(service.port, service.prefix);
  std::this_thread::sleep_for(std::chrono::seconds(10));
  pings.Stop();
  stop = true;
  for (std::thread& each : senders) each.join();
  std::printf("%-22s pid %d %s: %d slow senders, closed by the server %ld times; %s\n", Label(service).c_str(), service.pid,
              ResidentMiB(service.pid) < 0 ? "GONE" : "alive", options.slow, closedByServer.load(),
              pings.Summary().c_str());
}

int WholeServer(const WholeServerOptions& options) {
  // The figures of each phase are seen as they come, also when written to a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (std::getenv("QX_ROOT") == nullptr) {
    char folder[] = "/tmp/hostile-server-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    setenv("QX_ROOT", folder, 1);
  }
  std::printf("server root: %s\n", std::getenv("QX_ROOT"));
  SpawnedServer server({options.watchdog, "-w", std::to_string(options.port)});
  if (!server.Start() || !PingAnswered(options.port, "GQXW")) {
    std::fprintf(stderr, "the watchdog does not answer Ping on port %d\n", options.port);
    return 1;
  }
  std::vector<Service> services = ServerServices();
  const auto until = Clock::now() + std::chrono::seconds(90);
  for (Service& each : services) {
    while (Clock::now() < until) {
      each.port = std::string(each.name) == "WatchDog" ? options.port : LocatedPort(options.port, each);
      if (each.port > 0 && PingAnswered(each.port, each.prefix)) break;
      each.port = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    each.pid = each.port > 0 ? ListeningProcess(each.port) : 0;
    std::printf("%-22s port %5d pid %d\n", Label(each).c_str(), each.port, each.pid);
  }
  services.erase(std::remove_if(services.begin(), services.end(), [](const Service& s) { return s.pid == 0; }),
                 services.end());
  // Let the start-up settle before the sizes are taken.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  if (options.count > 0) MutatedBurst(services, options);

  if (options.large > 0) {
    std::printf("\n(b) %d bodies of %ld MiB at once to each port (half framed, half bare)\n", options.large,
                options.largeMiB);
    for (const Service& each : services) {
      const std::string body = Envelope(each.prefix, std::string("<") + each.prefix +
                                                        ":DumpDebugInfo><inLogFolderPath>" +
                                                        std::string(static_cast<size_t>(options.largeMiB) << 20, 'A') +
                                                        "</inLogFolderPath></" + each.prefix + ":DumpDebugInfo>");
      const std::string framed = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\n\r\n" + body;
      LargeBodies(each, options, framed, body);
    }
  }
  if (options.slow > 0) {
    std::printf("\n(c) %d slow senders to each port for 10 s\n", options.slow);
    for (const Service& each : services) SlowSenders(each, options);
  }
  server.Stop();
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: hostile_soap [--count N] [--batch N] [--seed N] [--service GQXW] "
               "(--port P | --port P --spawn -- PROGRAM ARGS...)\n"
               "       hostile_soap --whole-server WATCHDOG --port P [--count N] [--large N] [--large-mb N] "
               "[--slow N] [--settle S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  Options options;
  WholeServerOptions whole;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--port") options.port = std::atoi(next());
    else if (a == "--count") options.count = std::atol(next());
    else if (a == "--batch") options.batch = std::atol(next());
    else if (a == "--seed") options.seed = static_cast<unsigned>(std::atol(next()));
    else if (a == "--service") options.service = next();
    else if (a == "--reply-timeout-ms") options.replyTimeoutMs = std::atoi(next());
    else if (a == "--whole-server") whole.watchdog = next();
    else if (a == "--large") whole.large = std::atoi(next());
    else if (a == "--large-mb") whole.largeMiB = std::atol(next());
    else if (a == "--slow") whole.slow = std::atoi(next());
    else if (a == "--settle") whole.settleSeconds = std::atoi(next());
    else if (a == "--spawn") {
      for (++i; i < argc; ++i)
        if (std::string(argv[i]) != "--") options.spawn.push_back(argv[i]);
    } else return Usage();
  }
  if (!whole.watchdog.empty()) {
    if (options.port <= 0 || options.port > 65535 || options.count < 0) return Usage();
    whole.port = options.port;
    bool countGiven = false;
    for (int i = 1; i < argc; ++i) countGiven = countGiven || std::string(argv[i]) == "--count";
    whole.count = countGiven ? options.count : 2000;
    return WholeServer(whole);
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
