// Which engine API type the dotted text in front of a member or a call stands
// for (world, input.mouse, e.body ...), read from that text alone: the one
// mapping every feature that looks receivers up in the API catalogue shares.
#pragma once

#include <string>
#include <string_view>

namespace klu::code {

struct ReceiverTypeRow {
  std::string_view key;
  std::string_view type;
};

// The engine's global objects, the objects reached through them, and the
// component attributes of an entity.
extern const ReceiverTypeRow engineObjectTypes[7];
extern const ReceiverTypeRow enginePathTypes[12];
extern const ReceiverTypeRow componentTypes[9];

// "Entity" for every chain the tables do not name; never empty.
std::string receiverType(std::string_view chain);

}  // namespace klu::code
