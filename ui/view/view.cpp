/*
 * Keeps a view's state between frames and turns it into the record a shell reads. Setters ignore
 * unchanged values and mostly just raise the redraw or relayout flag, which needsFrame() reports.
 * frame() then steps the scroll, catches up with settings, theme and layout, lets draw() collect
 * layers through layer() and frameLayer(), and fills the one record the view owns. Layers live as
 * long as the view and keep their commands until their key or rectangle changes, while a frame's
 * item list lives in an arena reset at the next frame. attach() must come before the first frame,
 * as it sets the theme.
 */
#include "ui/view/view.h"

#include <algorithm>
#include <cstring>

#include "support/view_generation.h"
#include "project/app_settings/app_settings.h"
#include "ui/theme/theme_colours.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

// Process-wide, window thread only: the shell keys its per-view caches with it.
int32_t g_viewSerial = 0;

constexpr float kDesktopTarget = 24;
constexpr float kTouchTarget = 44;

}  // namespace

View::View() {
  serial = ++g_viewSerial;
  elements.minTarget = kDesktopTarget;
}

// Layers are built by placement new in allocator memory, so each is destroyed by hand and its
// block given back with the size it was taken with.
View::~View() {
  for (Layer* l : layers_) {
    l->list.release();
    l->~Layer();
    giveMemory(allocator, l, sizeof(Layer));
  }
  layers_.release();
  Arena::release(&frameArena_);
  // The element list, request, node and text buffers free themselves through the view's allocator.
}

// Size, platform, insets, sheet and scroll position keep their values here.
void View::attach(int viewKind, const KLUPlatform* platformRecord, const Allocator* a) {
  kind = viewKind;
  measure = platformRecord ? TextMeasure{platformRecord->measureUser, platformRecord->measure} : TextMeasure{};
  allocator = allocatorOrDefault(a);
  systemDark = 1;
  dark = settings::wantsDark(true);
  theme = themeColours(dark);
  touch = focused = 0;
  redraw = relayout = 1;
  seenViewsGeneration = viewGeneration();
  seenThemeGeneration = themeGeneration();
  seenSettingsRevision = 0;  // the first refresh runs the settings hook
  Arena::release(&frameArena_);
  Arena::init(&frameArena_, 0x10000);
  elements.init(allocator);
  elements.minTarget = kDesktopTarget;
  layers_.release();
  layers_.allocator = allocator;
  hoverId = pressedId = focusId = 0;
  pressedInside = pointerInside = tapPending = replaying = panning = 0;
  panPhase = 1;
  menuRows_.allocator = menuPool_.allocator = nodes_.allocator = nodePool_.allocator = allocator;
  textInputText_.allocator = textInputLabel_.allocator = allocator;
  shellText_.allocator = shellData_.allocator = allocator;
  clearRequests();
}

// An id of 0 means no request is pending. The source request and requestCounter_ are left as they
// are.
void View::clearRequests() {
  menuId_ = textInputId_ = shellRequestId_ = 0;
  menuRows_.clear();
  menuPool_.clear();
  for (TextBuffer* t : {&textInputText_, &textInputLabel_, &shellText_, &shellData_}) {
    t->reserve(8);
    t->set("");
  }
}

// onResize runs with the new size stored but the old elements still in place, since layout waits
// for refresh().
void View::setSize(float w, float h) {
  if (w == width && h == height) return;
  const float oldWidth = width, oldHeight = height;
  width = elements.width = w;
  height = elements.height = h;
  relayout = redraw = 1;
  onResize(oldWidth, oldHeight);
}

void View::setSystemDark(int value) {
  uint8_t system = value ? 1 : 0;
  if (system == systemDark) return;
  systemDark = system;
  bool wanted = settings::wantsDark(systemDark);
  if (wanted != bool(dark)) {
    dark = wanted;
    theme = themeColours(dark);
    redraw = 1;
  }
}

// A negative number converted to unsigned becomes huge, so the one upper check refuses it too.
void View::setPlatform(unsigned value) {
  if (value > 3 || int32_t(value) == platform) return;
  platform = static_cast<int32_t>(value);
  relayout = redraw = 1;
}

void View::setTouch(bool value) {
  if (value == bool(touch)) return;
  touch = value;
  elements.minTarget = value ? kTouchTarget : kDesktopTarget;
  relayout = redraw = 1;
}

void View::setFocused(bool value) {
  if (value == bool(focused)) return;
  focused = value;
  redraw = 1;
}

// Null stands for default insets. A field added to Insets must join this comparison, or a change
// in it alone never reaches onInsetsChanged.
void View::setInsets(const Insets* value) {
  Insets next = value ? *value : Insets{};
  if (next.hasTray == insets.hasTray && next.trayTop == insets.trayTop &&
      next.handleBottom == insets.handleBottom && next.selectedSection == insets.selectedSection &&
      next.trayState == insets.trayState) {
    return;
  }
  insets = next;
  onInsetsChanged(&insets, insets.trayState);
}

void View::setSheet(bool value) {
  if (value == bool(sheet)) return;
  sheet = value;
  relayout = redraw = 1;
}

// Only compares the seen counters; refresh() is what brings them up to date.
bool View::needsFrame() {
  if (redraw || relayout || seenViewsGeneration != viewGeneration() ||
      seenThemeGeneration != themeGeneration() || seenSettingsRevision != settings::revision() ||
      wantsFrame()) {
    return true;
  }
  return isScrolling();
}

// Settings, theme and views are settled first so that layout() works with current values. A new
// views generation raises only relayout, yet layers are still redrawn because layer() mixes that
// generation into their keys.
void View::refresh() {
  if (seenSettingsRevision != settings::revision()) {
    seenSettingsRevision = settings::revision();
    bool wanted = settings::wantsDark(systemDark);
    if (wanted != bool(dark)) {
      dark = wanted;
      theme = themeColours(dark);
    }
    onSettingsChanged();
    relayout = redraw = 1;
  }
  if (seenThemeGeneration != themeGeneration()) {
    seenThemeGeneration = themeGeneration();
    theme = themeColours(dark);
    redraw = 1;
  }
  if (seenViewsGeneration != viewGeneration()) {
    seenViewsGeneration = viewGeneration();
    relayout = 1;
  }
  if (!relayout) return;
  elements.clear();
  contentHeight = 0;
  layout();
  // Cleared before laidOut(), so a relayout asked for there or in a later step waits for the next
  // refresh, while one asked for inside layout() is dropped.
  relayout = 0;
  laidOut();
  // Clamps the old position to the new content: at 300, with content now 500 high in a view of
  // 400, it becomes 100. The steps below read scrollY, so this comes first, and gone ids are
  // dropped before the hover test because a stale pressedId would block it.
  scrollTo(scrollY);
  forgetGoneElements();
  refreshHover();
  followTextInputField();
}

void View::followTextInputField() {
  const int at = textInputId_ && textInputElement_ ? elements.indexOf(textInputElement_) : -1;
  if (at < 0) return;
  const Element& e = elements[uint32_t(at)];
  // A scrolling field is kept in content coordinates, since frame() subtracts the scroll; any
  // other is stored where it is on screen.
  textInputRect_ = textInputScrolls_ ? e.rect : elements.screenRect(e, scrollY);
}

void View::forgetGoneElements() {
  for (uint32_t* id : {&hoverId, &pressedId, &focusId}) {
    if (*id && elements.indexOf(*id) < 0) *id = 0;
  }
}

// Finds what lies under a resting pointer after the content moved. A press keeps its hover, and
// touch has none to refresh.
void View::refreshHover() {
  if (!pointerInside || pressedId || touchNow()) return;
  int hit = elements.hitTest(lastX, lastY, scrollY, 0);
  uint32_t id = hit >= 0 ? elements[hit].id : 0;
  if (id == hoverId) return;
  hoverId = id;
  pointerShape = hit < 0 ? 0 : elements[hit].kind == kRoleTextField ? 2 : 1;
  redraw = 1;
}

// The returned record and its entries hold until the next call, which resets the arena and refills
// the same record.
const KLUFrame* View::frame(double time) {
  stepScroll(time);
  refresh();
  Arena::reset(&frameArena_);
  // The old items lay in the arena just reset, so the capacity must drop to 0 too, or layer()
  // would write into reclaimed memory.
  items_ = nullptr;
  itemCount_ = itemCapacity_ = 0;
  ++frameCounter;
  for (Layer* l : layers_) l->used = 0;

  draw(time);

  KLULayerEntry* entries = nullptr;
  if (itemCount_) {
    entries = static_cast<KLULayerEntry*>(
        takeArenaMemory(&frameArena_, sizeof(KLULayerEntry) * itemCount_, alignof(KLULayerEntry)));
    // List pointers and counts are read only after draw(), as a list can still grow while it is
    // being filled.
    for (uint32_t i = 0; i < itemCount_; ++i) {
      const LayerItem& it = items_[i];
      entries[i] = KLULayerEntry{it.id,
                                 it.version,
                                 it.flags,
                                 it.list->count(),
                                 {it.rect.left, it.rect.top, it.rect.right, it.rect.bottom},
                                 it.list->commands(),
                                 it.list->textPool(),
                                 it.list->textLength(),
                                 it.offsetX,
                                 it.offsetY,
                                 0.0};
    }
  }
  KLUFrame& f = record_;
  f.layers = entries;
  f.layerCount = itemCount_;
  f.pointerShape = pointerShape;
  f.background = background ? background : theme[kGround];
  f.contentScale = 1.0;
  f.scrollX = 0;
  f.scrollY = scrollY;
  f.scrollTick = 0;
  f.pointsPerTick = 1;
  f.timelineX = 0;
  f.width = width;
  f.height = height;
  f.menuRequest = menuId_;
  f.menuRowCount = menuRows_.count;
  f.menuRows = menuRows_.count ? menuRows_.data : nullptr;
  f.menuX = menuX_;
  f.menuY = menuY_;
  f.textInputRequest = textInputId_;
  // With a field top of 500 and scrollY 120, the shell gets 380.
  float shift = textInputScrolls_ ? scrollY : 0;
  f.textInputRect[0] = textInputRect_.left;
  f.textInputRect[1] = textInputRect_.top - shift;
  f.textInputRect[2] = textInputRect_.width();
  f.textInputRect[3] = textInputRect_.height();
  f.textInputText = textInputText_.c_str();
  f.textInputLabel = textInputLabel_.c_str();
  f.textInputOption = textInputOption_;
  f.shellRequest = shellRequestId_;
  f.shellRequestKind = shellKind_;
  f.shellRequestText = shellText_.c_str();
  f.shellRequestData = shellData_.c_str();
  f.sourceRequest = sourceRequestId_;
  f.sourceLine = sourceLine_;
  f.sourceColumn = sourceColumn_;
  f.sourceModule = sourceModule_.c_str();
  f.showsGame = gameArea.mode;
  f.gameValue = gameArea.session;
  f.gameRequest = gameArea.changes;
  for (int i = 0; i < 4; ++i) f.gameRect[i] = gameArea.rect[i];
  f.gameLayerIndex = gameArea.layerIndex;
  // Cleared last, so a redraw raised during draw() is lost; a view that needs another frame says
  // so through wantsFrame().
  redraw = 0;
  return &record_;
}

void View::postSourceRequest(uint32_t id, const std::string& module, int32_t line, int32_t column) {
  sourceRequestId_ = id;
  sourceModule_ = module.empty() ? "main" : module;
  sourceLine_ = line;
  sourceColumn_ = column;
  redraw = 1;
}

// Appearance, touch and the seen counters are mixed into the key, so callers pass only what their
// own content depends on. A null rectangle covers the whole view, so a resize redraws such a
// layer. Offsets are not in the key and move a layer without redrawing it.
CommandBuffer* View::layer(int id, uint64_t key, int flags, const Rect* rect, bool* changed) {
  uint64_t k = hashValue(kFnv1aOffsetBasis, key);
  k = hashValue(k, dark);
  k = hashValue(k, touch);
  k = hashValue(k, seenViewsGeneration);
  k = hashValue(k, seenThemeGeneration);
  k = hashValue(k, seenSettingsRevision);
  Rect r = rect ? *rect : Rect{0, 0, width, height};

  Layer* l = nullptr;
  for (Layer* candidate : layers_) {
    if (candidate->id == id) {
      l = candidate;
      break;
    }
  }
  bool isChanged;
  if (!l) {
    // Each layer has its own block, so list pointers held by items and callers stay valid when
    // layers_ grows.
    l = new (takeMemory(allocator, sizeof(Layer), alignof(Layer))) Layer{};
    l->id = id;
    l->list.init(allocator);
    layers_.push(l);
    isChanged = true;
  } else {
    isChanged = l->key != k || std::memcmp(&l->rect, &r, sizeof r) != 0;
  }
  // The list is emptied here, so the caller must fill it whenever *changed is true; otherwise the
  // earlier commands are shown again.
  if (isChanged) {
    l->key = k;
    ++l->version;
    l->list.clear();
    ++layerRedraws;
  }
  l->flags = flags & ~kLayerEveryFrame;
  l->rect = r;
  l->used = 1;

  if (itemCount_ == itemCapacity_) {
    uint32_t c = grownCapacity(itemCapacity_, uint64_t{itemCount_} + 1, 16);
    auto* grown = static_cast<LayerItem*>(takeArenaMemory(&frameArena_, sizeof(LayerItem) * c, alignof(LayerItem)));
    if (itemCount_) std::memcpy(grown, items_, sizeof(LayerItem) * itemCount_);
    items_ = grown;
    itemCapacity_ = c;
  }
  items_[itemCount_++] = LayerItem{&l->list, l->id, l->version, l->flags, r, 0, 0};
  *changed = isChanged;
  return &l->list;
}

// The frame counter in the key's upper half makes it new each frame. Ask for an id once per frame:
// a second call finds the same key, gets the filled list back and still lowers the count.
CommandBuffer* View::frameLayer(int id, int flags, const Rect* rect) {
  bool changed;
  CommandBuffer* list = layer(id, (uint64_t{frameCounter} << 32) + 24301, flags, rect, &changed);
  // A layer drawn every frame is not counted as a retained redraw.
  --layerRedraws;
  items_[itemCount_ - 1].flags = flags | kLayerEveryFrame;
  return list;
}

// Offsets start at 0 each frame, so call this during draw(), after the layer was asked for.
void View::setLayerOffset(int id, float dx, float dy) {
  for (uint32_t i = 0; i < itemCount_; ++i) {
    if (items_[i].id == id) {
      items_[i].offsetX = dx;
      items_[i].offsetY = dy;
    }
  }
}

ScrollBounds View::scrollBoundsY() const {
  bool taller = contentHeight > height;
  return ScrollBounds{0, taller ? contentHeight - height : 0, height, uint8_t(taller ? 1 : 0), 1};
}

void View::afterScroll() {
  redraw = 1;
  onScrolled();
  refreshHover();
}

float View::scrollTo(float y) {
  // Asking for the current position while a scroll is running and wrote that position must not
  // stop it; the call in refresh() relies on this. Any other call ends the motion.
  if (y == scrollY && scroll.busy() && scroll.writtenX == 0 && scroll.writtenY == scrollY) return scrollY;
  scroll.stop();
  // The floor of 0 keeps the clamp range valid when the content is shorter than the view.
  float top = std::max(0.0f, contentHeight - height);
  float clamped = std::clamp(y, 0.0f, top);
  if (clamped != scrollY) {
    scrollY = clamped;
    redraw = 1;
    refreshHover();
  }
  return scrollY;
}

bool View::stepScroll(double time) {
  if (!scroll.animating()) return false;
  float x = 0, before = scrollY;
  // x is a throwaway with an empty range, because the base view scrolls only vertically.
  scroll.step(time, &x, &scrollY, ScrollBounds{0, 0, 0, 0, 1}, scrollBoundsY());
  if (scrollY == before) return false;
  afterScroll();
  return true;
}

}  // namespace klu
