// Row storage of script components and the layout of declared types.
#include "engine/world/component_pool.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Script component data is kept as fixed-size rows packed in one byte vector, while an index maps
// each entity to its row number. Declared fields are first laid out end to end, and the
// constructor sums their widths into the row size. Adding an entity reuses its slot's row, then a
// freed row, and only then grows the vector. A type without fields is a tag: being in the index is
// all it stores.
uint32_t fieldWidth(uint32_t kind) {
  switch (kind) {
    case kFieldInt:
    case kFieldFloat:
    case kFieldBool:
      return 4;
    case kFieldStr:
      return 32;
    case kFieldEntity:
      return 8;
    default:
      return 0;
  }
}

// The sum has 64 bits so that a long field list cannot wrap below the row limit. An empty list
// gives 0, which is valid, unlike an unknown kind.
std::optional<uint64_t> componentRowBytes(std::span<const FieldDeclaration> fields) {
  uint64_t total = 0;
  for (const FieldDeclaration& f : fields) {
    uint32_t w = fieldWidth(f.kind);
    if (w == 0) return std::nullopt;
    total += w;
  }
  return total;
}

ComponentPool::ComponentPool(std::string name, std::vector<ComponentField> fields)
    : name_(std::move(name)), fields_(std::move(fields)) {
  for (const ComponentField& f : fields_) rowSize_ += f.width;
}

void ComponentPool::add(Entity e, std::span<const uint8_t> row) {
  if (e.index == 0) return;
  if (rowSize_ == 0) {
    index_.insert(e, 0);
    return;
  }
  uint64_t number;
  // A slot's earlier carrier cannot be live any more: its row is taken over.
  if (const uint32_t* existing = index_.findSlot(e.index)) {
    number = *existing;
  } else if (!freeRows_.empty()) {
    number = freeRows_.back();
    freeRows_.pop_back();
  } else {
    // The vector grows by whole rows, so with 44-byte rows and 88 bytes held the new row is number
    // 2.
    number = data_.size() / rowSize_;
    data_.resize(data_.size() + rowSize_);
  }
  // Taken after the resize, which may move the bytes.
  uint8_t* dst = data_.data() + number * rowSize_;
  size_t n = std::min<size_t>(row.size(), rowSize_);
  if (n > 0) std::memcpy(dst, row.data(), n);
  // A reused row still holds old bytes, so whatever a short input leaves is zeroed.
  std::memset(dst + n, 0, rowSize_ - n);
  index_.insert(e, uint32_t(number));
}

void ComponentPool::setTag(Entity e, bool carried) {
  if (carried) {
    if (!has(e)) index_.insert(e, 0);
  } else {
    remove(e);
  }
}

void ComponentPool::remove(Entity e) {
  const uint32_t* row = index_.find(e);
  if (!row) return;
  // The number is read before the erase, as it lives in the index.
  if (rowSize_ > 0) freeRows_.push_back(*row);
  index_.erase(e);
}

const ComponentField* ComponentPool::findField(std::string_view name) const {
  for (const ComponentField& f : fields_)
    if (name == f.name) return &f;
  return nullptr;
}

std::optional<ComponentPool> layoutComponentPool(std::string_view name,
                                                 std::span<const FieldDeclaration> fields,
                                                 const NameHashHook& hash) {
  std::optional<uint64_t> bytes = componentRowBytes(fields);
  if (!bytes || *bytes > kComponentRowLimit) return std::nullopt;
  std::vector<ComponentField> laid;
  laid.reserve(fields.size());
  uint32_t offset = 0;
  for (const FieldDeclaration& d : fields) {
    ComponentField f;
    f.nameHash = uint32_t(hash(d.name));
    f.kind = d.kind;
    f.offset = offset;
    f.width = fieldWidth(d.kind);
    size_t n = std::min(d.name.size(), sizeof(f.name) - 1);
    std::memcpy(f.name, d.name.data(), n);
    // An int, a str and an entity land at 0, 4 and 36.
    offset += f.width;
    laid.push_back(f);
  }
  return ComponentPool(std::string(name), std::move(laid));
}

std::string_view strFieldText(const uint8_t* field) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string_view(text, strnlen(text, kStrFieldTextBytes));
}

void setStrFieldText(uint8_t* field, std::string_view text) {
  size_t n = std::min(text.size(), kStrFieldTextBytes);
  // Step back over continuation bytes when the cut falls inside a character.
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  // Clearing first means the text must not point into this field.
  std::memset(field, 0, kStrFieldTextBytes + 1);
  if (n > 0) std::memcpy(field, text.data(), n);
}
