// World inspection for the MCP tools: how an entity is named and found, its
// fields as flat pairs for histories and comparisons, and the JSON texts of
// an entity and of a whole World that read_world and the run tools answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/world.h"
#include "project/inspection/entity_readout.h"

namespace klu::mcp {

struct WorldFilter {
  std::set<std::string> entities;    // id texts or names; empty: every entity
  std::set<std::string> components;  // lower-case component names all required
  size_t limit = SIZE_MAX;           // the most entity objects written
};

// "12:3" for slot 12, generation 3.
std::string entityIdText(uint64_t entity);
std::string entityName(const World& world, uint64_t entity);
// The first living entity, in slot order, whose name or id text is `text`.
bool findEntity(const World& world, const std::string& text, uint64_t* entity);
std::string lowerAscii(std::string text);

// One ("Sprite.image", "hero") pair per field line; the headers go into
// `componentNames` in lower case when it is given.
std::vector<std::pair<std::string, std::string>> entityFields(const DescribedFrame& frame, const World& world,
                                                              uint64_t entity, std::set<std::string>* componentNames);
std::string entityJson(const World& world, uint64_t entity, const std::vector<ComponentLine>& lines);
// {"frame":..,"alive":..,["matched":..,]["shown":..,]"entities":[..]}
std::string worldJson(const DescribedFrame& frame, const World& world, int frameNumber, const WorldFilter& filter);

}  // namespace klu::mcp
