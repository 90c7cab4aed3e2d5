// The session's side of an entity's description.
#include "project/inspection/shown_frame.h"

#include <string>

namespace klu {

DescribedFrame describeShownFrame(game::Session& session) {
  DescribedFrame frame;
  frame.imageName = [&session](uint32_t id) { return std::string(session.imageName(int(id))); };
  frame.musicName = [&session](uint32_t id) { return session.nameAt(id); };
  // The bit of value 2 in the run flags means that the shown frame is not the live one.
  frame.live = (session.runFlags() & 2) == 0;
  const int32_t state = session.runState();
  // In any state but 1 and 2 the engine stays null, which readers of the record take as no game
  // running.
  frame.engine = state == 1 || state == 2 ? session.engine() : nullptr;
  float x = 0, y = 0;
  // The order of the tests matters: hoverPoint fills x and y, and tileAt reads them only after it
  // has succeeded. State 1 rules the pointer cell out, while state 2 can give both an engine and a
  // cell.
  if (state != 1 && session.selected() != 0 && session.hoverPoint(&x, &y))
    frame.hasPointerCell = session.tileAt(session.selected(), x, y, &frame.pointerRow, &frame.pointerColumn);
  return frame;
}

namespace mcp {

std::vector<std::pair<std::string, std::string>> entityFields(game::Session& session, const World& world,
                                                              uint64_t entity, std::set<std::string>* componentNames) {
  // The record is built anew for each call, so the run state and the pointer are those of this
  // moment.
  return entityFields(describeShownFrame(session), world, entity, componentNames);
}

std::string worldJson(game::Session& session, const World& world, int frameNumber, const WorldFilter& filter) {
  return worldJson(describeShownFrame(session), world, frameNumber, filter);
}

}  // namespace mcp
}  // namespace klu
