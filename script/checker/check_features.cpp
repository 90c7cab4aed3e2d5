// Where the checker notices uses of version-gated features: the highest
// version a package needs, the use that first needed it, and code 62 for a
// use beyond the target version.
#include "script/checker/check_versions.h"
#include "script/checker/checker.h"

namespace kelto_script {

// A key without a gated version is ignored. The needed version is a running maximum, and only a
// strictly newer version replaces it, so needs_example keeps the first use that reached it: uses
// needing 1.2, 1.4 and 1.4 leave the second one as the example. The target check is separate and
// reports each use beyond the target, even one that doesn't raise the maximum.
void Checker::use_feature(const std::string& key, const SourceSpan& span,
                          const std::string& text) {
  const std::string_view version = feature_version(key);
  if (version.empty()) return;
  const std::string& use = text.empty() ? key : text;
  if (result_.needs_version.empty() || compare_versions(version, result_.needs_version) == 1) {
    result_.needs_version = std::string(version);
    result_.needs_example = use;
  }
  if (!target_version_.empty() && compare_versions(version, target_version_) == 1)
    report(diagnostic_code::needs_newer_kelto, span, intern_joined(use, "|", version));
}

// Builds the key in a member buffer that the next call overwrites, so use the returned reference
// before asking for another key and pass no piece that views the buffer.
const std::string& Checker::feature_key(std::initializer_list<std::string_view> pieces) {
  feature_key_.clear();
  for (std::string_view piece : pieces) feature_key_.append(piece);
  return feature_key_;
}

void Checker::use_keyword_features(const CallNode& call, const Scope& scope) {
  if (call.keywords.empty() || !call.callee || call.callee->kind != NodeKind::name) return;
  const std::uint32_t callee = static_cast<const NameNode*>(call.callee)->name;
  if (!is_engine_name(callee, scope)) return;
  for (const KeywordArg& keyword : call.keywords) {
    // An argument without a keyword name has no key to look up.
    if (keyword.name == kNoSymbol) continue;
    use_feature(feature_key({symbols_.text(callee), "(", symbols_.text(keyword.name), "=)"}),
                keyword.span, {});
  }
}

void Checker::check_attribute(const Node* attribute, const Scope& scope) {
  if (!attribute || attribute->kind != NodeKind::attribute) return;
  const auto& node = *static_cast<const AttributeNode*>(attribute);
  const Node* value = node.object;
  if (!value) return;
  const std::uint32_t member = node.attribute;
  if (components_.count(member) && is_component_like(value, scope)) {
    std::uint32_t holder = kNoSymbol;
    bool field_of_holder = false;
    if (value->kind == NodeKind::attribute) {
      holder = static_cast<const AttributeNode*>(value)->attribute;
      // When the holder is itself a component with a field of this name, `holder.member` reads
      // that field, so it doesn't count as an attribute over a component.
      auto fields = components_.find(holder);
      field_of_holder = fields != components_.end() && fields->second.count(member);
    } else if (value->kind == NodeKind::name) {
      holder = static_cast<const NameNode*>(value)->name;
    }
    if (!field_of_holder)
      use_feature("attribute over component", node.span,
                  joined(symbols_.text(holder), ".", symbols_.text(member)));
  }
  if (value->kind == NodeKind::attribute) {
    const auto& inner = *static_cast<const AttributeNode*>(value);
    if (!inner.object || inner.object->kind != NodeKind::name) return;
    const std::uint32_t object = static_cast<const NameNode*>(inner.object)->name;
    if (is_engine_name(object, scope)) return;
    // A binding in the scope chain hides a package module, so only an unhidden module ends the
    // check here. For `a.b.c` the key is `.b.c`, leaving out the root object.
    if (!bound_in_chain(object, scope) && is_package_module(object)) return;
    use_feature(feature_key({".", symbols_.text(inner.attribute), ".", symbols_.text(member)}),
                node.span, {});
  } else if (value->kind == NodeKind::name) {
    const std::uint32_t object = static_cast<const NameNode*>(value)->name;
    if (!is_engine_name(object, scope)) return;
    use_feature(feature_key({symbols_.text(object), ".", symbols_.text(member)}), node.span, {});
  }
}

}  // namespace kelto_script
