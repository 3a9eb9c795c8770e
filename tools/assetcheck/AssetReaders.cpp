/*
 * Reads one asset at a time, by its name relative to the pack, and hands back the facts a checker
 * needs, or false with an error text. Text formats go through readText and then an engine parser,
 * while pictures and sounds are read as raw bytes and decoded in full. Only armature files looked
 * up through armatureFile are kept; the other readers start from the disk on each call. Sheets
 * also depend on the engine's file search paths, which must be set beforehand.
 */
#include "AssetReaders.h"

#include "anim/ArmatureFileReader.h"
#include "anim/SkeletonData.h"
#include "anim/SkeletonJsonReader.h"
#include "anim/TextAtlas.h"
#include "audio/OggDecoder.h"
#include "base/PlistParser.h"
#include "core/FileUtils.h"
#include "render/Image.h"
#include "render/SpriteSheetReader.h"

#include <filesystem>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

AssetReaders::AssetReaders(std::string packRoot) : root_(std::move(packRoot))
{
}

// A folder of that name does not count, only a regular file.
bool AssetReaders::exists(const std::string& relative) const
{
    struct stat st;
    return ::stat(path(relative).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool AssetReaders::readText(const std::string& relative, std::string& text, std::string& error) const
{
    std::ifstream in(path(relative), std::ios::binary);
    if (!in) {
        error = "missing file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

bool AssetReaders::readSheet(const std::string& relative, std::vector<std::string>& frames,
                             std::string& error) const
{
    std::string text;
    if (!readText(relative, text, error)) return false;
    // The engine's own sheet reader, with the search paths the session set, so that the checker and
    // the game cannot disagree on a sheet.
    std::error_code ec;
    // Made with the overload that reports through `ec` instead of throwing. The same string is
    // looked for in the error messages further down.
    const std::string full = std::filesystem::absolute(path(relative), ec).lexically_normal().string();
    // Gives the sheet reader a texture's size; the picture is decoded for that alone and freed on
    // return.
    const engine::SpriteSheetReader::TextureSize textureSize = [](const std::string& texture, int& w,
                                                                  int& h) {
        engine::Image image;
        if (!image.initWithFile(texture)) return false;
        w = image.getWidth();
        h = image.getHeight();
        return true;
    };
    engine::SheetContents contents;
    const bool loaded = engine::SpriteSheetReader::load(
        full, text, nullptr, *engine::FileUtils::getInstance(), textureSize, contents);
    // Names are added before the errors are looked at, so the caller gets the frames that were
    // read even when the result is false. Aliases are listed as names of their own.
    for (const engine::SheetFrame& f : contents.frames) {
        frames.push_back(f.name);
        frames.insert(frames.end(), f.aliases.begin(), f.aliases.end());
    }
    // One error is enough to fail the sheet, even if the reader reports it as loaded.
    if (contents.errors.empty()) return loaded;
    // The engine names the sheet by its full path; the pack's own name reads better here.
    error = contents.errors.front();
    const std::string quotedFull = "\"" + full + "\"";
    for (size_t at = error.find(quotedFull); at != std::string::npos; at = error.find(quotedFull))
        error.replace(at, quotedFull.size(), "\"" + relative + "\"");
    // With three errors the text is the first one followed by "(and 2 more)".
    if (contents.errors.size() > 1) error += " (and " + std::to_string(contents.errors.size() - 1) + " more)";
    return false;
}

bool AssetReaders::readArmatureFile(const std::string& relative, engine::ArmatureFileData& out,
                                    std::string& error)
{
    std::string text;
    if (!readText(relative, text, error)) return false;
    return engine::ArmatureFileReader::read(text, relative, out, error);
}

// Parses a file on the first request and answers later ones from the maps. A failure is kept too,
// as a null entry with its message, so a broken file is not read again and reports the same error
// each time.
const engine::ArmatureFileData* AssetReaders::armatureFile(const std::string& relative, std::string& error)
{
    auto it = armatures_.find(relative);
    if (it != armatures_.end()) {
        // A file that parsed has no message stored, so this lookup yields an empty string and
        // clears the caller's error.
        error = armatureErrors_[relative];
        return it->second.get();
    }
    auto data = std::make_unique<engine::ArmatureFileData>();
    if (!readArmatureFile(relative, *data, error)) {
        armatureErrors_[relative] = error;
        armatures_[relative] = nullptr;
        return nullptr;
    }
    const engine::ArmatureFileData* result = data.get();
    // The map owns the data through a unique_ptr, so the returned pointer stays good as more files
    // are added.
    armatures_[relative] = std::move(data);
    return result;
}

bool AssetReaders::readPicture(const std::string& relative, int& width, int& height, std::string& error) const
{
    std::ifstream in(path(relative), std::ios::binary);
    if (!in) {
        error = "missing file";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // On the stack: a checker reads every picture of a pack and must not hold them all until exit.
    engine::Image image;
    bool ok = image.initWithPngData(bytes.data(), bytes.size(), relative);
    if (ok) {
        width = image.getWidth();
        height = image.getHeight();
    } else
        error = "not a readable PNG picture";
    return ok;
}

bool AssetReaders::readSound(const std::string& relative, double& seconds, std::string& error) const
{
    std::ifstream in(path(relative), std::ios::binary);
    if (!in) {
        error = "missing file";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::shared_ptr<engine::SoundData> sound = engine::OggDecoder::decode(bytes.data(), bytes.size(), &error);
    if (!sound) return false;
    // The cast keeps the fraction: 66150 frames at 44100 a second are 1.5 s. A rate of zero gives
    // 0 instead of a division.
    seconds = sound->sampleRate > 0 ? static_cast<double>(sound->frameCount()) / sound->sampleRate : 0;
    return true;
}

bool AssetReaders::readSkeleton(const std::string& relative, std::set<std::string>& animations,
                                std::set<std::string>& events, std::string& error) const
{
    std::string text;
    if (!readText(relative, text, error)) return false;
    engine::SkeletonData data;
    if (!engine::SkeletonJsonReader::read(text, data, error)) return false;
    for (const auto& a : data.animations) {
        animations.insert(a.name);
        for (const auto& e : a.events) events.insert(e.event.name);
    }
    // Declared events join those fired by the animations; the set merges names found in both.
    for (const auto& e : data.events) events.insert(e.first);
    return true;
}

bool AssetReaders::readAtlas(const std::string& relative, std::vector<std::string>& pages, size_t& regions,
                             std::string& error) const
{
    std::string text;
    if (!readText(relative, text, error)) return false;
    engine::TextAtlas atlas;
    if (!atlas.parse(text, error)) return false;
    // Pages are looked for beside the atlas: "ui/hero.atlas" gives "ui/". Without a slash, npos +
    // 1 wraps to 0 and the folder is empty.
    std::string folder = relative.substr(0, relative.find_last_of('/') + 1);
    for (const auto& p : atlas.getPages()) {
        int w = 0, h = 0;
        std::string picError;
        // Each page is decoded in full. The first bad one ends the check, with the earlier pages
        // already in the list and the region count not set.
        if (!readPicture(folder + p.file, w, h, picError)) {
            error = "page " + p.file + ": " + picError;
            return false;
        }
        pages.push_back(p.file);
    }
    regions = atlas.getRegions().size();
    return true;
}
