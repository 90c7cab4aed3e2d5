/*
 * Looks a receiver's text up in three fixed tables and falls back to "Entity". The whole chain is
 * tried against the paths and the global objects first, then only its last part against the
 * components. The header has to come before the tables, since its extern declarations are what
 * make these const arrays visible to other sources.
 */
#include "ui/code/receiver_type.h"

namespace klu::code {

const ReceiverTypeRow engineObjectTypes[7] = {
    {"world", "World"}, {"input", "Input"},   {"screen", "Screen"}, {"time", "Time"},
    {"random", "Random"}, {"render", "Render"}, {"draw", "Draw"},
};

// The size here and in the header must grow with each added row; a size above the number of rows
// leaves an empty key, which an empty chain would match.
const ReceiverTypeRow enginePathTypes[12] = {
    {"input.keyboard", "Keyboard"},       {"input.mouse", "Mouse"},
    {"input.mouse.left", "MouseButton"},  {"input.mouse.right", "MouseButton"},
    {"input.mouse.middle", "MouseButton"}, {"input.touches", "Touches"},
    {"input.gamepads", "Gamepads"},       {"render.bloom", "RenderEffect"},
    {"render.scanlines", "RenderEffect"}, {"render.curvature", "RenderEffect"},
    {"render.vignette", "RenderEffect"},  {"render.aberration", "RenderEffect"},
};

const ReceiverTypeRow componentTypes[9] = {
    {"body", "GridBody"},        {"map", "GridMap"}, {"camera", "Camera"}, {"tweens", "Tweens"},
    {"animations", "Animations"}, {"sound", "Sound"}, {"music", "Music"},   {"mesh", "Mesh"},
    {"text", "TextComponent"},
};

namespace {

template <size_t N>
const ReceiverTypeRow* findRow(const ReceiverTypeRow (&rows)[N], std::string_view key) {
  for (const ReceiverTypeRow& r : rows)
    if (r.key == key) return &r;
  return nullptr;
}

}  // namespace

// "e.body" gives "GridBody", while "body" alone gives "Entity".
std::string receiverType(std::string_view chain) {
  if (const ReceiverTypeRow* r = findRow(enginePathTypes, chain)) return std::string(r->type);
  if (const ReceiverTypeRow* r = findRow(engineObjectTypes, chain)) return std::string(r->type);
  // Only the last part of a dotted chain names a component; a bare name is an entity.
  const size_t dot = chain.rfind('.');
  if (dot != std::string_view::npos)
    if (const ReceiverTypeRow* r = findRow(componentTypes, chain.substr(dot + 1))) return std::string(r->type);
  return "Entity";
}

}  // namespace klu::code
