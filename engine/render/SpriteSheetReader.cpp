/*
 * Turns the text of a property list into a texture path and a list of checked frames. Control runs
 * from load through loadUnguarded, which parses the text, settles on a texture file, asks the
 * caller's callback for its pixel size and then tests each frame against that size. A problem with
 * the sheet or its texture ends the read with false, while a bad frame costs only itself and
 * leaves a line in the error list. Nothing is kept between calls: all results go into the caller's
 * SheetContents.
 */
#include "render/SpriteSheetReader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/PlistParser.h"
#include "base/ReadGuard.h"
#include "core/FileUtils.h"

namespace engine {
namespace {

// No sheet's geometry comes near this; past it a float no longer holds every whole pixel.
constexpr double kLargestCoordinate = 16777216.0;

bool usable(double value)
{
    // strtod also accepts words such as "inf" and "nan" and turns 1e999 into infinity; none of
    // these gets past this test.
    return std::isfinite(value) && std::fabs(value) <= kLargestCoordinate;
}

// "{{x,y},{w,h}}", "{x,y}" and friends: the numbers in order, braces and spaces ignored.
bool readNumbers(const std::string& text, float* out, int count)
{
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ' ' || *p == '\t' || *p == ',') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double value = std::strtod(p, &end);
        // Fails on a character that starts no number, on one number too many and on a value out of
        // range. The count is tested before the store, so out is never overrun: "{{2,3},{40,50}}"
        // fills four slots, but with a count of 2 it fails at 40.
        if (end == p || found == count || !usable(value)) return false;
        out[found++] = static_cast<float>(value);
        p = end;
    }
    // Too few numbers fail as well, and out may then be partly written, which is why the callers
    // pass a local array.
    return found == count;
}

bool readRect(const PlistValue& v, Rect& out)
{
    float n[4];
    if (!v.isString() || !readNumbers(v.asString(), n, 4)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPair(const PlistValue& v, float& a, float& b)
{
    float n[2];
    if (!v.isString() || !readNumbers(v.asString(), n, 2)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// A plain number of the oldest layout (or a string holding one); absent gives the fallback.
bool readPlain(const PlistValue& dict, const char* key, float& out, float fallback)
{
    const PlistValue* v = dict.find(key);
    if (!v) {
        out = fallback;
        return true;
    }
    if (!v->isNumber() && !v->isString()) return false;
    // NaN as the fallback makes a string without a number fail the next test instead of passing
    // for a real value such as 0.
    const double d = v->asDouble(std::nan(""));
    if (!usable(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// The layout is picked from the keys the entry itself has, not from the metadata's format number,
// and the first match wins: an entry with both textureRect and frame is read by textureRect. On
// false the frame may be half filled and must be dropped.
bool readEntry(const std::string& name, const PlistValue& f, SheetFrame& frame)
{
    frame.name = name;
    if (!f.isDict()) return false;
    bool ok = true;
    if (f.has("textureRect")) {
        // Newer layout.
        ok = readRect(f["textureRect"], frame.rect);
        if (ok && f.has("spriteOffset")) ok = readPair(f["spriteOffset"], frame.offset.x, frame.offset.y);
        frame.rotated = f["textureRotated"].asBool();
        // The untrimmed size starts as the rect's size, so a sheet that leaves out
        // spriteSourceSize gets a frame without trimming.
        frame.original = frame.rect.size;
        if (ok && f.has("spriteSourceSize"))
            ok = readPair(f["spriteSourceSize"], frame.original.width, frame.original.height);
    } else if (f.has("frame")) {
        ok = readRect(f["frame"], frame.rect);
        if (ok && f.has("offset")) ok = readPair(f["offset"], frame.offset.x, frame.offset.y);
        frame.rotated = f["rotated"].asBool();
        frame.original = frame.rect.size;
        if (ok && f.has("sourceSize"))
            ok = readPair(f["sourceSize"], frame.original.width, frame.original.height);
    } else if (f.has("x") && f.has("width")) {
        // The oldest layout: plain numbers.
        ok = readPlain(f, "x", frame.rect.origin.x, 0.f) && readPlain(f, "y", frame.rect.origin.y, 0.f) &&
             readPlain(f, "width", frame.rect.size.width, 0.f) &&
             readPlain(f, "height", frame.rect.size.height, 0.f) &&
             readPlain(f, "offsetX", frame.offset.x, 0.f) && readPlain(f, "offsetY", frame.offset.y, 0.f) &&
             readPlain(f, "originalWidth", frame.original.width, frame.rect.size.width) &&
             readPlain(f, "originalHeight", frame.original.height, frame.rect.size.height);
    } else {
        // None of the three layouts fits, so the caller reports the entry as malformed.
        ok = false;
    }
    if (!ok) return false;
    for (const PlistValue& alias : f["aliases"].asArray())
        if (alias.isString() && !alias.asString().empty()) frame.aliases.push_back(alias.asString());
    return true;
}

std::string directoryOf(const std::string& path)
{
    // The slash stays on the result so that a file name can be appended directly: "ui/hero.plist"
    // gives "ui/", and a path without a slash gives "".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A texture name relative to the sheet's folder, else through the search paths; "" when neither has it.
std::string resolve(const std::string& name, const std::string& sheetPath, const FileUtils& files)
{
    // An empty name joined to the folder would ask for the folder itself.
    if (name.empty()) return std::string();
    if (name[0] != '/') {
        const std::string besideSheet = directoryOf(sheetPath) + name;
        if (files.isFileExist(besideSheet)) return besideSheet;
    }
    return files.fullPathForFilename(name);
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Each return of false adds its reason to out.errors first; load relies on that. It expects out to
// be empty on entry.
bool loadUnguarded(const std::string& sheetPath, const std::string& text, const std::string* textureFile,
                   const FileUtils& files, const SpriteSheetReader::TextureSize& textureSize,
                   SheetContents& out)
{
    const std::string sheet = "sheet " + quoted(sheetPath);
    PlistValue root;
    std::string error;
    if (!PlistParser::parse(text, root, error)) {
        out.errors.push_back(sheet + " is not a readable property list: " + error);
        return false;
    }
    if (!root.isDict() || !root["frames"].isDict()) {
        out.errors.push_back(sheet + " has no \"frames\" dictionary");
        return false;
    }
    const PlistValue& metadata = root["metadata"];
    // The number only gates the sheet: 0 to 3 pass, and readEntry then looks at the keys.
    const int64_t format = metadata["format"].asInt(2);
    if (format < 0 || format > 3) {
        out.errors.push_back(sheet + " has unsupported format " + std::to_string(format));
        return false;
    }

    // The texture: the caller's; else the sheet's textureFileName and, when that names no picture, its
    // realTextureFileName (packers write both; the plain one may lack the extension); else NAME.png.
    std::vector<std::string> names;
    // A name from the caller is the only candidate, with no fallback to the sheet's own names.
    if (textureFile) {
        names.push_back(*textureFile);
    } else {
        for (const char* key : {"textureFileName", "realTextureFileName"}) {
            const std::string name = metadata[key].isString() ? metadata[key].asString() : std::string();
            if (!name.empty()) names.push_back(name);
        }
        // Tried only when the metadata gives no name at all: "ui/hero.plist" becomes
        // "ui/hero.png". A named but missing texture does not lead here.
        if (names.empty()) names.push_back(sheetPath.substr(0, sheetPath.find_last_of('.')) + ".png");
    }
    for (const std::string& name : names) {
        out.texturePath = resolve(name, sheetPath, files);
        if (!out.texturePath.empty()) break;
    }
    if (out.texturePath.empty()) {
        // The list has at least one name by now, so the first can be read without a check.
        std::string tried = quoted(names[0]);
        for (size_t i = 1; i < names.size(); ++i) tried += " or " + quoted(names[i]);
        out.errors.push_back("texture " + tried + " of " + sheet + " not found");
        return false;
    }
    int width = 0, height = 0;
    if (!textureSize(out.texturePath, width, height)) {
        out.errors.push_back("texture " + quoted(out.texturePath) + " of " + sheet + " cannot be read");
        return false;
    }
    const float textureWidth = float(width);
    const float textureHeight = float(height);

    for (const auto& entry : root["frames"].asDict()) {
        SheetFrame frame;
        if (!readEntry(entry.first, entry.second, frame)) {
            out.errors.push_back("frame " + quoted(entry.first) + " of " + sheet + " is malformed, skipped");
            continue;
        }
        const Rect& rect = frame.rect;
        // The rect holds the upright size, so a rotated frame swaps its sides on the texture. A
        // 30x40 frame at (10,20) covers 40x30 when rotated and ends at (50,50), which fits a 64x50
        // texture; unrotated it would end at y 60 and be skipped.
        const float coveredWidth = frame.rotated ? rect.size.height : rect.size.width;
        const float coveredHeight = frame.rotated ? rect.size.width : rect.size.height;
        if (rect.size.width <= 0.f || rect.size.height <= 0.f || rect.origin.x < 0.f || rect.origin.y < 0.f ||
            rect.origin.x + coveredWidth > textureWidth || rect.origin.y + coveredHeight > textureHeight) {
            char size[64];
            std::snprintf(size, sizeof size, "%gx%g", double(textureWidth), double(textureHeight));
            out.errors.push_back("frame " + quoted(entry.first) + " of " + sheet + " lies outside its " +
                                 size + " texture, skipped");
            continue;
        }
        // An original size of zero or less is replaced rather than rejected.
        if (frame.original.width <= 0.f || frame.original.height <= 0.f) frame.original = rect.size;
        out.frames.push_back(std::move(frame));
    }
    // True even when every frame was skipped; the error list tells.
    return true;
}

} // namespace

bool SpriteSheetReader::load(const std::string& sheetPath, const std::string& text,
                             const std::string* textureFile, const FileUtils& files,
                             const TextureSize& textureSize, SheetContents& out)
{
    // Cleared first, since the test for an empty error list below must see only this read's lines.
    out = SheetContents();
    std::string error;
    const bool ok = readGuarded(
        error, [&] { return loadUnguarded(sheetPath, text, textureFile, files, textureSize, out); });
    // False without a line of its own means the guard ended the read, so its message is used.
    if (!ok && out.errors.empty()) out.errors.push_back("sheet " + quoted(sheetPath) + ": " + error);
    return ok;
}

} // namespace engine
