#pragma once

class PackWriter;
class PictureBook;

// Writes the particle systems (property lists with the particle-designer keys, textures beside them),
// the painting board's shader programs and the two skeletons (JSON, text atlas and page picture).
class EffectsWriter {
public:
    static void addPictures(PictureBook& book);
    static void write(PackWriter& pack);
};
