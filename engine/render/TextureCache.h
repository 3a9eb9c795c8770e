#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/WorkerPool.h"

namespace engine {

class Image;
class Texture2D;
struct DecodedPicture;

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
    // The same for a picture decoded elsewhere; a failed decode logs its error and gives null.
    Texture2D* addImage(DecodedPicture&& picture, const std::string& key);
    // Starts decoding a PNG on the worker pool, so that addImage for it later waits only for what is
    // left. Nothing when it is cached or on its way; a missing file is reported by addImage.
    void preloadImage(const std::string& filename);
    bool isImagePending(const std::string& filename) const;
    // A PNG's texture registered from its header alone: sizes known, no pixels read, nothing uploaded
    // until makeResident (or a draw, which then reads the file on the spot). The cached texture when
    // there is one already. Null (and a logged error) for a missing file or a bad header.
    Texture2D* addImageOnDemand(const std::string& filename);
    // Starts decoding an on-demand texture's file on the worker pool; nothing for any other texture.
    // Where the view has a context beside the frame's (GLContextState::runOnSharedContext), the
    // decoded picture is also uploaded there and its decoded copy dropped there, so that making it
    // resident later costs the main thread nothing but taking the texture over.
    void prefetch(Texture2D* texture);
    // Uploads an on-demand texture now (with a context), waiting for its prefetch or reading the file;
    // afterwards it is an ordinary texture (without a context, one read from its file when drawn).
    // True when it is uploaded (or needs nothing).
    bool makeResident(Texture2D* texture);
    // The same spread over calls (a frame each), `rows` rows of the picture a call
    // (Texture2D::uploadRows): the first call waits for its prefetch (or reads the file) and makes the
    // GL storage. True once it is whole (or needs nothing); a draw or makeResident before then sends
    // the rows left at once.
    bool makeResidentByRows(Texture2D* texture, int rows);
    // A prefetch for a texture wanted a while from now (a screen or more ahead), where the view
    // uploads beside the frame: decoded and uploaded there, it holds no decoded copy by the time it
    // is wanted. Nothing where uploads stay on the main thread, since that prefetch would keep its
    // decoded copy all the while. True when it is prefetched (now or before).
    bool uploadAhead(Texture2D* texture);
    // True once a prefetch of the texture has its picture decoded (and, beside the frame, uploaded),
    // so makeResident will not wait.
    bool isPrefetchDone(Texture2D* texture) const;
    // True from its prefetch to its makeResident (or release).
    bool isPrefetched(Texture2D* texture) const;
    // Prefetches started and not made resident yet: each holds (or will) a decoded copy of its file.
    size_t getPrefetchCount() const { return _prefetched.size(); }
    // Gives back the pixels of a cached file's texture that no screen shows now, with any prefetch of
    // it (Texture2D::releaseToOnDemand); its sheet's frames stay. True when it is on demand afterwards.
    bool releaseToOnDemand(Texture2D* texture);
    // By full path, by the name it was added under, or null.
    Texture2D* getTextureForKey(const std::string& key) const;

    // Uploads now (with a context) every cached texture not uploaded yet, so that no first draw pays for
    // it and the decoded copies of files go; a loading screen calls it as it loads. Textures on demand
    // and those being sent a band at a time (makeResidentByRows) are left as they are.
    void uploadAll();
    // After a new GL context: uploads every cached texture now, the pictures of files read again in
    // parallel on the worker pool, so that the first frame does not decode them one by one.
    void reloadAllTextures();

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }
    // Every cached texture, in the order of their keys.
    std::vector<Texture2D*> getTextures() const;
    // What the cached textures cost: their GL copies, and the decoded pictures still held beside them.
    size_t getTextureBytes() const;
    size_t getImageBytes() const;

    // What draws in place of a picture that could not be read: a magenta and white checker (32x32,
    // 8 pixel squares, nearest filtering) that is easy to spot. Not counted among the cached ones.
    Texture2D* getFallbackTexture();
    // 2x2 opaque white, for solid quads drawn with the textured program (they batch with sprites).
    Texture2D* getWhiteTexture();

private:
    TextureCache();
    ~TextureCache();
    std::string keyFor(const std::string& filename) const;
    // The decoded picture of a texture's prefetch, waited for (null when none or it failed); the
    // caller releases it. `adopted` when the prefetch had uploaded it already and the texture took
    // that upload over (then null).
    Image* takePrefetched(Texture2D* texture, bool& adopted);

    struct Pending {
        WorkerPool::TaskPtr task;
        std::shared_ptr<DecodedPicture> picture;
        // A prefetch uploaded beside the frame: that work, the GL name it made (0 until then or if it
        // could not) and the context generation it was made for.
        WorkerPool::TaskPtr upload;
        std::shared_ptr<uint32_t> name;
        uint32_t generation = 0;
    };
    // Forgets a prefetch nobody will take: a texture its upload made is deleted.
    static void dropPrefetch(Pending& pending);

    std::unordered_map<std::string, Texture2D*> _textures;
    std::unordered_map<std::string, Pending> _pending;
    // Prefetched pictures of on-demand textures, by the texture's path.
    std::unordered_map<std::string, Pending> _prefetched;
    Texture2D* _fallback = nullptr;
    Texture2D* _white = nullptr;
};

} // namespace engine
