// The script module net: script values turned into the network session's
// calls, and the session's state read back as the net globals.
#include <string>
#include <vector>

#include "engine/core/net_session.h"
#include "engine/host/call_reading.h"
#include "engine/host/engine_host.h"
#include "engine/host/host_values.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// The keyword when the call has it, else the positional argument.
const Value& keyword_or(const NativeCall& call, std::string_view keyword, uint32_t position) {
  const Value* v = call.args.find_keyword(keyword);
  return v ? *v : call_positional(call, position);
}

// The bytes of a non-empty bytes object, else the text of a non-empty str,
// else nothing.
ByteView message_bytes(const Value& v) {
  const ByteView bytes = value_as_bytes(v);
  if (bytes.length > 0) return bytes;
  return value_as_str(v);
}

const uint8_t* byte_data(const ByteView& view) { return reinterpret_cast<const uint8_t*>(view.data); }

// Sets the message and gives the failed outcome together, so that run_net can leave in one
// statement when memory runs out.
CallOutcome budget_exhausted(std::string* message) {
  *message = kFrameBudgetExhausted;
  return CallOutcome::failed;
}

}  // namespace

// Serves the peers, joined and left globals. `out` is written only once every slot is filled, and
// a missing VM is reported in the same way as a tuple that could not be allocated.
bool EngineHost::make_int_tuple(const std::vector<int32_t>& ints, Value* out, std::string* message) {
  TupleObject* tuple = vm_ ? vm_->new_tuple_object(static_cast<uint32_t>(ints.size()), false) : nullptr;
  if (!tuple) return call_failed(message, kFrameBudgetExhausted);
  for (size_t i = 0; i < ints.size(); ++i) tuple->items()[i] = Value::from_int(ints[i]);
  *out = Value::from_object(tuple);
  return true;
}

// Turns each function name into one call on the session. With no services or no session every name
// is passed on, as is a name not listed here. Functions other than recv leave `out` at None and
// report success once the session has been called, whatever came of it there.
CallOutcome EngineHost::run_net(std::string_view name, const NativeCall& call, Value* out,
                                std::string* message) {
  *out = Value{};
  NetSession* session = services_ ? services_->network_session() : nullptr;
  if (!session) return CallOutcome::passed_on;
  if (name == "net.connect") {
    session->connect(std::string(str_text(call_positional(call, 0))));
  } else if (name == "net.host") {
    const Value& mode = keyword_or(call, "mode", 1);
    // An int mode is cut to its low 32 bits, so 2^32 + 1 becomes 1, while the port goes through
    // clamped_int32. A mode that is not an int counts as 0.
    session->host(clamped_int32(keyword_or(call, "port", 0), 0),
                  mode.is_int() ? static_cast<int32_t>(static_cast<uint32_t>(mode.as_int())) : 0);
  } else if (name == "net.send") {
    const ByteView data = message_bytes(call_positional(call, 0));
    // The length is not tested, so an empty message still reaches the session. The peer may be
    // given by keyword or as the second argument.
    session->send(byte_data(data), data.length, clamped_int32(keyword_or(call, "peer", 1), 0));
  } else if (name == "net.broadcast") {
    const ByteView data = message_bytes(call_positional(call, 0));
    session->broadcast(byte_data(data), data.length);
  } else if (name == "net.recv") {
    // Taken before the result is built: when memory runs out they are gone.
    const std::vector<NetMessage> messages = session->takeMessages();
    // Read once before the loop, so that every item of one result has the same shape even if the
    // state changes meanwhile: (peer, bytes) pairs when hosting, bare bytes otherwise.
    const bool hosting = session->state == kNetHosting;
    TupleObject* items = vm_ ? vm_->new_tuple_object(static_cast<uint32_t>(messages.size()), false) : nullptr;
    if (!items) return budget_exhausted(message);
    for (size_t i = 0; i < messages.size(); ++i) {
      const NetMessage& m = messages[i];
      BytesObject* bytes = vm_->new_bytes_object(m.bytes.data(), static_cast<uint32_t>(m.bytes.size()), false);
      // On a failure part way through, `out` is still None; the half-filled tuple is never handed
      // to the script.
      if (!bytes) return budget_exhausted(message);
      Value item = Value::from_object(bytes);
      if (hosting) {
        TupleObject* pair = vm_->new_tuple_object(2, false);
        if (!pair) return budget_exhausted(message);
        pair->items()[0] = Value::from_int(m.peer);
        pair->items()[1] = item;
        item = Value::from_object(pair);
      }
      items->items()[i] = item;
    }
    *out = Value::from_object(items);
  } else if (name == "net.disconnect") {
    session->disconnect();
  } else if (name == "net.stop") {
    session->stop();
  } else {
    return CallOutcome::passed_on;
  }
  return CallOutcome::succeeded;
}

// The four kind constants are answered even without a session; the other globals need one. False
// with `message` untouched means that the name was not answered here, while running out of memory
// also sets `message`.
bool EngineHost::read_net_global(std::string_view name, Value* out, std::string* message) {
  constexpr std::string_view kinds[] = {"net.WS", "net.WSS", "net.SOCKET", "net.STEAM"};
  // The place in the list is the value: net.WS is 0, net.WSS 1, net.SOCKET 2 and net.STEAM 3.
  // Reordering the list would change what scripts see.
  for (size_t i = 0; i < std::size(kinds); ++i)
    if (name == kinds[i]) {
      *out = Value::from_int(static_cast<int64_t>(i));
      return true;
    }
  NetSession* session = services_ ? services_->network_session() : nullptr;
  if (!session) return false;
  if (name == "net.mode") {
    *out = Value::from_int(session->mode);
  } else if (name == "net.latency") {
    // The guard lives to the end of this branch, so latency is read with the session's lock held.
    std::lock_guard<std::mutex> guard(session->lock);
    *out = Value::from_int(session->latency);
  } else if (name == "net.status") {
    // Copied once, so that the chain of tests below judges a single state; reading it anew for
    // each test could miss a change between two of them. A state that matches none of the three
    // reads as disconnected.
    const uint8_t state = session->state;
    const char* status = state == kNetConnecting ? "connecting"
                         : state == kNetConnected ? "connected"
                         : state == kNetHosting   ? "hosting"
                                                  : "disconnected";
    if (!make_str(status, out)) return call_failed(message, kFrameBudgetExhausted);
  } else if (name == "net.error") {
    *out = Value{};
    // When there is no error the result stays None instead of becoming an empty str.
    if (!session->error.empty() && !make_str(session->error, out))
      return call_failed(message, kFrameBudgetExhausted);
  } else if (name == "net.peers") {
    return make_int_tuple(session->peers(), out, message);
  } else if (name == "net.joined") {
    return make_int_tuple(session->takeJoined(), out, message);
  } else if (name == "net.left") {
    return make_int_tuple(session->takeLeft(), out, message);
  } else {
    return false;
  }
  return true;
}

}  // namespace kelto_script
