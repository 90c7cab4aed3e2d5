// The engine names table: its rows as the catalogue states them, the lookups
// by global name, scope, member and dotted path, and the button name lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "script/vm/engine_names.h"

namespace kelto_script {
namespace {

// Pins the table's size and its split: 131 rows with the global owner leave 121 that belong to
// some object's scope. Adding or removing a row means changing these counts, and also the row
// numbers that the tests below spell out.
TEST(EngineNames, HoldsAllRowsAndTheGlobalNames) {
  const EngineNames names;
  EXPECT_EQ(names.rows().size(), 252u);
  const auto globals = std::count_if(names.rows().begin(), names.rows().end(),
                                     [](const EngineName& row) { return row.owner == kScopeGlobal; });
  EXPECT_EQ(globals, 131);
  int found = 0;
  // A row counts only when find returns its own index. Member rows such as x or pos get -1, which
  // never equals an index, and of two global rows sharing a name at most one could count, so
  // reaching 131 shows that the global names are unique.
  for (std::size_t i = 0; i < names.rows().size(); ++i)
    if (names.find(names.rows()[i].name) == static_cast<int>(i)) ++found;
  EXPECT_EQ(found, 131);
}

// Rows as the catalogue states them: name, owner, kind, flags as built in,
// argument range, keywords, value type and result code.
TEST(EngineNames, RowsMatchTheCatalogue) {
  // The columns are plain numbers, so a renumbered scope, kind or flag shows up here even if the
  // code using its constant still compiles. Owner 0 is the global scope and owner 1 the entity's,
  // as the rows for world and x show.
  struct Case {
    int row;
    std::string_view name;
    int owner, kind, flags, min_args, max_args;
    std::string_view keywords;
    int value_type, result_type;
  };
  // Flags are sums of bits: 1 readable, 2 writable, 4 any argument count, 8 open keywords, 16
  // hidden. So tween's 12 is 4 + 8, the pseudo-rows' 17 is 16 + 1, and a plain read-write member
  // such as x has 3. The rows here that take any count have 255 as their max_args.
  const Case cases[] = {
      {0, "world", 0, 1, 0, 0, 0, "", 0, 0},
      {8, "net", 0, 1, 0, 0, 0, "", 0, 0},
      {10, "world.spawn", 0, 0, 8, 0, 0, "", 0, 6},
      {11, "world.destroy", 0, 0, 0, 1, 1, "", 0, 1},
      {12, "world.all", 0, 0, 4, 0, 255, "without", 0, 9},
      {13, "world.get", 0, 0, 0, 0, 1, "name", 0, 6},
      {14, "world.near", 0, 0, 0, 3, 19, "without", 0, 9},
      {15, "world.pick", 0, 0, 0, 2, 18, "w,h,layer,without", 0, 9},
      {18, "time.dt", 0, 3, 1, 0, 0, "", 0, 0},
      {21, "screen.height", 0, 3, 1, 0, 0, "", 0, 0},
      {22, "input.keyboard", 0, 3, 1, 0, 0, "", 12, 0},
      {25, "input.gamepads", 0, 3, 1, 0, 0, "", 15, 0},
      {26, "pos", 13, 3, 1, 0, 0, "", 0, 0},
      {31, "text", 12, 3, 1, 0, 0, "", 0, 0},
      {41, "ended", 14, 3, 1, 0, 0, "", 0, 0},
      {44, "right_stick", 15, 3, 1, 0, 0, "", 0, 0},
      {50, "frames", 16, 3, 1, 0, 0, "", 0, 0},
      {54, "random.choice", 0, 0, 0, 1, 1, "", 0, 0},
      {58, "storage.load", 0, 0, 0, 1, 2, "", 0, 0},
      {64, "draw.circle", 0, 0, 0, 3, 3, "fill,stroke,stroke_width,segments", 0, 1},
      {66, "draw.polyline", 0, 0, 0, 1, 1, "color,width,closed", 0, 1},
      {67, "render.enabled", 0, 3, 3, 0, 0, "", 0, 0},
      {72, "render.aberration", 0, 3, 1, 0, 0, "", 11, 0},
      {74, "intensity", 11, 3, 3, 0, 0, "", 0, 0},
      {75, "<button>", 0, 3, 17, 0, 0, "", 16, 0},
      {76, "Sprite", 0, 2, 0, 0, 1, "image,tile,pivot,animation,loop,flip", 0, 0},
      {84, "GridMap", 0, 2, 0, 0, 0,
       "tilemap,tiles,columns,rows,size,image,tile_width,tile_height,wrap_x,wrap_y", 0, 0},
      {86, "Color", 0, 2, 0, 0, 4, "", 0, 0},
      {89, "FloatBuffer", 0, 2, 0, 0, 1, "", 17, 0},
      {91, "Mesh", 0, 2, 0, 0, 0, "points,vertices,indices,fill,image,mode", 19, 0},
      {97, "Vector4i", 0, 2, 0, 0, 4, "", 0, 0},
      {98, "x", 1, 3, 3, 0, 0, "", 0, 0},
      {104, "is_visible", 1, 3, 1, 0, 0, "", 0, 0},
      {110, "sprite", 1, 3, 3, 0, 0, "", 0, 0},
      {111, "text", 1, 3, 3, 0, 0, "", 6, 0},
      {117, "map", 1, 3, 3, 0, 0, "", 8, 0},
      {120, "animations", 1, 3, 1, 0, 0, "", 21, 0},
      {122, "all", 1, 0, 4, 0, 255, "without,include_self", 0, 9},
      {123, "tween", 1, 0, 12, 0, 255, "to,by,start,duration,ease,delay", 0, 1},
      {124, "animate", 1, 0, 4, 0, 255, "by,center,speed", 0, 1},
      {128, "duration", 2, 3, 3, 0, 0, "", 0, 0},
      {131, "pitch", 2, 3, 3, 0, 0, "", 0, 0},
      {135, "time", 3, 3, 1, 0, 0, "", 0, 0},
      {146, "channels", 3, 3, 1, 0, 0, "", 4, 0},
      {148, "volume", 4, 3, 3, 0, 0, "", 0, 0},
      {150, "shake", 5, 0, 0, 1, 2, "", 0, 1},
      {155, "align", 6, 3, 3, 0, 0, "", 0, 0},
      {157, "size", 7, 3, 1, 0, 0, "", 0, 0},
      {166, "set", 8, 0, 0, 0, 0, "row,column,tile,tag,type", 0, 1},
      {168, "things", 8, 0, 0, 0, 0, "", 0, 8},
      {169, "props", 8, 0, 0, 0, 2, "row,column", 0, 11},
      {170, "hit", 8, 0, 0, 0, 5, "x,y,w,h,width,height,tag", 0, 0},
      {174, "finished", 9, 3, 1, 0, 0, "", 0, 0},
      {175, "<tilehit>", 0, 3, 17, 0, 0, "", 10, 0},
      {178, "tag", 10, 3, 1, 0, 0, "", 0, 0},
      {181, "append", 18, 0, 0, 1, 1, "", 0, 1},
      {184, "vertices", 19, 3, 2, 0, 0, "", 0, 0},
      {186, "visible", 19, 3, 3, 0, 0, "", 0, 0},
      {187, "mode", 19, 3, 1, 0, 0, "", 0, 0},
      {188, "TRIANGLES", 0, 3, 1, 0, 0, "", 0, 0},
      {190, "set_vertex", 19, 0, 0, 3, 9, "", 0, 1},
      {191, "count", 19, 0, 0, 0, 0, "", 0, 3},
      {193, "cancel", 21, 0, 0, 0, 1, "", 0, 1},
      {194, "cancel", 1, 0, 0, 0, 1, "", 0, 1},
      {196, "struct.pack", 0, 0, 0, 1, 16, "", 0, 10},
      {197, "struct.unpack", 0, 0, 0, 2, 2, "", 0, 9},
      {207, "math.atan2", 0, 0, 0, 2, 2, "", 0, 0},
      {211, "math.log", 0, 0, 0, 1, 2, "", 0, 4},
      {216, "math.trunc", 0, 0, 0, 1, 1, "", 0, 3},
      {225, "math.tau", 0, 3, 1, 0, 0, "", 0, 0},
      {227, "math.isclose", 0, 0, 0, 2, 2, "", 0, 2},
      {232, "math.dist", 0, 0, 0, 2, 2, "", 0, 4},
      {233, "net.connect", 0, 0, 0, 1, 2, "mode,port", 0, 2},
      {237, "net.recv", 0, 0, 0, 0, 0, "", 0, 0},
      {240, "net.status", 0, 3, 1, 0, 0, "", 0, 0},
      {250, "net.STEAM", 0, 3, 1, 0, 0, "", 0, 0},
      {251, "log", 0, 0, 0, 1, 1, "", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + std::string(c.name));
    // Reads the static table and not a built EngineNames, because building one adds the hidden bit
    // to the net rows. net.connect is expected to have flags 0 here, which would fail against
    // names.rows().
    const EngineName& row = kEngineNameRows[static_cast<std::size_t>(c.row)];
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.owner, c.owner);
    EXPECT_EQ(row.kind, c.kind);
    EXPECT_EQ(row.flags, c.flags);
    EXPECT_EQ(row.min_args, c.min_args);
    EXPECT_EQ(row.max_args, c.max_args);
    EXPECT_EQ(row.keywords, c.keywords);
    EXPECT_EQ(row.value_type, c.value_type);
    EXPECT_EQ(row.result_type, c.result_type);
  }
}

// Spot checks of the exact wording, followed by a check of form over the whole table. Rewording
// one of the listed docs means changing it here too, while any other doc only has to keep to the
// form.
TEST(EngineNames, CataloguesTellingDocTexts) {
  struct Case {
    int row;
    std::string_view doc;
  };
  const Case cases[] = {
      {11, "Destroy an entity. Destroying one that is already gone does nothing."},
      {13, "The entity with this name, or the null entity, which is None (`is None` holds)."},
      {14, "Entities within a radius of a point, nearest first."},
      {101, "Scale, a number or a Vector2."},
      {104, "Whether this entity and every ancestor are visible."},
      {108, "Parent entity, or the null entity."},
      {131, "Playback rate, 0.25 to 4: 2 an octave up."},
      {139, "Speed multiplier; does not change pitch."},
      {141, "Beats since playback began; set it to seek."},
      {142, "Bars since playback began; set it to seek to a bar line."},
      {50, "Frames held; 0 on the frame it went down."},
      {184, "Replace every vertex (8 floats each)."},
      {187, "TRIANGLES or QUADS."},
      {74, "Effect strength, 0 to 1."},
      {75, "A key or button state."},
      {175, "A tile a body has hit."},
      {251, "Write a line to the console."},
      {12, "Every entity carrying the named components."},
      {122, "Descendants carrying the named components."},
      {15, "Entities at a point or in a rect."},
      {83, "Tile-collision physics body."},
      {84, "A tile map."},
  };
  for (const Case& c : cases) EXPECT_EQ(kEngineNameRows[static_cast<std::size_t>(c.row)].doc, c.doc);
  // Every row has a one-line sentence.
  for (const EngineName& row : kEngineNameRows) {
    SCOPED_TRACE(std::string(row.name));
    // This has to be an ASSERT: front() and back() below are undefined on an empty string_view, so
    // the test must stop at an empty doc.
    ASSERT_FALSE(row.doc.empty());
    // The cast keeps isupper defined for bytes above 127, where a plain char may be negative. A
    // doc may also open with a lower-case e, the one exception to the capital letter.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(row.doc.front())) || row.doc.front() == 'e');
    EXPECT_EQ(row.doc.back(), '.');
    EXPECT_EQ(row.doc.find('\n'), std::string_view::npos);
  }
}

// Hidden only for the pseudo-rows; write-only only for three mesh members;
// an open argument count only where the catalogue says "any".
TEST(EngineNames, FlagsAppearOnlyWhereStated) {
  // These totals come from the static table, before any net row is hidden, which is why hidden can
  // be as low as 2. A new row that carries one of these flags has to raise its total below.
  int hidden = 0, write_only = 0, any_args = 0, open_keywords = 0;
  for (const EngineName& row : kEngineNameRows) {
    hidden += (row.flags & kHidden) ? 1 : 0;
    // Masking with both bits and comparing with kWritable alone demands that the readable bit is
    // clear. Flags of 2 count, while 3, for a member that can be read and written, does not.
    write_only += (row.flags & (kReadable | kWritable)) == kWritable ? 1 : 0;
    any_args += (row.flags & kAnyArgs) ? 1 : 0;
    open_keywords += (row.flags & kOpenKeywords) ? 1 : 0;
    // Holds in both directions: a value must be readable or writable, and a function, type or
    // module must be neither. A value row left with flags 0 fails here, as does a function row
    // marked readable.
    EXPECT_EQ((row.flags & (kReadable | kWritable)) != 0, row.kind == kEngineValue) << row.name;
  }
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(write_only, 3);
  EXPECT_EQ(any_args, 4);  // world.all, all, tween, animate
  EXPECT_EQ(open_keywords, 2);
}

// A dotted name is matched as one whole string, so world.spawn is row 10 while world. with nothing
// after the dot gets -1, not the row of world. Matching is by exact case, and x and pos get -1
// although the table has member rows with those names.
TEST(EngineNames, FindAnswersGlobalsOnly) {
  const EngineNames names;
  struct Case {
    std::string_view name;
    int row;
  };
  const Case cases[] = {
      {"world", 0},        {"world.spawn", 10}, {"x", -1},         {"pos", -1},
      {"struct", 195},     {"log", 251},        {"TRIANGLES", 188}, {"QUADS", 189},
      {"Vector4i", 97},    {"math.dist", 232},  {"net.STEAM", 250}, {"<button>", 75},
      {"<tilehit>", 175},  {"World", -1},       {"Entity", -1},     {"", -1},
      {"World.spawn", -1}, {"world.", -1},      {"draw.rect", 63},  {"storage.clear", 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(names.find(c.name), c.row);
  }
}

// One name may stand in several scopes, each with its own row: cancel is 192, 193 or 194 depending
// on which scope is asked. A search never falls back to the globals, so world is not found in the
// entity scope.
TEST(EngineNames, FindInLooksInOneScope) {
  const EngineNames names;
  EXPECT_EQ(names.find_in(kScopeEntity, "x"), 98);
  EXPECT_EQ(names.find_in(kScopeEntity, "cancel"), 194);
  EXPECT_EQ(names.find_in(kScopeTweens, "cancel"), 192);
  EXPECT_EQ(names.find_in(kScopeAnimations, "cancel"), 193);
  EXPECT_EQ(names.find_in(kScopeSound, "volume"), 125);
  EXPECT_EQ(names.find_in(kScopeMusic, "volume"), 133);
  EXPECT_EQ(names.find_in(kScopeMusicChannel, "volume"), 148);
  EXPECT_EQ(names.find_in(kScopeButton, "frames"), 50);
  EXPECT_EQ(names.find_in(kScopeTouches, "frames"), 35);
  EXPECT_EQ(names.find_in(kScopeGlobal, "world"), 0);
  EXPECT_EQ(names.find_in(kScopeEntity, "world"), -1);
  // Button names are not rows of the table, so the mouse scope has no left, although
  // is_engine_path accepts input.mouse.left.
  EXPECT_EQ(names.find_in(kScopeMouse, "left"), -1);
}

// Member goes one step from a row to a row. From a module it finds the dotted global, so world and
// spawn give row 10; from a value or type it finds a row whose owner equals the first row's
// value_type, so input.keyboard, of type 12, and text give row 31, owned by 12.
TEST(EngineNames, MemberFollowsModulesAndObjectTypes) {
  const EngineNames names;
  struct Case {
    int row;
    std::string_view name;
    int member;
  };
  // Steps can be chained: 7 and bloom give 68, then 68 and intensity give 74. Rows -1 and 252,
  // just outside the table on either side, answer -1, so a failed lookup can be passed straight
  // in. log has no value type, so x is not found on it.
  const Case cases[] = {
      {0, "spawn", 10},     {22, "text", 31},      {22, "space", -1},   {-1, "spawn", -1},
      {252, "text", -1},    {7, "bloom", 68},      {68, "intensity", 74}, {23, "pos", 26},
      {25, "left_stick", 43}, {113, "pitch", 131}, {114, "channels", 146}, {146, "volume", 148},
      {9, "pi", 199},       {195, "pack", 196},    {8, "send", 235},    {0, "nothing", -1},
      {111, "content", 152}, {75, "pressed", 46},  {175, "row", 176},   {91, "append", -1},
      {89, "append", 179},  {90, "clear", 182},    {112, "set_vertex", 190}, {251, "x", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + std::string(c.name));
    EXPECT_EQ(names.member(c.row, c.name), c.member);
  }
}

// Compares the static table with a built copy, row by row, to show that building adds the hidden
// bit to the net rows and changes no other flags.
TEST(EngineNames, NetRowsAreHiddenOnceBuilt) {
  const EngineNames names;
  EXPECT_EQ(kEngineNameRows[240].flags & kHidden, 0);
  EXPECT_NE(names.rows()[240].flags & kHidden, 0);
  for (std::size_t i = 0; i < names.rows().size(); ++i) {
    const EngineName& row = names.rows()[i];
    // The prefix includes the dot, so a global whose name merely began with those three letters
    // would not be taken for part of the module.
    const bool net = row.name == "net" || row.name.starts_with("net.");
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(row.flags, net ? (kEngineNameRows[i].flags | kHidden) : kEngineNameRows[i].flags);
  }
  const auto& listed = names.listed_names();
  const auto& global = names.global_names();
  // Hidden names leave listed_names but stay in global_names, so net can still be looked up by
  // name while a listing of the names omits it.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "net"), 0);
  EXPECT_EQ(std::count(global.begin(), global.end(), "net"), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "<button>"), 0);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "<tilehit>"), 0);
}

TEST(EngineNames, NameListsAreSortedByBytes) {
  const EngineNames names;
  const auto& global = names.global_names();
  ASSERT_EQ(global.size(), 38u);  // 11 modules, 22 types, 2 mesh modes, log, 2 pseudo-rows
  // The 38 global names less the three hidden ones: net and the two pseudo-rows.
  EXPECT_EQ(names.listed_names().size(), 35u);
  const std::string_view first[] = {"<button>", "<tilehit>", "Camera", "Circle", "Color"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(global[i], first[i]);
  EXPECT_TRUE(std::is_sorted(global.begin(), global.end()));
  EXPECT_TRUE(std::is_sorted(names.listed_names().begin(), names.listed_names().end()));
  const auto draw = std::find(global.begin(), global.end(), "draw");
  ASSERT_NE(draw, global.end());
  // In byte order < comes before the capitals and the capitals before the small letters. draw is
  // the first small-letter name, so a name must start with a capital exactly when it stands before
  // draw; the pseudo-rows are skipped because they start with neither.
  for (auto it = global.begin(); it != global.end(); ++it) {
    if (it->front() == '<') continue;
    EXPECT_EQ(std::isupper(static_cast<unsigned char>(it->front())) != 0, it < draw) << *it;
  }
  // Only undotted names belong in the list: world is there, but world.spawn is not, even though
  // its row has the global owner too.
  for (std::string_view name : global) EXPECT_EQ(name.find('.'), std::string_view::npos) << name;
}

// A path is judged from its first part to its last, and each part must be found. Unlike find, this
// also accepts key, mouse and gamepad button names, which have no rows.
TEST(EngineNames, EnginePathsFollowRowsAndButtonNames) {
  const EngineNames names;
  struct Case {
    std::string_view path;
    bool engine;
  };
  // Some paths are refused although member would follow them: input.keyboard.text is false while
  // member(22, "text") is 31, and nothing may follow a button name, so
  // input.keyboard.space.pressed is false. Empty parts fail wherever they stand, as in draw..rect
  // or a trailing dot, and x fails because it is only a member.
  const Case cases[] = {
      {"input.keyboard.text", false},
      {"input.keyboard.space", true},
      {"input.keyboard.print_screen", true},
      {"input.keyboard.Space", false},
      {"input.keyboard.", false},
      {"input.gamepads.left_stick_button", true},
      {"input.gamepads.left_stick", true},
      {"input.gamepads.a.pressed", false},
      {"input.mouse.pos", true},
      {"input.mouse.left", true},
      {"input.mouse.middle.down", false},
      {"input.keyboard.space.pressed", false},
      {"world.nothing", false},
      {"", false},
      {".", false},
      {"world", true},
      {"world.spawn", true},
      {"render.bloom.intensity", true},
      {"render.bloom.intensity.x", false},
      {"draw..rect", false},
      {"x", false},
      {"input", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path));
    EXPECT_EQ(names.is_engine_path(c.path), c.engine);
  }
}

// Pins the positions as well as the names, because the index is what callers get back. A key
// inserted in the middle of the list would shift each one after it: the 26 letters fill 0 to 25,
// which puts num_0 at 26.
TEST(EngineNames, ButtonNameLists) {
  EXPECT_EQ(gamepad_button_index("left_stick_button"), 7);
  EXPECT_EQ(gamepad_button_index("LB"), -1);
  EXPECT_EQ(gamepad_button_index("lb"), 9);
  EXPECT_EQ(mouse_button_index("middle"), 1);
  EXPECT_EQ(mouse_button_index("Middle"), -1);
  EXPECT_EQ(key_index("print_screen"), 91);
  EXPECT_EQ(key_index(""), -1);
  EXPECT_EQ(key_index("a"), 0);
  EXPECT_EQ(key_index("z"), 25);
  EXPECT_EQ(key_index("num_0"), 26);
  EXPECT_EQ(key_index("f1"), 36);
  EXPECT_EQ(key_index("keypad_0"), 48);
  EXPECT_EQ(key_index("keypad_add"), 58);
  EXPECT_EQ(key_index("up"), 64);
  EXPECT_EQ(key_index("page_down"), 78);
  EXPECT_EQ(key_index("left_shift"), 79);
  EXPECT_EQ(key_index("caps_lock"), 87);
  EXPECT_EQ(key_index("apostrophe"), 92);
  EXPECT_EQ(key_index("slash"), 102);
  EXPECT_EQ(key_count(), 103);
  EXPECT_EQ(gamepad_button_count(), 17);
  EXPECT_EQ(key_name(102), "slash");
  // An index past either end gives an empty name, and key_index turns an empty name into -1, so a
  // bad index never comes back as a real key.
  EXPECT_EQ(key_name(103), "");
  EXPECT_EQ(key_name(-1), "");
  EXPECT_EQ(mouse_button_name(2), "right");
  EXPECT_EQ(mouse_button_name(3), "");
  EXPECT_EQ(gamepad_button_name(16), "right");
  EXPECT_EQ(gamepad_button_name(17), "");
  // The round trip also rules out repeated names: two keys with the same name would both come back
  // as one index, and the other would fail.
  for (int i = 0; i < key_count(); ++i) EXPECT_EQ(key_index(key_name(i)), i);
  for (int i = 0; i < gamepad_button_count(); ++i) EXPECT_EQ(gamepad_button_index(gamepad_button_name(i)), i);
}

}  // namespace
}  // namespace kelto_script
