// The built-in component records the World stores per entity: the transform
// every slot has, the array-stored sprite, body and shape, and the map-stored
// camera, sound, music, tile map, text and mesh. The engine host fills them
// from script values; the World's passes and the Engine read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Component bits, used in query masks and presence tests.
constexpr uint32_t kSpriteBit = 1;
constexpr uint32_t kBodyBit = 2;
constexpr uint32_t kCameraBit = 4;
constexpr uint32_t kSoundBit = 8;
constexpr uint32_t kMusicBit = 16;
constexpr uint32_t kMapBit = 32;
constexpr uint32_t kTextBit = 64;
constexpr uint32_t kShapeBit = 128;
constexpr uint32_t kMeshBit = 256;
// The components kept in ordered maps; only these can drive a query.
constexpr uint32_t kMapStoredBits = kCameraBit | kSoundBit | kMusicBit | kMapBit | kTextBit | kMeshBit;

struct Transform {
  float x = 0;
  float y = 0;
  float scaleX = 0;
  float scaleY = 0;
  float rotation = 0;  // degrees
};

// The same record as the script's Sprite value, copied whole.
struct Sprite {
  uint32_t imageId = 0;  // 0: no sprite
  float source[4] = {};  // x, y, width, height in image pixels
  float pivot[2] = {};
  float color[4] = {};   // red, green, blue, alpha
  uint8_t flipX = 0;
  uint8_t flipY = 0;
  uint8_t padding[2] = {};
};
static_assert(sizeof(Sprite) == 48);

// The same record as the script's GridBody value, plus the carried remainders.
struct GridBody {
  uint8_t present = 0;
  uint8_t type = 0;  // the body's own type as a bit number 0..31
  uint8_t padding[2] = {};
  uint32_t mask = 0;  // bit n: collides with tiles tagged n and bodies of type n
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t moveX = 0;  // 16.16 fixed point, applied each frame
  int32_t moveY = 0;
  int32_t remainderX = 0;  // sub-pixel part carried between frames, 0..65535
  int32_t remainderY = 0;
};

constexpr uint8_t kShapeNone = 0;
constexpr uint8_t kShapeRect = 1;
constexpr uint8_t kShapeTriangle = 2;
constexpr uint8_t kShapeCircle = 3;
constexpr uint8_t kShapeLine = 4;
constexpr uint8_t kShapePolyline = 5;
constexpr int kShapeMaxPoints = 5;

// The shape value's payload; a polyline's points are held inline.
struct ShapeComponent {
  uint8_t kind = kShapeNone;
  uint8_t padding[3] = {};
  float width = 0;
  float height = 0;
  float radius = 0;
  float pivot[2] = {};
  float fill[4] = {};
  float stroke[4] = {};
  float strokeWidth = 0;
  uint8_t segments = 0;  // 0 means 12
  uint8_t closed = 0;
  uint8_t pointCount = 0;
  uint8_t padding2 = 0;
  float points[2 * kShapeMaxPoints] = {};
};
static_assert(sizeof(ShapeComponent) == 104);

struct CameraComponent {
  float zoom = 1;
  float shakeStrength = 0;
  uint32_t shakeFramesLeft = 0;
  uint32_t shakeFramesTotal = 0;
  uint32_t shakeSeed = 0;
  float flashColor[3] = {};
  float flashStrength = 0;
  uint32_t flashFramesLeft = 0;
  uint32_t flashFramesTotal = 0;
};

// A sound voice: what the mixer needs to play one sound on an entity.
struct SoundComponent {
  uint32_t soundId = 0;
  uint32_t position = 0;  // in frames
  uint32_t delay = 0;     // frames to wait before playing
  uint8_t loop = 0;
  uint8_t finished = 0;
  float volume = 1;
  float pan = 0;
  float pitch = 1;
  float fraction = 0;  // fractional frame position
};

struct MusicComponent {
  uint32_t musicId = 0;
  uint32_t generation = 0;
  uint32_t framesPlayed = 0;
  uint8_t loop = 0;
  uint8_t finished = 0;
  float volume = 1;
  float pan = 0;  // -1..1
};

// One map cell: type 0 takes no part in collisions; the tag is a bit number.
struct MapCell {
  uint8_t type = 0;
  uint8_t tag = 0;
  uint8_t tileRow = 0;
  uint8_t tileColumn = 0;
};

constexpr uint8_t kMapPropertyString = 0;
constexpr uint8_t kMapPropertyNumber = 1;
constexpr uint8_t kMapPropertyBool = 2;
constexpr uint8_t kMapPropertyPair = 3;

struct MapProperty {
  std::string name;
  uint8_t type = kMapPropertyString;
  std::string text;
  double number = 0;
  uint8_t whole = 0;  // the number was written without a fraction
  uint8_t flag = 0;
  int32_t pair[2] = {};
};

// A named marker on a map cell.
struct MapThing {
  std::string name;
  int32_t row = 0;
  int32_t column = 0;
  std::vector<MapProperty> properties;
};

struct GridMapComponent {
  uint16_t rows = 0;
  uint16_t columns = 0;
  uint16_t tileWidth = 0;
  uint16_t tileHeight = 0;
  uint32_t tilesetImageId = 0;  // 0: the map is not drawn
  uint8_t wrapX = 0;
  uint8_t wrapY = 0;
  std::vector<MapCell> cells;  // rows x columns, row-major
  std::vector<MapThing> things;
  std::vector<MapProperty> properties;
  std::string name;
  uint8_t active = 1;  // 1: the map collides
};

struct TextComponent {
  uint32_t fontId = 0;
  float color[4] = {};
  uint8_t alignment = 0;  // 0 left, 1 centre, 2 right
};

struct MeshVertex {
  float x = 0, y = 0, u = 0, v = 0;
  float r = 0, g = 0, b = 0, a = 0;
};

struct MeshComponent {
  uint32_t imageId = 0;  // 0: untextured
  uint8_t mode = 0;      // 1: quads of 4 indices, otherwise triangles of 3
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  uint8_t visible = 1;
};

// One value the game keeps across runs.
struct StoredValue {
  enum Kind : uint8_t { Int = 0, Float = 1, String = 2, Bool = 3 };
  Kind kind = Int;
  int64_t intValue = 0;
  double floatValue = 0;
  std::string stringValue;
  bool boolValue = false;
};
