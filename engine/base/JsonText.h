#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace engine {

// The one way every JSON file of the engine, the game and the tools is read. A file above the size
// limit or nested deeper than the depth limit is refused before the parser builds anything, so no
// reader that walks the tree recursively can run out of stack, and a bad file costs little memory.
class JsonText {
public:
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr int kMaxDepth = 128;

    // False with a precise reason in `error` ("bad JSON at offset 12: Missing a comma or ']' after an
    // array element.", "bad JSON at offset 130: nesting deeper than 128 levels", "bad JSON: 4194305
    // bytes, above the 4194304-byte limit"); `doc` is then null. Never throws.
    static bool parse(const std::string& text, rapidjson::Document& doc, std::string& error);
    static bool parse(const char* data, size_t size, rapidjson::Document& doc, std::string& error);
    // The same, and the top level must be an object ("the top level must be an object").
    static bool parseObject(const std::string& text, rapidjson::Document& doc, std::string& error);

    // The deepest nesting of arrays and objects in `text`, counted without parsing; stops counting
    // at `stopAbove` and gives the offset of the bracket that went past it in `offset`.
    static int depth(const char* data, size_t size, int stopAbove, size_t* offset = nullptr);
};

} // namespace engine
