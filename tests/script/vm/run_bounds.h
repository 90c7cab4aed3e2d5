// Runs a piece of test code in a forked child and measures what it cost:
// its processor time (user and system: on a loaded machine the wall time
// measures the others' work too) and its peak memory beyond what the process held before
// (allocated bytes through the sanitizer's hooks when it runs under one,
// else the growth of the resident set). The child sends back a short text
// of its own as well.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define KELTO_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTO_TEST_SANITIZED 1
#endif
#endif

#ifdef KELTO_TEST_SANITIZED
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t),
    void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace kelto_script::testing {

// What one bounded run cost, and the text the child sent back.
struct RunCost {
  bool finished = false;  // the child ran to its end and reported
  bool over_cap = false;  // the child was stopped at its processor-time cap
  double seconds = 0;     // processor time
  std::uint64_t peak_bytes = 0;
  std::string report;
};

// Sanitized builds run many times slower than the program does (the clang
// build with the fuzzer's counters slowest, on a loaded machine): their time
// bounds are scaled by this.
#ifdef KELTO_TEST_SANITIZED
inline constexpr double kSlowdown = 120;
#else
inline constexpr double kSlowdown = 1;
#endif

namespace detail {

inline std::uint64_t g_current = 0;
inline std::uint64_t g_peak = 0;

#ifdef KELTO_TEST_SANITIZED
inline void on_malloc(const volatile void*, std::size_t size) {
  g_current += size;
  if (g_current > g_peak) g_peak = g_current;
}
inline void on_free(const volatile void* p) {
  const std::size_t size = __sanitizer_get_allocated_size(p);
  g_current -= size < g_current ? size : g_current;
}
#endif

inline double processor_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline std::uint64_t resident_bytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::uint64_t>(resident) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace detail

// Runs `body` in a child process; what it returns is the report. A child
// still running after `cap_seconds` of processor time is stopped there, so
// a runaway case fails at once rather than hanging the suite.
inline RunCost run_bounded(const std::function<std::string()>& body, double cap_seconds = 300) {
  int pipe_ends[2];
  RunCost cost;
  if (pipe(pipe_ends) != 0) return cost;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const auto cap = static_cast<rlim_t>(cap_seconds) + 1;
    const rlimit limit{cap, cap + 1};
    setrlimit(RLIMIT_CPU, &limit);
#ifdef KELTO_TEST_SANITIZED
    __sanitizer_install_malloc_and_free_hooks(detail::on_malloc, detail::on_free);
#endif
    const std::uint64_t resident_before = detail::resident_bytes();
    const double start = detail::processor_seconds();
    const std::string report = body();
    const double seconds = detail::processor_seconds() - start;
    std::uint64_t peak = detail::g_peak;
#ifndef KELTO_TEST_SANITIZED
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::uint64_t max_resident = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    peak = max_resident > resident_before ? max_resident - resident_before : 0;
#else
    (void)resident_before;
#endif
    const std::string message = std::to_string(seconds) + " " + std::to_string(peak) + " " + report;
    const ssize_t written = write(pipe_ends[1], message.data(), message.size());
    (void)written;
    close(pipe_ends[1]);
    _exit(0);
  }
  close(pipe_ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  cost.over_cap = WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return cost;
  const std::size_t first = text.find(' ');
  const std::size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
  if (second == std::string::npos) return cost;
  cost.finished = true;
  cost.seconds = std::stod(text.substr(0, first));
  cost.peak_bytes = std::stoull(text.substr(first + 1, second - first - 1));
  cost.report = text.substr(second + 1);
  return cost;
}

}  // namespace kelto_script::testing
