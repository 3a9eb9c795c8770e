#include "render/SpriteFrameCache.h"

#include <cstdlib>
#include <iterator>

#include "base/Log.h"
#include "base/PlistParser.h"
#include "core/FileUtils.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {
namespace {

SpriteFrameCache* g_instance = nullptr;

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
        if (end == p || found == count) return false;
        out[found++] = static_cast<float>(value);
        p = end;
    }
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

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache()
{
    removeSpriteFrames();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    load(plist, nullptr);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    load(plist, &textureFile);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return _sheets.count(full.empty() ? plist : full) != 0;
}

void SpriteFrameCache::load(const std::string& plist, const std::string* textureFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string sheetPath = files->fullPathForFilename(plist);
    if (sheetPath.empty()) {
        ENGINE_LOG_ERROR("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return;
    }
    if (_sheets.count(sheetPath)) return;

    PlistValue root;
    std::string error;
    if (!PlistParser::parse(files->getStringFromFile(sheetPath), root, error)) {
        ENGINE_LOG_ERROR("SpriteFrameCache: sheet \"%s\" is not a readable property list: %s", sheetPath.c_str(),
                         error.c_str());
        return;
    }
    if (!root.isDict() || !root["frames"].isDict()) {
        ENGINE_LOG_ERROR("SpriteFrameCache: sheet \"%s\" has no \"frames\" dictionary", sheetPath.c_str());
        return;
    }
    const PlistValue& metadata = root["metadata"];
    const int64_t format = metadata["format"].asInt(2);
    if (format < 0 || format > 3) {
        ENGINE_LOG_ERROR("SpriteFrameCache: sheet \"%s\" has unsupported format %lld", sheetPath.c_str(),
                         static_cast<long long>(format));
        return;
    }

    // The texture: the caller's, else the sheet's metadata (relative to the sheet), else NAME.png.
    std::string textureName;
    if (textureFile) {
        textureName = *textureFile;
    } else {
        textureName = metadata["textureFileName"].asString();
        if (textureName.empty()) textureName = metadata["realTextureFileName"].asString();
        if (textureName.empty()) {
            const size_t dot = sheetPath.find_last_of('.');
            textureName = sheetPath.substr(0, dot) + ".png";
        }
    }
    std::string texturePath;
    if (!textureName.empty() && textureName[0] != '/') {
        const std::string besideSheet = directoryOf(sheetPath) + textureName;
        if (files->isFileExist(besideSheet)) texturePath = besideSheet;
    }
    if (texturePath.empty()) texturePath = files->fullPathForFilename(textureName);
    if (texturePath.empty()) {
        ENGINE_LOG_ERROR("SpriteFrameCache: texture \"%s\" of sheet \"%s\" not found", textureName.c_str(),
                         sheetPath.c_str());
        return;
    }

    Sheet sheet;
    sheet.texturePath = texturePath;
    if (!addFramesFromDictionary(root, sheetPath, texturePath, sheet.frames)) return;
    _sheets[sheetPath] = std::move(sheet);
}

bool SpriteFrameCache::addFramesFromDictionary(const PlistValue& root, const std::string& sheetPath,
                                               const std::string& texturePath, std::vector<std::string>& added)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        ENGINE_LOG_ERROR("SpriteFrameCache: texture \"%s\" of sheet \"%s\" cannot be read", texturePath.c_str(),
                         sheetPath.c_str());
        return false;
    }
    const float textureWidth = float(texture->getPixelsWide());
    const float textureHeight = float(texture->getPixelsHigh());

    for (const auto& entry : root["frames"].asDict()) {
        const std::string& name = entry.first;
        const PlistValue& f = entry.second;
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        bool ok = f.isDict();
        if (ok && f.has("textureRect")) {
            // Newer layout.
            ok = readRect(f["textureRect"], rect);
            if (ok && f.has("spriteOffset")) ok = readPair(f["spriteOffset"], offset.x, offset.y);
            rotated = f["textureRotated"].asBool();
            original = rect.size;
            if (ok && f.has("spriteSourceSize")) ok = readPair(f["spriteSourceSize"], original.width, original.height);
        } else if (ok && f.has("frame")) {
            ok = readRect(f["frame"], rect);
            if (ok && f.has("offset")) ok = readPair(f["offset"], offset.x, offset.y);
            rotated = f["rotated"].asBool();
            original = rect.size;
            if (ok && f.has("sourceSize")) ok = readPair(f["sourceSize"], original.width, original.height);
        } else if (ok && f.has("x") && f.has("width")) {
            // The oldest layout: plain numbers.
            rect = Rect(f["x"].asFloat(), f["y"].asFloat(), f["width"].asFloat(), f["height"].asFloat());
            offset = Vec2(f["offsetX"].asFloat(), f["offsetY"].asFloat());
            original = Size(f["originalWidth"].asFloat(rect.size.width), f["originalHeight"].asFloat(rect.size.height));
        } else {
            ok = false;
        }
        if (!ok) {
            ENGINE_LOG_ERROR("SpriteFrameCache: frame \"%s\" of sheet \"%s\" is malformed, skipped", name.c_str(),
                             sheetPath.c_str());
            continue;
        }
        const float coveredWidth = rotated ? rect.size.height : rect.size.width;
        const float coveredHeight = rotated ? rect.size.width : rect.size.height;
        if (rect.size.width <= 0.f || rect.size.height <= 0.f || rect.origin.x < 0.f || rect.origin.y < 0.f ||
            rect.origin.x + coveredWidth > textureWidth || rect.origin.y + coveredHeight > textureHeight) {
            ENGINE_LOG_ERROR("SpriteFrameCache: frame \"%s\" of sheet \"%s\" lies outside its %gx%g texture, skipped",
                             name.c_str(), sheetPath.c_str(), double(textureWidth), double(textureHeight));
            continue;
        }
        if (original.width <= 0.f || original.height <= 0.f) original = rect.size;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        addSpriteFrame(frame, name);
        added.push_back(name);
        for (const PlistValue& alias : f["aliases"].asArray()) {
            if (!alias.isString() || alias.asString().empty()) continue;
            addSpriteFrame(frame, alias.asString());
            added.push_back(alias.asString());
        }
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = _sheets.find(full.empty() ? plist : full);
    if (it == _sheets.end()) return;
    // Only frames still from this sheet's texture: a later sheet may have replaced some names.
    for (const std::string& name : it->second.frames) {
        auto frame = _frames.find(name);
        if (frame == _frames.end() || frame->second->getTexture()->getPath() != it->second.texturePath) continue;
        frame->second->release();
        _frames.erase(frame);
    }
    _sheets.erase(it);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame || name.empty()) return;
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = _frames.begin(); it != _frames.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
    // A sheet counts as loaded only while all its frames are here: otherwise loading it again
    // would do nothing and the dropped frames would stay missing.
    for (auto sheet = _sheets.begin(); sheet != _sheets.end();) {
        bool complete = true;
        for (const std::string& name : sheet->second.frames) {
            if (!_frames.count(name)) {
                complete = false;
                break;
            }
        }
        sheet = complete ? std::next(sheet) : _sheets.erase(sheet);
    }
}

void SpriteFrameCache::removeSpriteFrames()
{
    for (auto& entry : _frames) entry.second->release();
    _frames.clear();
    _sheets.clear();
}

} // namespace engine
