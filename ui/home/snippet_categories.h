// The six categories the home view groups the engine's code snippets into,
// each with the engine modules it gathers.
#pragma once

namespace klu {

struct SnippetCategory {
  const char* id;
  const char* title;          // English; shown through the localisation
  const char* modules[6];     // at most five names, ending with null
};

// The table; *count becomes 6.
const SnippetCategory* snippetCategories(unsigned* count);

}  // namespace klu
