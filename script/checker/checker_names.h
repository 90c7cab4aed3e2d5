// The fixed name tables of the checker: engine names, builtins, engine
// modules, Python modules Kelto Script lacks and component field type words.
// The compiler, the module interface walk and code assistance read them too.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace kelto_script {

// Names the engine gives every module: classes, constants, log and the engine
// modules (the last 11 entries).
// engine_names.cpp checks both engine lists against the engine names table.
inline constexpr std::array<std::string_view, 41> kEngineTypeNames = {
    "log",      "Button",   "Camera",      "Entity",    "GridBody", "GridMap", "Rect",
    "Triangle", "Circle",   "Line",        "Polyline",  "FloatBuffer", "IntBuffer", "Mesh",
    "Input",    "Mouse",    "Music",       "Sound",     "Sprite",   "Text",    "World",
    "TRIANGLES", "QUADS",   "Color",       "Vector2",   "Vector2i", "Vector3", "Vector3i",
    "Vector4",  "Vector4i", "world",       "time",      "input",    "render",  "screen",
    "random",   "storage",  "draw",        "net",       "math",     "struct",
};

inline constexpr std::array<std::string_view, 55> kBuiltinNames = {
    "print", "len", "range", "abs", "min", "max", "int", "float", "str", "bool", "sum",
    "list", "sorted", "enumerate", "zip", "isinstance", "round", "reversed", "any", "all",
    "repr", "tuple", "ord", "chr", "hex", "dict", "next", "set", "type", "hasattr",
    "getattr", "callable", "divmod", "pow", "bin", "oct", "map", "filter", "iter", "format",
    "Exception", "ValueError", "TypeError", "NameError", "IndexError", "KeyError",
    "AttributeError", "ZeroDivisionError", "RuntimeError", "MemoryError", "StopIteration",
    "OverflowError", "AssertionError", "RecursionError", "NotImplementedError",
};

inline constexpr std::array<std::string_view, 11> kEngineModuleNames = {
    "world", "time", "input", "render", "screen", "random", "storage", "draw", "net", "math",
    "struct",
};

// Python modules that Kelto Script does not have; importing one is an error.
inline constexpr std::array<std::string_view, 35> kUnavailableModuleNames = {
    "sys", "os", "json", "re", "time", "datetime", "random", "itertools", "functools",
    "typing", "collections", "array", "asyncio", "threading", "socket", "io", "pathlib",
    "subprocess", "hashlib", "base64", "copy", "abc", "enum", "dataclasses", "decimal",
    "fractions", "statistics", "string", "textwrap", "unittest", "logging", "argparse", "csv",
    "pickle", "gc",
};

// The types a component field may be declared with: those a component's
// row stores.
inline constexpr std::array<std::string_view, 5> kScalarFieldTypeNames = {
    "int", "float", "bool", "str", "Entity",
};

// Each a new vector of the static texts above, in table order.
std::vector<std::string_view> engine_type_names();
std::vector<std::string_view> builtin_names();
std::vector<std::string_view> engine_module_names();

}  // namespace kelto_script
