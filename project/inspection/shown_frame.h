// What the world inspection reads of a game session besides the World of
// its shown frame: the names of the run's images and music, whether that
// frame is the live one, the running Engine, and the map cell under the
// resting pointer on the selected entity.
#pragma once

#include "project/inspection/entity_readout.h"
#include "project/inspection/world_json.h"
#include "project/session/session.h"

namespace klu {

// The record refers to the session, which must outlive it.
DescribedFrame describeShownFrame(game::Session& session);

namespace mcp {

// The world inspection with the session's side of the description.
std::vector<std::pair<std::string, std::string>> entityFields(game::Session& session, const World& world,
                                                              uint64_t entity, std::set<std::string>* componentNames);
std::string worldJson(game::Session& session, const World& world, int frameNumber, const WorldFilter& filter);

}  // namespace mcp
}  // namespace klu
