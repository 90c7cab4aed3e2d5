/*
 * Passes a project path between running instances over local sockets. On the starting side,
 * handOff sends requests to the sockets it finds in the channel folder. On the running side,
 * listen takes a lock and a socket, and serve turns requests into handler calls whose results
 * become the replies. Both sides share the mark, the request kinds and the socket names, so these
 * must change together.
 */
#include "shells/desktop/base/instance_channel.h"

#include <algorithm>
#include <vector>

#include "shells/desktop/base/paths.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {
namespace {

constexpr char kMark[3] = {'K', 'L', 'T'};

std::string primarySocket(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".primary";
}

// The primary's socket first, then the others' in name order.
std::vector<std::string> candidates(const std::string& folder, const std::string& name) {
  std::vector<std::string> others;
  std::string prefix = name + ".instance-";
  for (const FolderEntry& e : listFolder(folder)) {
    if (e.name.compare(0, prefix.size(), prefix) == 0) others.push_back(folder + "/" + e.name);
  }
  // Text order, not number order: "instance-10" comes before "instance-9".
  std::sort(others.begin(), others.end());
  std::vector<std::string> all;
  if (pathExists(primarySocket(folder, name))) all.push_back(primarySocket(folder, name));
  all.insert(all.end(), others.begin(), others.end());
  return all;
}

}  // namespace

int64_t answerInstanceRequest(const InstanceChannel::Handler& handler, const ChannelRequest& request) {
  std::string text = request.text;
  while (!text.empty() && text.back() == 0) text.pop_back();
  if (text.empty()) return 0;
  // Acceptance repeats the request kind, which is what handOff compares; 0 declines, also for a
  // missing handler or an unknown kind.
  if (request.kind == kInstanceOpenHere && handler.openHere) return handler.openHere(text) ? 2 : 0;
  if (request.kind == kInstanceIsOpenHere && handler.isOpenHere) return handler.isOpenHere(text) ? 1 : 0;
  return 0;
}

bool InstanceChannel::listen(const std::string& name, const Handler& handler, std::function<void()> wake) {
  close();
  handler_ = handler;
  std::string folder = channelFolder();
  if (folder.empty()) return false;
  // The lock picks the primary; the kernel lets it go when its holder dies, so
  // the next instance takes the primary's stale socket over.
  bool isPrimary = lock_.tryLock(folder + "/" + name + ".lock");
  std::string path =
      isPrimary ? primarySocket(folder, name) : folder + "/" + name + ".instance-" + std::to_string(processId());
  return server_.listen(path, kMark, kInstanceMaxBytes, std::move(wake));
}

void InstanceChannel::serve() {
  server_.serve([this](const ChannelRequest& r) { return answerInstanceRequest(handler_, r); });
}

void InstanceChannel::close() {
  // The socket goes first, so the lock is free for another instance only once this one has stopped
  // serving.
  server_.close();
  lock_.release();
}

int handOff(const std::string& name, const std::string& path, int timeoutMs) {
  std::string folder = channelFolder();
  if (folder.empty()) return 0;
  std::vector<std::string> sockets = candidates(folder, name);
  if (sockets.empty()) return 0;
  std::string text = normalPath(path);
  // Two rounds, so an instance that already shows the project is found before any is asked to open
  // it. If the primary does not show it and a second instance does, the replies are 0, then 1, and
  // handOff returns 1 without an open request.
  for (uint8_t kind : {kInstanceIsOpenHere, kInstanceOpenHere}) {
    for (const std::string& socket : sockets) {
      int64_t reply = 0;
      if (sendChannelRequest(socket, kMark, kind, text, timeoutMs, &reply) && reply == kind) return kind;
    }
  }
  return 0;
}

}  // namespace klshell
