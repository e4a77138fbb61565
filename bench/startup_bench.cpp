// Start-up benchmark: the time from exec to the first presented frame of the game and of a
// minimal SDL program, run in turn on one private X server, and the game's resident memory on
// the title with music off and on. A preloaded probe stamps the first present of either program
// the same way. Usage: startup_bench [runs] [seconds on the title before memory is read]
// [disc folder, to measure another build]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The process's own environment, which POSIX leaves to the program to declare. Measure copies it
// for each child.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Must stay on the clock that the probe uses: CLOCK_MONOTONIC is shared by all processes, so the
// child's stamp can be subtracted from a time taken here.
int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// An even count averages the two middle values: 10, 20, 40, 50 give 30. An empty list gives 0,
// which the report then prints.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Owns the Xvfb child. A pid of -1 means there is none; otherwise the destructor ends and reaps
// it, so each return from main after a successful start also stops the server.
struct Xserver {
  pid_t pid = -1;
  std::string display;
  bool Start() {
    // Mixes pid and time so that two benchmarks started together are likely to try different
    // display numbers, from 300 to 399.
    std::mt19937 rng(static_cast<uint32_t>(getpid() ^ NowNs()));
    for (int tries = 0; tries < 40; ++tries) {
      const int n = 300 + static_cast<int>(rng() % 100);
      // Appended, not concatenated: g++ 12 warns falsely about the other form.
      const std::string num = std::to_string(n);
      std::string sock = "/tmp/.X11-unix/X";
      sock += num;
      std::string lock = "/tmp/.X";
      lock += num;
      lock += "-lock";
      struct stat st {};
      // A socket or a lock file means that the number is in use, so another is drawn.
      if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      std::string disp = ":";
      disp += num;
      pid = fork();
      if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", disp.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
        // Reached only when exec fails, for instance without Xvfb installed. _exit leaves the
        // parent's copied stdio buffers unflushed and its exit handlers unrun.
        _exit(127);
      }
      // Waits up to 200 * 25 ms = 5 s for the socket, the sign that clients can connect.
      for (int i = 0; i < 200; ++i) {
        if (stat(sock.c_str(), &st) == 0) {
          display = disp;
          return true;
        }
        // Xvfb has already exited, perhaps because another server took the number in the meantime,
        // so waiting longer is no use.
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      // Keeps the destructor from signalling a process that is gone.
      pid = -1;
    }
    return false;
  }
  ~Xserver() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// -1 marks a figure that was not obtained; main drops negative values before it takes medians.
struct Run {
  double firstFrameMs = -1;
  long rssKb = -1;
  double cpuShare = -1;  // of one core, over the stay after its first second
};

// User and system time of the process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second field is the program name in brackets, which may itself hold spaces or brackets, so
  // the fields are counted from the last closing one.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips ") " and lands on field 3, which is why the loop starts at 3.
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    // Fields 14 and 15 are user and system time in clock ticks: 250 ticks at 100 a second make 2.5
    // s.
    if (i == 14 || i == 15) ticks += std::atof(f.c_str());
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // Skips the six characters of "VmRSS:"; atol passes over the blanks and stops before "kB".
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Starts program in dir with the probe, waits for its first frame, optionally stays for
// `stay` seconds and reads its resident memory, then ends it.
Run Measure(const std::string& program, const std::string& dir, const std::vector<std::string>& extraEnv, double stay) {
  Run out;
  int fds[2];
  // Both ends close on exec, so the child keeps neither; it gets only the duplicate made next,
  // under the same number that ZAVO_PROBE_FD names.
  if (pipe2(fds, O_CLOEXEC) != 0) return out;
  const int childFd = dup(fds[1]);  // without close-on-exec: the one the child keeps
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string s = *e;
    // Both are set afresh below. A leftover entry would come first in the list, and getenv returns
    // the first match.
    if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("LD_PRELOAD=", 0) == 0) continue;
    env.push_back(s);
  }
  for (const std::string& e : extraEnv) env.push_back(e);
  env.push_back("LD_PRELOAD=" + std::string(ZAVO_PROBE_PATH));
  env.push_back("ZAVO_PROBE_FD=" + std::to_string(childFd));
  std::vector<char*> envp;
  // These pointers lead into the strings of env, so env must not change from here until the spawn.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string prog = program;
  char* argv[] = {prog.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Changes directory in the child only; the benchmark stays where it is.
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // Taken before the spawn, so the figure includes creating the process and loading its libraries.
  const int64_t t0 = NowNs();
  const int rc = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // The parent must give up both write ends. Then a child that dies before its first frame closes
  // the pipe, poll wakes at once and read returns 0; otherwise the full 20 s would pass.
  close(childFd);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return out;
  }
  pollfd p{fds[0], POLLIN, 0};
  if (poll(&p, 1, 20000) == 1) {
    char buf[64] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    // The probe sends nanoseconds as text: a stamp of 5120000000 against t0 = 5000000000 gives 120
    // ms.
    if (n > 0) out.firstFrameMs = static_cast<double>(std::atoll(buf) - t0) / 1e6;
  }
  close(fds[0]);
  // The first second is left out of the CPU share, as start-up work still falls in it. A stay of 5
  // measures the remaining 4.
  if (out.firstFrameMs >= 0 && stay > 1) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double c0 = CpuSeconds(pid);
    const int64_t t1 = NowNs();
    std::this_thread::sleep_for(std::chrono::duration<double>(stay - 1));
    // Divides by the time that really passed, since a sleep can overrun: 0.2 s of CPU over 4 s is
    // 0.05, printed as 5 %.
    out.cpuShare = (CpuSeconds(pid) - c0) / (static_cast<double>(NowNs() - t1) / 1e9);
    out.rssKb = ResidentKb(pid);
  }
  // SIGKILL gives the program no chance to do shutdown work, and waitpid makes sure it is gone
  // before the next run starts.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return out;
}

void WriteSettings(const fs::path& dir, bool music) {
  fs::create_directories(dir);
  std::ofstream f(dir / "settings.reg", std::ios::trunc);
  // Seven zeros and the last digit make up the eight-digit dword: 00000001 for music on.
  f << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\DWERN\\ZAVO95]\n; class: OPTION\n"
    << "\"ENABLEBGM\"=dword:0000000" << (music ? 1 : 0) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  // At least 2 s, so that Measure has a second left to measure after the one it skips.
  const double stay = std::max(2.0, argc > 2 ? std::atof(argv[2]) : 5.0);
  const fs::path gameDir = fs::path(argc > 3 ? argv[3] : ZAVO_DISC_PATH) / "DAT2";
  const std::string game = (gameDir / "ZAVO95.EXE").string();
  if (!fs::exists(game)) {
    std::fprintf(stderr, "startup_bench: %s is not built\n", game.c_str());
    return 1;
  }
  Xserver x;
  if (!x.Start()) {
    std::fprintf(stderr, "startup_bench: cannot start Xvfb\n");
    return 1;
  }
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char tmpl[] = "/tmp/zavo-startup-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 1;
  const fs::path tmp = tmpl;
  const fs::path cfgOn = tmp / "on", cfgOff = tmp / "off";
  WriteSettings(cfgOn, true);
  WriteSettings(cfgOff, false);
  // Both programs get these same settings; only the game is also given a configuration folder.
  const std::vector<std::string> base = {"DISPLAY=" + x.display, "ZAVO_WINDOWED=1", "SDL_AUDIODRIVER=dummy"};
  auto with = [&](const fs::path& cfg) {
    std::vector<std::string> e = base;
    e.push_back("ZAVO_CONFIG_DIR=" + cfg.string());
    return e;
  };
  // One untimed start each, so that both find their files in the page cache.
  Measure(game, gameDir.string(), with(cfgOn), 0);
  Measure(ZAVO_MIN_SDL_PATH, tmp.string(), base, 0);
  std::vector<double> g, m;
  // The two programs take turns, so a slow change in the machine's load touches both alike. A run
  // without a first frame is skipped, so the two lists can differ in length.
  for (int i = 0; i < runs; ++i) {
    const Run a = Measure(game, gameDir.string(), with(cfgOn), 0);
    const Run b = Measure(ZAVO_MIN_SDL_PATH, tmp.string(), base, 0);
    if (a.firstFrameMs >= 0) g.push_back(a.firstFrameMs);
    if (b.firstFrameMs >= 0) m.push_back(b.firstFrameMs);
  }
  std::vector<double> rssOff, rssOn, cpuOff, cpuOn;
  // Three stays for each music setting: at the default 5 s this part takes a little over 30 s.
  for (int i = 0; i < 3; ++i) {
    const Run off = Measure(game, gameDir.string(), with(cfgOff), stay);
    const Run on = Measure(game, gameDir.string(), with(cfgOn), stay);
    if (off.rssKb >= 0) rssOff.push_back(static_cast<double>(off.rssKb) / 1024.0);
    if (on.rssKb >= 0) rssOn.push_back(static_cast<double>(on.rssKb) / 1024.0);
    if (off.cpuShare >= 0) cpuOff.push_back(100 * off.cpuShare);
    if (on.cpuShare >= 0) cpuOn.push_back(100 * on.cpuShare);
  }
  // Only after the last Measure, because the game's settings folders lie in here.
  fs::remove_all(tmp);
  const double gm = Median(g), mm = Median(m);
  std::printf("runs: %zu game, %zu minimal SDL (interleaved)\n", g.size(), m.size());
  std::printf("exec to first frame, game (music on): median %.1f ms (min %.1f, max %.1f)\n", gm,
              g.empty() ? 0 : *std::min_element(g.begin(), g.end()),
              g.empty() ? 0 : *std::max_element(g.begin(), g.end()));
  std::printf("exec to first frame, minimal SDL: median %.1f ms (min %.1f, max %.1f)\n", mm,
              m.empty() ? 0 : *std::min_element(m.begin(), m.end()),
              m.empty() ? 0 : *std::max_element(m.begin(), m.end()));
  std::printf("ratio game / minimal: %.2f (goal <= 2)\n", mm > 0 ? gm / mm : 0.0);
  std::printf("resident on the title after %.1f s, music off: %.1f MB (goal <= 64)\n", stay, Median(rssOff));
  std::printf("resident on the title after %.1f s, music on: %.1f MB (goal <= 120)\n", stay, Median(rssOn));
  std::printf("cpu on the title, music off: %.1f %% of one core; music on: %.1f %%\n", Median(cpuOff), Median(cpuOn));
  // Fails only when one of the programs never showed a frame; a missed goal is seen in the printed
  // figures alone.
  return g.empty() || m.empty() ? 1 : 0;
}
