// Storage of one script-declared component type: a fixed-size row of bytes
// per carrier, an index from entity to row, and the rows destroyed carriers
// gave back. Tag components have no fields and no rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/entity.h"
#include "engine/world/entity_row_map.h"
#include "engine/world/name_hash_hook.h"

constexpr uint32_t kFieldInt = 0;
constexpr uint32_t kFieldFloat = 1;
constexpr uint32_t kFieldStr = 2;
constexpr uint32_t kFieldBool = 3;
constexpr uint32_t kFieldEntity = 4;

// A declared component type may not take more bytes per row than this.
constexpr uint64_t kComponentRowLimit = 256;
// A str field holds at most this many bytes of text, then a zero.
constexpr size_t kStrFieldTextBytes = 31;

struct ComponentField {
  uint32_t nameHash = 0;  // low 32 bits of the runtime's name hash
  uint32_t kind = kFieldInt;
  uint32_t offset = 0;
  uint32_t width = 0;
  char name[32] = {};  // at most 31 bytes, zero-terminated
};

// A field as the scripts declare it.
struct FieldDeclaration {
  std::string_view name;
  uint32_t kind = kFieldInt;
};

// Bytes a row of the field kind takes; 0 for a kind the World cannot store.
uint32_t fieldWidth(uint32_t kind);
// The row size of a declaration; nullopt when a kind is unknown.
std::optional<uint64_t> componentRowBytes(std::span<const FieldDeclaration> fields);

class ComponentPool {
 public:
  ComponentPool() = default;
  ComponentPool(std::string name, std::vector<ComponentField> fields);

  const std::string& name() const { return name_; }
  const std::vector<ComponentField>& fields() const { return fields_; }
  uint64_t rowSize() const { return rowSize_; }
  size_t size() const { return index_.size(); }
  const EntityRowMap& index() const { return index_; }
  const std::vector<uint32_t>& freeRows() const { return freeRows_; }
  const std::vector<uint8_t>& data() const { return data_; }
  uint8_t* bytes() { return data_.data(); }
  // The heap bytes the pool holds: its name, fields, entity map and rows.
  uint64_t memoryEstimate() const;

  // Gives the entity a row holding `row` (short input is zero-filled); an
  // entity that carries the type already has its row overwritten.
  void add(Entity e, std::span<const uint8_t> row);
  void setTag(Entity e, bool carried);
  bool has(Entity e) const { return index_.find(e) != nullptr; }
  // The same answer, first trying the dense position where e is expected.
  bool has(Entity e, size_t expectedPosition) const {
    return index_.holdsAt(expectedPosition, e) || index_.find(e) != nullptr;
  }
  // Drops the carrier; its row goes to the free rows, its bytes stay until reused.
  void remove(Entity e);

  // The bytes of a field of the entity's row; null when it has no row or the
  // field would reach past the data.
  // Inline: the host reads and writes fields through it for every access.
  const uint8_t* fieldBytes(Entity e, const ComponentField& field) const {
    const uint32_t* row = index_.find(e);
    if (!row) return nullptr;
    const uint64_t at = uint64_t(*row) * rowSize_ + field.offset;
    if (at + field.width > data_.size()) return nullptr;
    return data_.data() + at;
  }
  uint8_t* fieldBytes(Entity e, const ComponentField& field) {
    return const_cast<uint8_t*>(static_cast<const ComponentPool*>(this)->fieldBytes(e, field));
  }
  // The bytes of e's whole row, null when it has none (or the type has no
  // fields): loops read and write many fields through it.
  uint8_t* rowBytes(Entity e) {
    const uint32_t* row = index_.find(e);
    return row ? bytesOfRow(*row) : nullptr;
  }
  // Whether e carries the type, with its row's bytes as rowBytes gives them.
  bool carries(Entity e, uint8_t** bytes) {
    const uint32_t* row = index_.find(e);
    *bytes = row ? bytesOfRow(*row) : nullptr;
    return row != nullptr;
  }
  const ComponentField* findField(std::string_view name) const;

 private:
  uint8_t* bytesOfRow(uint32_t row) {
    if ((uint64_t(row) + 1) * rowSize_ > data_.size()) return nullptr;
    return data_.data() + uint64_t(row) * rowSize_;
  }

  std::string name_;
  std::vector<ComponentField> fields_;
  EntityRowMap index_;
  std::vector<uint32_t> freeRows_;
  std::vector<uint8_t> data_;
  uint64_t rowSize_ = 0;
};

// Lays out a declared component type: fields back to back in declaration
// order. Nullopt when a kind is unknown or the row would pass the limit.
std::optional<ComponentPool> layoutComponentPool(std::string_view name,
                                                 std::span<const FieldDeclaration> fields,
                                                 const NameHashHook& hash);

// A str field's text, and writing one: text past 31 bytes is cut at the last
// whole UTF-8 character that fits, so the field never holds half a character.
std::string_view strFieldText(const uint8_t* field);
void setStrFieldText(uint8_t* field, std::string_view text);
