#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Image;
class Texture2D;

// Shared textures keyed by the full path of their file (or by the key a made-up picture was added
// under). Holds one reference to each; removeUnusedTextures drops those nothing else holds.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of a PNG found through the search paths, read once. Null (and a logged error) when
    // the file is missing or not a readable PNG.
    Texture2D* addImage(const std::string& filename);
    // A texture for a picture in memory, cached under `key`; an existing one for the key is returned.
    Texture2D* addImage(Image* image, const std::string& key);
    // By full path, by the name it was added under, or null.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    // What draws in place of a picture that could not be read: a magenta and white checker (32x32,
    // 8 pixel squares, nearest filtering) that is easy to spot. Not counted among the cached ones.
    Texture2D* getFallbackTexture();
    // 2x2 opaque white, for solid quads drawn with the textured program (they batch with sprites).
    Texture2D* getWhiteTexture();

private:
    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& filename) const;

    std::unordered_map<std::string, Texture2D*> _textures;
    Texture2D* _fallback = nullptr;
    Texture2D* _white = nullptr;
};

} // namespace engine
