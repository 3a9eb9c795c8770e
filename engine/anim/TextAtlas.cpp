/*
 * Turns atlas text into a list of pages and a list of regions, one line at a time. A blank line
 * closes a block, the next line names a picture, and after that a line without a colon opens a
 * region while a "key: value" line fills the region opened last, or the page when none is open
 * yet. parse rebuilds both lists on each call, and a bad line empties them, so no half-read atlas
 * is left. findRegion searches what the last parse kept.
 */
#include "anim/TextAtlas.h"

#include "base/ReadGuard.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// The casts matter: std::isspace is undefined for negative values, which bytes above 127 become
// where char is signed. For an all-blank string b meets e and the result is empty.
std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// "a, b[, c, d]" -> exactly `count` integers.
bool parseInts(const std::string& value, int count, int* out)
{
    std::stringstream in(value);
    std::string part;
    int n = 0;
    while (std::getline(in, part, ',')) {
        part = trim(part);
        // Refuses gaps such as "3,,4", and stops before `out` is written past `count`.
        if (part.empty() || n >= count) return false;
        char* end = nullptr;
        // strtol stops at the first character it cannot use, so "12px" leaves `end` on the "p" and
        // fails the test below.
        const long v = std::strtol(part.c_str(), &end, 10);
        // Past this no page has pixels, and sums of such numbers would overflow.
        if (*end != '\0' || v < -16777216L || v > 16777216L) return false;
        out[n++] = static_cast<int>(v);
    }
    // Too few numbers fail as well, with `out` partly filled, so callers read it only after true.
    return n == count;
}

} // namespace

const TextAtlas::Region* TextAtlas::findRegion(const std::string& name) const
{
    // The first of several regions with the same name wins. The pointer leads into _regions and
    // dies with the next parse.
    for (const Region& region : _regions)
        if (region.name == name) return &region;
    return nullptr;
}

bool TextAtlas::parse(const std::string& text, std::string& error)
{
    return readGuarded(error, [&]() -> bool {
        _pages.clear();
        _regions.clear();
        error.clear();
        std::stringstream in(text);
        std::string raw;
        int lineNumber = 0;
        bool expectPage = true;
        // Points into _regions, which push_back may move, so it is set anew after each push. Null
        // means that keys belong to the page.
        Region* region = nullptr;
        bool sizeSeen = false, origSeen = false;

        // Without its own original size a region counts as untrimmed. This waits until the region
        // closes because the keys may come in any order.
        auto finishRegion = [&]() {
            if (region && !origSeen) {
                region->originalWidth = region->width;
                region->originalHeight = region->height;
            }
        };
        // The caller has built `why` before the lists are emptied here, so a message can still use
        // region->name.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            _pages.clear();
            _regions.clear();
            return false;
        };

        while (std::getline(in, raw)) {
            ++lineNumber;
            if (!raw.empty() && raw.back() == '\r') raw.pop_back();
            const std::string line = trim(raw);
            if (line.empty()) {
                finishRegion();
                if (region && !sizeSeen) return fail("region '" + region->name + "' has no size");
                region = nullptr;
                expectPage = true;
                continue;
            }
            const size_t colon = line.find(':');
            if (expectPage) {
                // Also catches a block that starts with a key such as "size: 64,64" because its
                // picture name is absent.
                if (colon != std::string::npos)
                    return fail("expected a page picture name, got '" + line + "'");
                _pages.push_back(Page{line, 0, 0});
                expectPage = false;
                continue;
            }
            if (colon == std::string::npos) {
                finishRegion();
                if (region && !sizeSeen) return fail("region '" + region->name + "' has no size");
                _regions.push_back(Region());
                region = &_regions.back();
                region->name = line;
                // The page pushed last owns the region: with two pages read so far the index is 1.
                region->page = static_cast<int>(_pages.size()) - 1;
                sizeSeen = origSeen = false;
                continue;
            }
            const std::string key = trim(line.substr(0, colon));
            const std::string value = trim(line.substr(colon + 1));
            int v[4] = {0, 0, 0, 0};
            if (!region) {
                if (key == "size") {
                    if (!parseInts(value, 2, v)) return fail("page '" + _pages.back().file + "': bad 'size'");
                    _pages.back().width = v[0];
                    _pages.back().height = v[1];
                }
                continue; // format, filter, repeat, pma: not needed here
            }
            const std::string where = "region '" + region->name + "': bad '" + key + "'";
            // Region stores a plain flag, so other angles, such as 180, are errors.
            if (key == "rotate") {
                if (value == "true" || value == "90")
                    region->rotated = true;
                else if (value == "false" || value == "0")
                    region->rotated = false;
                else
                    return fail(where);
            } else if (key == "xy") {
                if (!parseInts(value, 2, v)) return fail(where);
                region->x = v[0];
                region->y = v[1];
            } else if (key == "size") {
                if (!parseInts(value, 2, v) || v[0] < 0 || v[1] < 0) return fail(where);
                region->width = v[0];
                region->height = v[1];
                sizeSeen = true;
            } else if (key == "bounds") {
                // Position and size in one key: "2, 4, 30, 40" gives x 2, y 4, width 30, height
                // 40.
                if (!parseInts(value, 4, v) || v[2] < 0 || v[3] < 0) return fail(where);
                region->x = v[0];
                region->y = v[1];
                region->width = v[2];
                region->height = v[3];
                sizeSeen = true;
            } else if (key == "orig") {
                if (!parseInts(value, 2, v)) return fail(where);
                region->originalWidth = v[0];
                region->originalHeight = v[1];
                origSeen = true;
            } else if (key == "offset") {
                if (!parseInts(value, 2, v)) return fail(where);
                region->offsetX = v[0];
                region->offsetY = v[1];
            } else if (key == "offsets") {
                if (!parseInts(value, 4, v)) return fail(where);
                region->offsetX = v[0];
                region->offsetY = v[1];
                region->originalWidth = v[2];
                region->originalHeight = v[3];
                origSeen = true;
            } else if (key == "index") {
                // A region key that matches no branch is skipped without an error.
                if (!parseInts(value, 1, v)) return fail(where);
                region->index = v[0];
            }
        }
        // The text may end without a blank line, so the last region is closed here.
        finishRegion();
        if (region && !sizeSeen) return fail("region '" + region->name + "' has no size");
        if (_pages.empty()) {
            error = "no page in the atlas";
            return false;
        }
        return true;
    });
}

} // namespace engine
