/*
 * Packs painted pictures into one PNG texture plus a plist that tells where each frame lies, or
 * writes a single picture as its own PNG. Frames are only collected at first; their painters run
 * during the write, after every position and the sheet size are settled. Both routes draw through
 * Cairo and share one PNG helper, and results are reported through the pack writer and a bool.
 */
#include "SheetBuilder.h"

#include "PackWriter.h"

#include <algorithm>
#include <sstream>

namespace {
// Pixels kept clear around the sheet's edge and between frames, so filtered sampling at a frame's
// border doesn't pick up its neighbour.
constexpr int kPadding = 2;
constexpr int kMaxSheetWidth = 2048;

// Points into the builder's frame list rather than copying it, so that list must not change while
// placements are in use.
struct Placement {
    const PictureSpec* spec;
    int x;
    int y;
};

std::string xmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string baseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file is noted as written only once Cairo reports success; a failed write is recorded on the
// pack instead.
bool savePng(PackWriter& pack, cairo_surface_t* surface, const std::string& relative)
{
    if (!pack.prepareFile(relative)) return false;
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, pack.fullPath(relative).c_str()) != CAIRO_STATUS_SUCCESS) {
        pack.fail("cannot write the picture " + relative);
        return false;
    }
    pack.noteWritten(relative);
    return true;
}
} // namespace

SheetBuilder::SheetBuilder(std::string plistPath) : plistPath_(std::move(plistPath))
{
}

// The path must end in ".plist", because the ending is cut by length without a check: "ui/a.plist"
// gives "ui/a.png".
std::string SheetBuilder::texturePath() const
{
    return plistPath_.substr(0, plistPath_.size() - std::string(".plist").size()) + ".png";
}

void SheetBuilder::add(std::string name, int width, int height, Painter paint)
{
    frames_.push_back({std::move(name), width, height, std::move(paint)});
}

bool SheetBuilder::contains(const std::string& name) const
{
    return std::any_of(frames_.begin(), frames_.end(), [&](const PictureSpec& f) { return f.name == name; });
}

bool SheetBuilder::write(PackWriter& pack) const
{
    // Tallest first, names breaking ties, so the packing (and the output) never depends on the order in
    // which the content code added the frames.
    std::vector<const PictureSpec*> order;
    int widest = 0;
    for (const PictureSpec& f : frames_) {
        order.push_back(&f);
        widest = std::max(widest, f.width);
    }
    std::sort(order.begin(), order.end(), [](const PictureSpec* a, const PictureSpec* b) {
        return a->height != b->height ? a->height > b->height : a->name < b->name;
    });

    // The area counts padding and only picks the width: 100 frames of 126x126 make 1,638,400,
    // above 1,048,576, so the sheet is 2048 wide. A wider frame stretches the sheet, so every
    // frame fits on a row of its own.
    long area = 0;
    for (const PictureSpec& f : frames_)
        area += static_cast<long>(f.width + kPadding) * (f.height + kPadding);
    // Big sheets go wide so that no texture gets taller than a phone's GPU likes.
    int sheetWidth = std::max(area > 1024L * 1024L ? kMaxSheetWidth : 1024, widest + 2 * kPadding);
    std::vector<Placement> placed;
    int x = kPadding;
    int y = kPadding;
    int shelf = 0;
    // Fills rows left to right. At width 1024, a 600x100 frame lands at (2,2); a 500x80 one would
    // then end at 1106, so it starts a new row at (2,104).
    for (const PictureSpec* f : order) {
        if (x + f->width + kPadding > sheetWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed.push_back({f, x, y});
        x += f->width + kPadding;
        shelf = std::max(shelf, f->height);
    }
    // The last row was never added to y, so its height goes in here. With no frames this still
    // gives a height of 4.
    int sheetHeight = y + shelf + kPadding;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetWidth, sheetHeight);
    cairo_t* cr = cairo_create(surface);
    for (const Placement& p : placed) {
        // Each painter sees its own frame at origin (0,0) and is clipped to it; the restore drops
        // both settings before the next frame.
        cairo_save(cr);
        cairo_rectangle(cr, p.x, p.y, p.spec->width, p.spec->height);
        cairo_clip(cr);
        cairo_translate(cr, p.x, p.y);
        Canvas canvas(cr, p.spec->width, p.spec->height);
        p.spec->paint(canvas);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool ok = savePng(pack, surface, texturePath());
    cairo_surface_destroy(surface);
    if (!ok) return false;

    // Positions are already fixed, so sorting by name changes only the order of the plist entries.
    std::sort(placed.begin(), placed.end(),
              [](const Placement& a, const Placement& b) { return a.spec->name < b.spec->name; });
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const Placement& p : placed) {
        int w = p.spec->width;
        int h = p.spec->height;
        // Frames are stored untrimmed and upright, hence the zero offset and a source size equal
        // to the frame size.
        out << "        <key>" << xmlEscape(p.spec->name) << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << p.x << "," << p.y << "},{" << w
            << "," << h << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << w << "," << h
            << "}}</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << w << "," << h << "}</string>\n"
            << "        </dict>\n";
    }
    std::string texture = baseName(texturePath());
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n        <string>" << texture << "</string>\n"
        << "        <key>size</key>\n        <string>{" << sheetWidth << "," << sheetHeight << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << texture << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    return pack.writeText(plistPath_, out.str());
}

// Here the spec's name is the output path, not a frame key, and the image has no padding.
bool SheetBuilder::writePicture(PackWriter& pack, const PictureSpec& spec)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(surface);
    Canvas canvas(cr, spec.width, spec.height);
    spec.paint(canvas);
    cairo_destroy(cr);
    bool ok = savePng(pack, surface, spec.name);
    cairo_surface_destroy(surface);
    return ok;
}
