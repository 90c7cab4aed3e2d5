/*
 * Turns a fixed table of signature texts into parsed entries and answers lookups by module and
 * name. The first call to apiCatalogue parses the rows, attaches picker kinds to their parameters
 * and finds an English summary in the member table or the engine's completion names; later calls
 * return the same list. findApiDoc walks that list, copies the matching entry and completes the
 * copy with translated text and, on request, a help reference. The shared list is constant once
 * built.
 */
#include "ui/code/api_catalogue.h"

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/code/assist/api_type_members.h"
#include "ui/code/assist/completion_candidates.h"
#include "ui/code/help_pages.h"

namespace klu::code {

namespace {

// One callable as written by hand. docSource has a small code of its own, read by findApiDoc: "-"
// means no help reference, an empty text or a lone "~" asks the help pages, and other text is the
// reference itself, less a leading "~". pickers holds "parameter:kind" pairs separated by commas,
// with "()" in place of the parameter for the call's result.
struct Row {
  const char* module;
  const char* signature;
  const char* docSource;
  const char* pickers;
};

// The names in a picker list must match the parsed parameter names, which carry no star:
// "props:properties" reaches *props. A pair that matches no parameter has no effect and raises no
// error.
const Row kRows[] = {
    {"World", "spawn(*, name=None, sprite=None, text=None, x=0.0, y=0.0, parent=None, layer=None, sound=None, music=None, map=None, body=None, **components)", "", ""},
    {"World", "destroy(entity)", "", ""},
    {"World", "all(*components, without=None)", "", "components:components"},
    {"World", "get(name)", "", "name:entity"},
    {"World", "near(x, y, radius, *components, without=None)", "", "components:components"},
    {"World", "pick(x, y, *components, w=1, h=1, without=None)", "", "components:components"},
    {"Entity", "tween(property, *, to, by, start, duration=1.0, ease=\"linear\", delay=0.0)", "", "property:properties,ease:ease"},
    {"Entity", "animate(*props, by, center, speed=1.0)", "", "props:properties"},
    {"Entity", "has(component)", "~", "component:components"},
    {"Entity", "all(*components, without=None)", "~", "components:components"},
    {"Tweens", "cancel(property=None)", "~reference/kelto/Entity#entitytweenscancel", "property:properties"},
    {"Animations", "cancel(property=None)", "~reference/kelto/Entity#entityanimationscancel", "property:properties"},
    {"Random", "seed(n)", "", ""},
    {"Random", "random()", "", ""},
    {"Random", "randint(a, b)", "", ""},
    {"Random", "choice(seq)", "", ""},
    {"Random", "uniform(a, b)", "-", ""},
    {"Random", "shuffle(items)", "-", ""},
    {"Camera", "shake(intensity, duration=8)", "", ""},
    {"Camera", "flash(color, duration=8)", "", "color:colour"},
    {"Draw", "line(x1, y1, x2, y2, *, color=(1,1,1,1), width=1)", "", "color:colour"},
    {"Draw", "polyline(points, *, color=(1,1,1,1), width=1, closed=False)", "", "color:colour,closed:bool"},
    {"Draw", "rect(x, y, width, height, *, fill=None, stroke=None, stroke_width=1)", "", "fill:colour,stroke:colour"},
    {"Draw", "triangle(x1, y1, x2, y2, x3, y3, *, fill=None, stroke=None, stroke_width=1)", "", "fill:colour,stroke:colour"},
    {"Draw", "circle(x, y, radius, *, fill=None, stroke=None, stroke_width=1, segments=12)", "", "fill:colour,stroke:colour"},
    {"GridMap", "set(*, row, column, tile, tag=None)", "reference/kelto/GridMap", "tile:tile_cell"},
    {"GridMap", "hit(x, y, w, h, tag=None)", "-", ""},
    {"GridMap", "get(row, column)", "reference/kelto/GridMap", ""},
    {"GridMap", "things()", "~reference/kelto/GridMap", ""},
    {"Mesh", "set_vertex(i, x, y, u=None, v=None, r=None, g=None, b=None, a=None)", "~reference/kelto/Mesh#component-properties", ""},
    {"Mesh", "count()", "~reference/kelto/Mesh#component-properties", ""},
    {"", "Sprite(image, *, tile=None, pivot=None, animation=None, loop=True, flip=False)", "", "image:image,tile:tile_rect,animation:animation,loop:bool,flip:bool"},
    {"", "Sound(filename, *, volume=1.0, pan=0.0, loop=False, delay=0.0, pitch=1.0)", "", "filename:sound,loop:bool"},
    {"", "Music(filename, *, volume=1.0, pan=0.0, loop=False)", "", "filename:music,loop:bool"},
    {"", "Text(content, *, font=\"_default\", color=None, align=\"left\")", "", "font:font,color:colour,align:align"},
    {"", "Color(r, g, b, a=1.0)", "-", "():colour"},
    {"", "GridMap(*, rows=None, columns=None, size=None, image=None, tilemap=None)", "", "image:image,tilemap:tilemap"},
    {"", "Mesh(*, points=None, vertices=None, indices=None, fill=None, image=None, mode=TRIANGLES)", "", "fill:colour,image:image"},
    {"", "Rect(width, height, *, fill=None, stroke=None, stroke_width=1, pivot=None)", "reference/kelto/Shapes#rectwidth-height-fillnone-strokenone-stroke_width1-pivotnone", "fill:colour,stroke:colour"},
    {"", "Triangle(x1, y1, x2, y2, x3, y3, *, fill=None, stroke=None, stroke_width=1)", "reference/kelto/Shapes#trianglex1-y1-x2-y2-x3-y3-fillnone-strokenone-stroke_width1", "fill:colour,stroke:colour"},
    {"", "Circle(radius, *, fill=None, stroke=None, stroke_width=1, segments=12)", "reference/kelto/Shapes#circleradius-fillnone-strokenone-stroke_width1-segments12", "fill:colour,stroke:colour"},
    {"", "Line(x1, y1, x2, y2, *, stroke=None, width=1)", "reference/kelto/Shapes#linex1-y1-x2-y2-strokenone-width1", "stroke:colour"},
    {"", "Polyline(points, *, stroke=None, width=1, closed=False, fill=None)", "reference/kelto/Shapes#polylinepoints-strokenone-width1-closedfalse-fillnone", "stroke:colour,closed:bool,fill:colour"},
};
// Adding or removing a row stops the build until this count is changed with it.
static_assert(sizeof kRows / sizeof kRows[0] == 43);

// Each round cuts one pair off the front of the list. For "property:properties,ease:ease" the
// first round gives property the kind kPickerProperties and leaves "ease:ease"; the second finds
// no comma, empties the list and so ends the loop. A pair without a colon is skipped, and an
// unknown kind name gives kPickerNone.
void applyPickers(ApiDoc& api, std::string_view list) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    size_t colon = item.find(':');
    if (item.empty() || colon == std::string_view::npos) continue;
    std::string_view name = item.substr(0, colon);
    PickerKind kind = pickerKindFromName(item.substr(colon + 1));
    if (name == "()") {
      api.resultPicker = kind;
      continue;
    }
    for (ApiParam& p : api.params)
      if (p.name == name) p.picker = kind;
  }
}

// The English summary the member table or the engine names give the entry.
std::string summaryFor(const std::string& module, const std::string& name) {
  // The loops run to the end, so the last of several equal names wins. A module without a member
  // table gives an empty summary and does not fall back on the global names.
  std::string found;
  if (!module.empty()) {
    if (const ApiType* t = findApiType(module))
      for (const ApiTypeMember& member : t->members)
        if (name == member.name) found = member.summary;
    return found;
  }
  for (const EngineCompletionName& n : engineCompletionNames)
    if (name == n.name) found = n.doc;
  return found;
}

}  // namespace

const std::vector<ApiEntry>& apiCatalogue() {
  static const std::vector<ApiEntry> catalogue = [] {
    std::vector<ApiEntry> list;
    for (const Row& r : kRows) {
      ApiEntry e;
      e.module = r.module;
      // Must come before the next steps: it resets the ApiDoc, which would wipe the pickers, and
      // it supplies the name that summaryFor looks up.
      parseSignature(r.signature, e.api);
      e.docSource = r.docSource;
      applyPickers(e.api, r.pickers);
      e.summarySource = summaryFor(e.module, e.api.name);
      list.push_back(std::move(e));
    }
    return list;
  }();
  return catalogue;
}

// Both parts must match because names repeat: "all" exists under World and Entity, "cancel" under
// Tweens and Animations. A constructor is found with an empty module.
bool findApiDoc(std::string_view module, std::string_view name, ApiDoc& out, bool withDoc) {
  for (const ApiEntry& e : apiCatalogue()) {
    if (e.module != module || e.api.name != name) continue;
    out = e.api;
    // The list keeps the English text and the translation is looked up on each call; without a
    // source the summary stays empty.
    if (!e.summarySource.empty())
      out.summary = l10n_text(e.summarySource.c_str());
    out.doc.clear();
    if (!withDoc) return true;
    if (e.docSource == "-") return true;
    if (e.docSource.empty() || e.docSource == "~") {
      // Without help pages the reference stays empty, and the function still returns true.
      if (const HelpPages* pages = helpPages()) out.doc = pages->symbolDoc(module, name);
    } else if (e.docSource[0] == '~') {
      out.doc = e.docSource.substr(1);
    } else {
      out.doc = e.docSource;
    }
    return true;
  }
  return false;
}

}  // namespace klu::code
