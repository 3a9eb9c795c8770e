/*
 * Refuses oversized or too deeply nested JSON before rapidjson builds a tree from it. Text passes
 * the byte limit, then a bracket scan, then the parser, and the first of these to fail writes the
 * reason and leaves a null document. parseObject then checks the type of the root.
 */
#include "base/JsonText.h"

#include <new>

#include <rapidjson/error/en.h>

namespace engine {

int JsonText::depth(const char* data, size_t size, int stopAbove, size_t* offset)
{
    // Brackets inside strings do not count; in valid JSON this is exactly the nesting depth, and
    // anything invalid is the parser's to refuse.
    int level = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (inString) {
            // In "a\"[" the escaped quote leaves the string open, so the bracket after it is not
            // counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For [[1],{"a":[2]}] the level goes 1, 2, 1, 2, 3, so the deepest is 3.
            if (++level > deepest) deepest = level;
            if (deepest > stopAbove) {
                // With a limit of 128 the scan stops at the bracket that opens level 129.
                if (offset) *offset = i;
                return deepest;
            }
        } else if ((c == ']' || c == '}') && level > 0) {
            // A stray closing bracket must not take the level below zero, or later nesting would
            // be undercounted.
            --level;
        }
    }
    return deepest;
}

bool JsonText::parse(const char* data, size_t size, rapidjson::Document& doc, std::string& error)
{
    doc.SetNull();
    if (size > kMaxBytes) {
        error = "bad JSON: " + std::to_string(size) + " bytes, above the " + std::to_string(kMaxBytes) +
                "-byte limit";
        return false;
    }
    size_t at = 0;
    if (depth(data, size, kMaxDepth, &at) > kMaxDepth) {
        error = "bad JSON at offset " + std::to_string(at) + ": nesting deeper than " +
                std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        // Iterative: the parser's own stack is on the heap whatever the input.
        doc.Parse<rapidjson::kParseIterativeFlag>(data, size);
    } catch (const std::bad_alloc&) {
        doc.SetNull();
        error = "bad JSON: out of memory";
        return false;
    }
    if (doc.HasParseError()) {
        error = "bad JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        doc.SetNull();
        return false;
    }
    return true;
}

bool JsonText::parse(const std::string& text, rapidjson::Document& doc, std::string& error)
{
    return parse(text.data(), text.size(), doc, error);
}

bool JsonText::parseObject(const std::string& text, rapidjson::Document& doc, std::string& error)
{
    if (!parse(text, doc, error)) return false;
    if (!doc.IsObject()) {
        error = "the top level must be an object";
        return false;
    }
    return true;
}

} // namespace engine
