// The methods of dicts; entries keep their insertion order.
#include <algorithm>
#include <string>
#include <vector>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/methods/methods_call.h"
#include "script/builtins/methods/methods_names.h"

namespace kelto_script {
namespace {

// Implements the dict methods as handlers that a constant table pairs with a method id and its
// argument counts. A handler reads its arguments from the MethodCall, writes any result to
// *call.out and returns false on failure. Entries sit in one array where state 1 marks a live
// entry, so a walk runs to `used` and skips the rest, while `live` sizes new containers. Additions
// to the receiver go through put, and what leaves it without being returned goes to call.dropped.
DictObject* dict_of(const MethodCall& call) { return static_cast<DictObject*>(call.self); }

// Inserts or replaces; persisting and releasing as the receiver needs.
bool put(MethodCall& call, const Value& key, const Value& value) {
  if (call.vm.dict_store(dict_of(call), key, value)) return true;
  return call.fail_memory();
}

// Chooses what entry_list takes from an entry, so keys(), values() and items() share one walk.
enum class EntryPart { key, value, pair };

// The live entries' keys, values or (key, value) pairs in entry order, in a
// new list made at its final size.
bool entry_list(MethodCall& call, EntryPart part) {
  const DictObject* dict = dict_of(call);
  // Asks for room for max(live, 4) items: 7 live entries ask for 7, 2 ask for 4. The loop below
  // writes slots without growing the list, so a capacity short of `live` must be refused first.
  ListObject* list = call.vm.new_list_object(dict->live >= 5 ? dict->live : 4, false);
  if (!list || list->capacity < dict->live) return call.fail_memory();
  for (std::uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& e = dict->entries[i];
    if (e.state != 1) continue;
    Value& item = list->items[list->count++];
    if (part == EntryPart::key) {
      item = e.key;
    } else if (part == EntryPart::value) {
      item = e.value;
    } else {
      const Value pair[2] = {e.key, e.value};
      // A failure here leaves the half-filled list behind; call.out is set only after the loop.
      if (!make_tuple_from(call.vm, call.failure, pair, 2, &item)) return false;
    }
  }
  *call.out = Value::from_object(list);
  return true;
}

bool dict_keys(MethodCall& call) { return entry_list(call, EntryPart::key); }
bool dict_values(MethodCall& call) { return entry_list(call, EntryPart::value); }
bool dict_items(MethodCall& call) { return entry_list(call, EntryPart::pair); }

bool dict_get_method(MethodCall& call) {
  // A missing key is no failure: the second argument, or a default Value, becomes the result.
  if (!call.vm.dict_get(dict_of(call), call.arg(0), call.out)) {
    *call.out = call.args.count == 2 ? call.arg(1) : Value{};
  }
  return true;
}

bool dict_pop(MethodCall& call) {
  Value key;
  // The removed value goes to the caller through call.out; the stored key has no taker and is
  // dropped.
  if (call.vm.dict_remove(dict_of(call), call.arg(0), &key, call.out)) {
    call.dropped(key);
    return true;
  }
  if (call.args.count == 2) {
    *call.out = call.arg(1);
    return true;
  }
  return call.fail(kFailKey, call.vm.quoted_repr(call.arg(0)));
}

bool dict_popitem(MethodCall& call) {
  DictObject* dict = dict_of(call);
  // Walks back to the last live entry. The test precedes the decrement, so the unsigned index
  // stops after 0: with used = 3 and entry 2 removed, i = 2 is skipped and entry 1 is taken.
  for (std::uint32_t i = dict->used; i-- > 0;) {
    if (dict->entries[i].state != 1) continue;
    // Copied out first, since the entry must not be read once dict_remove has run.
    const Value pair[2] = {dict->entries[i].key, dict->entries[i].value};
    call.vm.dict_remove(dict, pair[0], nullptr, nullptr);
    // The removed key and value stay held by the returned pair.
    return make_tuple_from(call.vm, call.failure, pair, 2, call.out);
  }
  return call.fail(kFailKey, "'popitem(): dictionary is empty'");
}

bool dict_setdefault(MethodCall& call) {
  // A key already present keeps its value, and the second argument is ignored.
  if (call.vm.dict_get(dict_of(call), call.arg(0), call.out)) return true;
  const Value fallback = call.args.count == 2 ? call.arg(1) : Value{};
  if (!put(call, call.arg(0), fallback)) return false;
  // Reads the value back, so the caller gets it as the dict holds it rather than as it was passed.
  call.vm.dict_get(dict_of(call), call.arg(0), call.out);
  return true;
}

// One item of update's sequence argument, which must give a (key, value) pair.
bool put_pair(MethodCall& call, const Value& item, std::size_t position) {
  std::vector<Value> pair;
  VM::Failure ignored;
  // An item that cannot be walked counts as length 0, so it gets the same message as a pair of the
  // wrong size; its own failure is discarded.
  if (!call.vm.collect_items(item, pair, &ignored)) pair.clear();
  if (pair.size() != 2) {
    return call.fail(kFailValue, "dictionary update sequence element #" + std::to_string(position) +
                                     " has length " + std::to_string(pair.size()) +
                                     "; 2 is required");
  }
  return put(call, pair[0], pair[1]);
}

bool dict_update(MethodCall& call) {
  // The positional argument goes in before the keywords, so a keyword wins over the same key
  // there: update({"a": 1}, a=2) leaves 2.
  if (call.args.count == 1) {
    const Value& other = call.arg(0);
    const DictObject* source = as_dict_object(other);
    // Sets are DictObjects too, but have no values to copy; they take the other branch, where
    // their elements must be pairs.
    if (source && !source->is_set()) {
      // The entries are copied before the first put, because the source may be the receiver
      // itself, as in d.update(d).
      std::vector<DictEntry> entries;
      for (std::uint32_t i = 0; i < source->used; ++i)
        if (source->entries[i].state == 1) entries.push_back(source->entries[i]);
      for (const DictEntry& e : entries)
        if (!put(call, e.key, e.value)) return false;
    } else {
      std::vector<Value> items;
      if (!call.vm.collect_items(other, items, call.failure)) return false;
      // Pairs stored before a faulty item stay in the dict.
      for (std::size_t i = 0; i < items.size(); ++i)
        if (!put_pair(call, items[i], i)) return false;
    }
  }
  for (std::uint32_t i = 0; i < call.args.keyword_count; ++i) {
    const std::string& name = call.args.keyword_names[i];
    Value key;
    if (!call.vm.make_str(name.data(), name.size(), &key, call.failure)) return false;
    if (!put(call, key, call.args.keyword_values[i])) return false;
  }
  return true;
}

bool dict_copy(MethodCall& call) {
  const DictObject* dict = dict_of(call);
  DictObject* copy = call.vm.new_dict_object(std::max<std::uint32_t>(dict->live, 4), false);
  if (!copy) return call.fail_memory();
  for (std::uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& e = dict->entries[i];
    // The copy is not the receiver, so dict_set is used instead of put. Entries that are not live
    // are left out, which closes the gaps.
    if (e.state == 1 && !call.vm.dict_set(copy, e.key, e.value)) return call.fail_memory();
  }
  *call.out = Value::from_object(copy);
  return true;
}

}  // namespace

// Serves both dicts and sets, so it stands outside the unnamed namespace. Keys and values are
// dropped before dict_clear, while the entries can still be walked.
bool clear_entries(MethodCall& call) {
  DictObject* dict = static_cast<DictObject*>(call.self);
  for (std::uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& e = dict->entries[i];
    if (e.state != 1) continue;
    call.dropped(e.key);
    call.dropped(e.value);
  }
  call.vm.dict_clear(dict);
  return true;
}

namespace {

// The two numbers are the least and greatest count of positional arguments. Handlers read
// call.arg(0) unchecked, so a least count of 1 is what makes that valid.
constexpr MethodRow kDictRows[] = {
    {method_id::pop, 1, 2, dict_pop},
    {method_id::clear, 0, 0, clear_entries},
    {method_id::get, 1, 2, dict_get_method},
    {method_id::keys, 0, 0, dict_keys},
    {method_id::values, 0, 0, dict_values},
    {method_id::copy, 0, 0, dict_copy},
    {method_id::items, 0, 0, dict_items},
    {method_id::update, 0, 1, dict_update},
    {method_id::setdefault, 1, 2, dict_setdefault},
    {method_id::popitem, 0, 0, dict_popitem},
};
constexpr RowIndex kDictIndex = make_row_index(kDictRows);

}  // namespace

const MethodRow* dict_method_row(std::uint16_t method) {
  return indexed_row(kDictRows, kDictIndex, method);
}

}  // namespace kelto_script
