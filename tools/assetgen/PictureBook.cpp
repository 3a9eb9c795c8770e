/*
 * Declares the pictures of the pack, each as a name, a size and a painter, which is a function
 * that draws on a canvas. The constructor runs the build methods, which put atlas frames into
 * sheets and single files into the loose list. From then on size, hasFrame and hasFile answer
 * questions by name, and write turns each sheet and each loose picture into one job for a pool of
 * threads. Painters can run after the build methods have returned, and on different threads, so
 * they hold copies of the colours, texts and designs they draw.
 */
#include "PictureBook.h"

#include "Art.h"
#include "ContentDesign.h"
#include "PackWriter.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>

using namespace palette;

namespace {
// Pads the number in a file name to two digits: 1 gives "01" and 10 gives "10". Loops that count
// from 0 pass i + 1, so that their names start at 01.
std::string two(int i)
{
    char b[16]; // room for any int, so the compiler can see nothing is cut
    std::snprintf(b, sizeof b, "%02d", i);
    return b;
}

// The returned painter outlives this call, so [=] copies the colours and the title into it. titleY
// is a fraction of the canvas height: 0.5 puts the title in the middle, and the 0.16 used for
// fc_bg.png puts it at 960 * 0.16 = 153.6. The label is given the canvas width less 60, which is
// 580 on a 640 wide picture.
Painter background(Colour top, Colour bottom, int scenery, std::string title = "", double titleY = 0.5)
{
    return [=](Canvas& c) {
        Art::background(c, top, bottom, scenery);
        if (!title.empty())
            c.label(title, c.width() / 2, c.height() * titleY, 64, white, c.width() - 60, &ink);
    };
}

Painter button(Colour col, std::string text)
{
    return [=](Canvas& c) { c.button(col, text); };
}

Painter round(Colour col, std::string sym)
{
    return [=](Canvas& c) { Art::roundButton(c, col, sym); };
}

Painter panel(Colour col, std::string title)
{
    return [=](Canvas& c) { c.panel(col, title); };
}

// The tile is inset by 4 on each side, and its corner radius is 0.3 of the shorter side. A 420 x
// 180 card therefore has corners of 54 and passes 420 - 24 = 396 as the width for its text, while
// a 110 x 50 card has 15 and 86.
Painter card(Colour col, std::string text, double size = 30)
{
    return [=](Canvas& c) {
        c.roundedRect(4, 4, c.width() - 8, c.height() - 8, std::min(c.width(), c.height()) * 0.3);
        c.shape(col, 4);
        c.label(text, c.width() / 2, c.height() / 2, size, ink, c.width() - 24);
    };
}

// Fades from col at the centre to the same colour with alpha 0 at a radius of half the shorter
// side, so the glow ends inside the picture. Keeping the hue and changing just the alpha stops the
// rim from drifting to another colour.
Painter glow(Colour col)
{
    return [=](Canvas& c) {
        c.radialGlow(c.width() / 2, c.height() / 2, std::min(c.width(), c.height()) / 2, col,
                     col.withAlpha(0));
    };
}

// Wedges of light from the centre of a square picture out to its edge.
Painter rays(int count, double halfWidth, Colour col)
{
    return [=](Canvas& c) {
        // The radius comes from the width alone, which is why the picture has to be square. With
        // 12 rays on a 520 x 520 canvas r is 260 and the wedges are 30 degrees apart. Each one has
        // its tip at the centre and its base, twice halfWidth wide, on the line y = -r.
        const double r = c.width() / 2;
        for (int i = 0; i < count; ++i) {
            // save and restore keep the move and the turn to one wedge. Without them the next
            // wedge would start from the turned and shifted axes of this one.
            c.save();
            c.translate(r, r);
            c.rotate(i * (360.0 / count));
            c.polygon({0, 0, -halfWidth, -r, halfWidth, -r});
            c.fill(col);
            c.restore();
        }
    };
}

// Entry i colours the brush dot numbered i + 1 in buildDecorations. That loop runs from 0 to 8, so
// the table needs at least nine entries, and a longer table needs a longer loop to be used in
// full.
const Colour kBrushColours[9] = {
    Colour::rgb(115, 106, 236), Colour::rgb(232, 111, 237), Colour::rgb(236, 116, 108),
    Colour::rgb(108, 236, 188), Colour::rgb(255, 169, 86),  Colour::rgb(255, 88, 138),
    Colour::rgb(104, 241, 116), Colour::rgb(104, 186, 240), Colour::rgb(242, 255, 83)};

// Draws in proportion to the canvas, so the size of a limb is set where its frame is added, in
// buildArmaturePictures. A part name other than the four tested here draws nothing and reports
// nothing.
void bodyPart(Canvas& c, const PatientDesign& p, const std::string& part)
{
    double w = c.width();
    double h = c.height();
    if (part == "head")
        Art::head(c, p, w / 2, h / 2, w * 0.42, -1);
    else if (part == "body") {
        c.roundedRect(6, 6, w - 12, h - 12, 60);
        c.shape(p.skin);
        c.circle(w / 2, h * 0.5, 4);
        c.fill(p.skin.darker(0.25));
    } else if (part == "arm") {
        // On the 60 x 170 canvas the limb runs from y = 34 to about 167, and the circle drawn next
        // is centred at 30.6 with a radius of 21.6. It reaches down to about 52, so the two shapes
        // overlap and leave no gap at the joint.
        c.roundedRect(w * 0.2, h * 0.2, w * 0.6, h * 0.78, w * 0.3);
        c.shape(p.skin);
        c.circle(w / 2, h * 0.18, w * 0.36);
        c.shape(p.skin);
    } else if (part == "leg") {
        c.roundedRect(w * 0.15, 4, w * 0.7, h * 0.8, w * 0.3);
        c.shape(p.skin);
        // The foot is drawn after the limb so that it covers the limb's end. On the 60 x 130
        // canvas the limb ends at 4 + 104 = 108 and the foot starts at 98.8, an overlap of about
        // 9.
        c.roundedRect(2, h * 0.76, w - 4, h * 0.22, h * 0.1);
        c.shape(p.shirt.darker(0.3));
    }
}
} // namespace

// The order of these calls sets the order of sheets_, preload_ and loose_, and a lookup by name
// takes the first match. buildMiniGames and buildArmaturePictures both add frames to the HitMouse
// and FindCat sheets; sheet hands the second caller the builder made by the first.
PictureBook::PictureBook()
{
    buildInterface();
    buildTreatment();
    buildPatients();
    buildDecorations();
    buildMiniGames();
    buildArmaturePictures();
}

// Finds the builder for a plist path or makes it on first use, so several build methods can fill
// one sheet. The preload flag counts on the call that creates the sheet; for a path already known
// it is ignored.
SheetBuilder& PictureBook::sheet(const std::string& plistPath, bool preload)
{
    for (auto& s : sheets_)
        if (s->plistPath() == plistPath) return *s;
    // The builder lives on the heap behind a unique_ptr, so the references held by the build
    // methods stay valid when the vector grows and moves its elements.
    sheets_.push_back(std::make_unique<SheetBuilder>(plistPath));
    if (preload) preload_.push_back(plistPath);
    return *sheets_.back();
}

// The path, folder included, becomes the name of the spec, and hasFile compares it whole. Add a
// path once: with two entries size would report the first, while write would make a job for each.
void PictureBook::loose(const std::string& path, int width, int height, Painter paint)
{
    loose_.push_back({path, width, height, std::move(paint)});
}

// Searches the sheets first and the loose pictures after them, and returns the first match. Loose
// pictures may also be asked for without their leading "Picture/", so "video_icon.png" finds
// "Picture/video_icon.png" and gives 50 x 40. An unknown name gives {0, 0}, which callers have to
// tell apart from a real size.
std::pair<int, int> PictureBook::size(const std::string& name) const
{
    for (const auto& s : sheets_)
        for (const PictureSpec& f : s->frames())
            if (f.name == name) return {f.width, f.height};
    for (const PictureSpec& f : loose_)
        if (f.name == name || f.name == "Picture/" + name) return {f.width, f.height};
    return {0, 0};
}

// Frame names are looked up bare, without the sheet they belong to. They therefore have to be
// unique across the sheets for the answer to point to one picture.
bool PictureBook::hasFrame(const std::string& name) const
{
    for (const auto& s : sheets_)
        if (s->contains(name)) return true;
    return false;
}

// Compares the full path and, unlike size, does not try a "Picture/" prefix. Frames inside sheets
// are not considered.
bool PictureBook::hasFile(const std::string& path) const
{
    for (const PictureSpec& f : loose_)
        if (f.name == path) return true;
    return false;
}

// The pointers are borrowed: the book keeps ownership, so they are good for as long as the book
// lives.
std::vector<const SheetBuilder*> PictureBook::sheets() const
{
    std::vector<const SheetBuilder*> out;
    for (const auto& s : sheets_) out.push_back(s.get());
    return out;
}

// Makes one job per sheet and per loose picture and returns when the last of them is done. It
// gives back no result. The jobs share the pack, which guards its own lists with a mutex.
void PictureBook::write(PackWriter& pack, unsigned threads) const
{
    std::vector<std::function<void()>> jobs;
    for (const auto& s : sheets_) {
        // The job copies this plain pointer. It stays valid because write is const and adds
        // nothing to sheets_ or loose_ while the threads run.
        const SheetBuilder* sb = s.get();
        jobs.push_back([&pack, sb] { sb->write(pack); });
    }
    for (const PictureSpec& f : loose_) {
        const PictureSpec* spec = &f;
        jobs.push_back([&pack, spec] { SheetBuilder::writePicture(pack, *spec); });
    }
    // Shared index of the next job to take. next++ returns the old value in one atomic step, so
    // two threads that arrive together get, say, 4 and 5 and no job runs twice. A thread leaves
    // its loop when the value it draws is no longer below jobs.size(). With threads at 0, max
    // still starts one worker.
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t)
        pool.emplace_back([&] {
            for (size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
        });
    // The workers use jobs and next, which are locals of this method, so they must finish before
    // it returns. Destroying a std::thread that has not been joined would also end the program.
    for (std::thread& t : pool) t.join();
}

// Fills four sheets: background, ui, home and select. The first is created with preload false and
// so stays out of preload_; the other three are entered there.
void PictureBook::buildInterface()
{
    SheetBuilder& logo = sheet("Picture/background.plist", false);
    logo.add("logo.jpg", 640, 960, [](Canvas& c) {
        Art::background(c, sky.lighter(0.4), mint.lighter(0.3), 0);
        // Kept above the lower third, where the loading animation plays.
        c.circle(320, 300, 150);
        c.shape(white, 8);
        // The two bars of the cross share the centre of the disc, (320, 300): 290 + 60 / 2 = 320
        // and 200 + 200 / 2 = 300 for the upright one, 220 + 200 / 2 and 270 + 60 / 2 for the
        // other. Moving the disc means moving both.
        c.roundedRect(290, 200, 60, 200, 12);
        c.roundedRect(220, 270, 200, 60, 12);
        c.fill(red);
        c.label("Little Doctor", 320, 530, 70, white, 560, &ink);
        c.label("a demo game", 320, 590, 34, ink);
    });

    SheetBuilder& ui = sheet("Picture/ui.plist", true);
    ui.add("ui_loading_bg.png", 640, 960, background(mint.lighter(0.4), sky.lighter(0.2), 2));
    ui.add("loading_card.png", 420, 180, card(white, "Getting ready...", 36));
    // In-game menu.
    ui.add("menu_open.png", 90, 90, round(orange, "menu"));
    ui.add("menu_close.png", 90, 90, round(orange, "up"));
    ui.add("menu_home.png", 90, 90, round(blue, "home"));
    ui.add("menu_sound_on.png", 90, 90, round(grass, "note"));
    ui.add("menu_sound_off.png", 90, 90, round(grey, "note_off"));
    ui.add("menu_more.png", 90, 90, round(lilac, "dots"));
    ui.add("menu_camera.png", 90, 90, round(pink, "camera"));
    ui.add("menu_next.png", 90, 90, round(grass, "right"));
    ui.add("menu_right.png", 90, 90, round(coral, "right"));
    ui.add("menu_left.png", 90, 90, round(coral, "left"));
    ui.add("menu_dev.png", 90, 90, round(sun, "gift"));
    // Message box.
    ui.add("dialog_panel.png", 520, 340, panel(sky, "Little Doctor"));
    ui.add("btn_yes.png", 180, 84, button(grass, "Yes"));
    ui.add("btn_no.png", 180, 84, button(coral, "No"));
    // Video offer.
    ui.add("video_panel.png", 520, 560, [](Canvas& c) {
        c.panel(sun, "Free gift!");
        Art::symbol(c, "video", 260, 230, 150, coral);
        c.label("Watch a short video", 260, 350, 30, ink, 440);
        c.label("to unlock it", 260, 390, 30, ink, 440);
    });
    ui.add("btn_close.png", 80, 80, round(red, "x"));
    ui.add("video_button.png", 240, 100, button(grass, "Watch"));
    ui.add("rate_panel.png", 420, 120, card(white, "Do you like the game?", 28));
    // Scene card and pickers.
    ui.add("scene_card.png", 560, 720, panel(cream, "Today's patient"));
    ui.add("picker_bandaid.png", 600, 660, panel(sun, "Pick a plaster"));
    ui.add("picker_adorn.png", 600, 660, panel(pink, "Pick a sticker"));
    ui.add("picker_brush.png", 600, 660, panel(sky, "Pick a colour"));
    ui.add("picker_picture.png", 600, 660, panel(mint, "Pick a stamp"));
    ui.add("choice_bg.png", 150, 150, [](Canvas& c) {
        c.roundedRect(5, 5, 140, 140, 30);
        c.shape(white, 4);
    });
    // Photo screen.
    ui.add("camera_bg.png", 600, 860, [](Canvas& c) {
        c.roundedRect(6, 6, 588, 848, 40);
        c.shape(ink.lighter(0.15), 6);
        c.roundedRect(40, 60, 520, 600, 16);
        c.fill(white);
        c.circle(520, 30, 12);
        c.fill(red);
        c.label("Smile!", 300, 34, 30, white);
    });
    ui.add("btn_mail.png", 120, 120, round(blue, "mail"));
    ui.add("btn_gallery.png", 120, 120, round(grass, "gallery"));
    ui.add("photos_logo.png", 200, 80, [](Canvas& c) {
        c.roundedRect(4, 4, 192, 72, 20);
        c.shape(white.withAlpha(0.85), 3);
        c.label("Little Doctor", 100, 40, 24, red, 180);
    });
    // Mini-game prompt.
    ui.add("mini_prompt_bg.png", 560, 640, panel(lilac, "Mini-games"));
    ui.add("mini_prop_bg.png", 460, 380, [](Canvas& c) {
        c.roundedRect(5, 5, 450, 370, 30);
        c.shape(white.withAlpha(0.9), 4);
    });
    ui.add("mini_plate.png", 180, 130, [](Canvas& c) {
        c.ellipse(90, 80, 84, 44);
        c.shape(white, 4);
    });
    ui.add("mini_chest.png", 200, 170, [](Canvas& c) { Art::chest(c, false, false); });
    ui.add("btn_play_game.png", 260, 100, button(grass, "Play!"));
    ui.add("xiaoyouxi_pta.png", 420, 80, card(sun, "Win a game to open a chest!", 26));
    ui.add("xiaoyouxi_world_wtt.png", 420, 80, card(sun, "Win a game to unlock this tool!", 26));
    ui.add("button_ok.png", 220, 100, button(grass, "OK"));
    ui.add("role_lock1.png", 52, 60, [](Canvas& c) {
        c.circle(26, 32, 25);
        c.shape(sun, 3);
        Art::symbol(c, "lock", 26, 32, 34, ink);
    });

    SheetBuilder& home = sheet("Picture/home.plist", true);
    home.add("home_bg.png", 640, 960, background(sky, sky.lighter(0.5), 1));
    // Narrow enough to pass between the two columns of side buttons.
    home.add("home_text.png", 400, 150, [](Canvas& c) {
        c.roundedRect(8, 12, 384, 126, 50);
        c.shape(white, 6);
        c.label("Little Doctor", 200, 75, 60, red, 350, &ink);
    });
    home.add("home_mask.png", 640, 960, [](Canvas& c) {
        // The rectangle covers the whole picture, but the gradient has its stops at 600 and 960.
        // The tint therefore builds up towards the bottom edge, to ink at an alpha of 0.12.
        cairo_rectangle(c.context(), 0, 0, 640, 960);
        c.verticalGradient(white.withAlpha(0), ink.withAlpha(0.12), 600, 960);
    });
    home.add("btn_start.png", 280, 130, button(grass, "PLAY"));
    home.add("btn_share.png", 100, 100, round(blue, "share"));
    home.add("btn_parents.png", 100, 100, round(lilac, "parents"));
    home.add("btn_music_on.png", 100, 100, round(grass, "note"));
    home.add("btn_music_off.png", 100, 100, round(grey, "note_off"));
    home.add("btn_more.png", 100, 100, round(orange, "dots"));
    home.add("btn_rate.png", 100, 100, round(sun, "star"));
    home.add("dev_icon.png", 100, 100, round(sun, "gift"));
    home.add("grass.png", 640, 150, [](Canvas& c) {
        for (int i = 0; i < 32; ++i) {
            // The 32 blades stand 20 apart, with centres from 10 to 630, and are 28 wide at the
            // foot, so neighbours overlap and no gap opens in the row. Tips cycle through y = 40,
            // 60 and 80 and every second blade is darker. Blade 4, for instance, stands at x = 90
            // with its tip at 60 in the plain colour.
            double x = i * 20.0 + 10;
            c.polygon({x - 14, 150, x, 40.0 + (i % 3) * 20, x + 14, 150});
            c.fill(grass.darker((i % 2) * 0.15));
        }
    });

    SheetBuilder& select = sheet("Picture/select.plist", true);
    select.add("select_bg.jpg", 640, 960, background(sky.lighter(0.2), grass.lighter(0.4), 1));
    select.add("level_open.png", 180, 210, [](Canvas& c) {
        c.roundedRect(6, 6, 168, 198, 30);
        c.shape(white, 5);
        c.roundedRect(6, 160, 168, 44, 20);
        c.fill(grass);
    });
    select.add("level_close.png", 180, 210, [](Canvas& c) {
        c.roundedRect(6, 6, 168, 198, 30);
        c.shape(grey.lighter(0.3), 5);
        Art::symbol(c, "lock", 140, 175, 40, ink);
    });
    select.add("btn_back.png", 100, 100, round(coral, "left"));
    select.add("unlock_back.png", 560, 760, panel(sun, "A new friend!"));
    select.add("unlock_glow.png", 520, 520, rays(12, 30, white.withAlpha(0.5)));
    // Indexed directly by the patient's id, so ids must stay within 0 to 5 and the order here must
    // follow them. A further patient needs a further entry before the loop below may run over it.
    const char* unlockNames[] = {"boy", "girl", "airline", "blackman", "middleeast", "india"};
    for (const PatientDesign& p : ContentDesign::patients()) {
        // p is captured by value because the painter can run after this loop is over. The open and
        // the close picture have the same size, so one can replace the other in place.
        select.add(ContentDesign::rolePicture(p.id, "open"), 140, 140,
                   [p](Canvas& c) { Art::portrait(c, p, true); });
        select.add(ContentDesign::rolePicture(p.id, "close"), 140, 140,
                   [p](Canvas& c) { Art::portrait(c, p, false); });
        select.add(std::string("unlock_") + unlockNames[p.id] + ".png", 360, 420, [p](Canvas& c) {
            c.roundedRect(10, 10, 340, 400, 40);
            c.shape(p.shirt.lighter(0.5), 5);
            Art::head(c, p, 180, 180, 110, 1);
            c.label(p.name, 180, 360, 44, white, 320, &ink);
        });
    }
}

// Fills the game, tools and spots sheets, which are all entered in preload_.
void PictureBook::buildTreatment()
{
    SheetBuilder& game = sheet("Picture/game.plist", true);
    game.add("game_bg.jpg", 640, 960, background(cream, mint.lighter(0.5), 2));
    game.add("prop_box.png", 150, 130, [](Canvas& c) {
        c.roundedRect(8, 30, 134, 92, 14);
        c.shape(white);
        c.roundedRect(60, 50, 30, 56, 5);
        c.roundedRect(47, 63, 56, 30, 5);
        c.fill(red);
    });
    game.add("btn_minigame.png", 120, 120, round(lilac, "game"));
    game.add("diaoping.png", 150, 430, [](Canvas& c) {
        // Drawn from back to front: the stand comes first, the bag covers part of its pole, and
        // the tube, last, starts at the lower edge of the bag at y = 150.
        c.line(75, 40, 75, 420, steel.darker(0.2), 8);
        c.line(30, 420, 120, 420, steel.darker(0.2), 8);
        c.line(40, 40, 110, 40, steel.darker(0.2), 6);
        c.roundedRect(40, 50, 70, 100, 20);
        c.shape(sky.lighter(0.4));
        c.roundedRect(50, 90, 50, 50, 12);
        c.fill(sky);
        c.line(75, 150, 20, 300, steel, 3);
    });
    game.add("beizi.png", 520, 600, [](Canvas& c) {
        // The top third is empty: the blanket's anchor is its top edge, and the cloth starts 200 points
        // below it, so a blanket pulled up to cover the patient stops at the neck.
        c.translate(0, 200);
        // In the shifted axes the cloth runs from 8 to 392, which is 208 to 592 in the picture of
        // 600. The translation also applies to the stars and to the band below, so they move
        // together with the cloth.
        c.roundedRect(8, 8, 504, 384, 40);
        c.shape(sky.lighter(0.2), 6);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) {
                c.star(70 + i * 125.0, 80 + j * 110.0, 22, 10);
                c.fill(white.withAlpha(0.8));
            }
        // The pale band is drawn after the stars on purpose of order: it ends at y = 68 and the
        // first row, centred at 80 with an outer radius of 22, starts at 58, so the band lies over
        // the tips.
        c.roundedRect(8, 8, 504, 60, 30);
        c.fill(white.withAlpha(0.6));
    });
    game.add("boy_guge.png", 440, 660, [](Canvas& c) {
        // The skeleton lies exactly under the patient's figure (centre = the patient's origin).
        Colour bone = white;
        // 220 and 330 are half of the 440 x 660 picture, so the offsets from 330 are distances
        // from the patient's origin. The skull is centred 120 above it. A change to the patient's
        // figure has to be repeated in these numbers by hand.
        c.circle(220, 330 - 120, 90);
        c.stroke(bone, 10);
        c.circle(190, 200, 16);
        c.circle(250, 200, 16);
        c.fill(bone.withAlpha(0.6));
        // The spine runs from 315 to 545, and 545 is also where the two leg bones begin. The five
        // ribs cross it at 350, 380, 410, 440 and 470.
        c.line(220, 330 - 15, 220, 330 + 215, bone, 14);
        for (int i = 0; i < 5; ++i) c.line(160, 350.0 + i * 30, 280, 350.0 + i * 30, bone, 8);
        c.line(120, 340, 35, 250, bone, 12);
        c.line(320, 340, 405, 250, bone, 12);
        c.line(170, 545, 170, 660, bone, 12);
        c.line(270, 545, 270, 660, bone, 12);
    });
    game.add("guge_youshou_01.png", 110, 60, [](Canvas& c) {
        c.roundedRect(6, 18, 98, 24, 12);
        c.shape(white, 3);
        c.sparkle(55, 30, 16, sun);
    });
    game.add("prop_Xguangyi_down_02.png", 270, 240, [](Canvas& c) {
        // The border is stroked and not filled, which leaves the inside unpainted so that what
        // lies beneath the frame can be seen through it. The bar along the lower edge is the one
        // solid part.
        c.roundedRect(4, 4, 262, 232, 20);
        c.stroke(grey.darker(0.2), 10);
        c.roundedRect(4, 204, 262, 32, 10);
        c.fill(grey);
    });
    game.add("xxb_bg.png", 580, 600, panel(coral.lighter(0.3), "Match the drops"));
    game.add("shou.png", 90, 110, [](Canvas& c) {
        c.roundedRect(20, 30, 56, 72, 24);
        c.shape(Colour::rgb(255, 220, 190));
        c.roundedRect(28, 2, 18, 50, 9);
        c.shape(Colour::rgb(255, 220, 190));
    });
    const Colour clotColours[4] = {red, coral, red.darker(0.2), pink.darker(0.2)};
    // Clot n and the spot it matches share one outline.
    auto clotOutline = [](Canvas& c, int n) {
        // The loops below pass 1 to 4. The last branch has no test of its own, so 4 and any other
        // number get the rounded square.
        if (n == 1)
            c.circle(40, 40, 34);
        else if (n == 2)
            c.heart(40, 42, 66);
        else if (n == 3)
            c.star(40, 42, 36, 18);
        else
            c.roundedRect(8, 8, 64, 64, 12);
    };
    for (int n = 1; n <= 4; ++n) {
        Colour col = clotColours[n - 1];
        // clotOutline is a local of this method, so the painter takes a copy of it; a reference
        // would be dead by the time the picture is painted.
        game.add("xxb_clot_" + std::to_string(n) + ".png", 80, 80, [col, n, clotOutline](Canvas& c) {
            clotOutline(c, n);
            c.shape(col, 4);
        });
        game.add("xxb_spot_" + std::to_string(n) + ".png", 80, 80, [col, n, clotOutline](Canvas& c) {
            clotOutline(c, n);
            // fillPreserve keeps the outline in place after filling, so that the stroke on the
            // next line can follow the same path without building it again.
            c.fillPreserve(col.withAlpha(0.6));
            c.stroke(col, 4);
        });
    }

    SheetBuilder& tools = sheet("Picture/tools.plist", true);
    for (const ToolDesign& t : ContentDesign::tools()) {
        // Each tool gives two frames, its picture and its hint, named by ContentDesign and not
        // spelt out here. The painters keep their own copy of the design.
        tools.add(ContentDesign::toolImage(t), 100, 100, [t](Canvas& c) { Art::tool(c, t); });
        tools.add(ContentDesign::toolTips(t), 320, 110, [t](Canvas& c) { Art::hint(c, t); });
    }
    tools.add("prop_di.png", 112, 112, [](Canvas& c) {
        c.roundedRect(6, 6, 100, 100, 26);
        c.shape(white.withAlpha(0.9), 4);
    });
    tools.add("prop_panzi.png", 150, 112, [](Canvas& c) {
        c.ellipse(75, 62, 70, 44);
        c.shape(white, 4);
        c.ellipse(75, 62, 50, 30);
        c.stroke(steel, 2);
    });
    tools.add("xingxingbiaoshi.png", 50, 50, [](Canvas& c) {
        c.star(25, 26, 23, 10);
        c.shape(sun, 3);
    });
    tools.add("Ani_jiantou.png", 70, 70, [](Canvas& c) {
        c.polygon({35, 4, 66, 36, 48, 36, 48, 66, 22, 66, 22, 36, 4, 36});
        c.shape(orange, 4);
    });

    SheetBuilder& spots = sheet("Picture/spots.plist", true);
    // The file name doubles as the key that tells Art::spot what to draw. A name added here
    // therefore needs its drawing there too.
    const char* spotNames[] = {"m_fever.png",       "m_throat.png",   "m_mouth.png",     "m_scratch.png",
                               "m_splinter.png",    "m_cut.png",      "m_rash.png",      "m_bump.png",
                               "m_vaccine.png",     "m_vein.png",     "m_heartbeat.png", "m_heart.png",
                               "m_xray_target.png", "m_fracture.png", "m_tummy.png",     "m_stone.png",
                               "m_coin.png",        "m_button.png",   "m_burn.png",      "m_sore.png",
                               "m_ecg_spot.png",    "m_finger.png"};
    for (const char* n : spotNames) {
        std::string name = n;
        int w = 72;
        int h = 72;
        // Spots are 72 x 72 unless named here: three of them are 100 x 100, and the two on the
        // next line are 90 x 80. The comma there joins both assignments into the one statement
        // that the if governs.
        if (name == "m_rash.png" || name == "m_tummy.png" || name == "m_fever.png") w = h = 100;
        if (name == "m_burn.png" || name == "m_sore.png") w = 90, h = 80;
        spots.add(name, w, h, [name](Canvas& c) { Art::spot(c, name); });
    }
    spots.add("m_stomach.png", 150, 120, [](Canvas& c) { Art::spot(c, "m_stomach.png"); });
    for (int k = 1; k <= 3; ++k) {
        // Each k gives a pair of frames, such as wugou_cashang_01.png and wugou_cashang_01_1.png.
        // Both are 84 x 72, so swapping one for the other does not shift the spot.
        std::string a = "wugou_cashang_0" + std::to_string(k) + ".png";
        std::string b = "wugou_cashang_0" + std::to_string(k) + "_1.png";
        spots.add(a, 84, 72, [a](Canvas& c) { Art::spot(c, a); });
        spots.add(b, 84, 72, [b](Canvas& c) { Art::spot(c, b); });
    }
    for (int k = 1; k <= 4; ++k) {
        // Steps 1 to 4 grow denser and larger together: alpha goes 0.40, 0.55, 0.70, 0.85 and the
        // radius 25, 30, 35, 40. The last still fits the picture, whose half width is 45; a fifth
        // step of radius 45 would have its rim cut.
        double alpha = 0.25 + 0.15 * k;
        spots.add("yaogaotumo0" + std::to_string(k) + ".png", 90, 90, [alpha, k](Canvas& c) {
            c.circle(45, 45, 20.0 + k * 5);
            c.fill(cream.withAlpha(alpha));
            // fill uses up the path, so the circle is laid down a second time for its rim.
            c.circle(45, 45, 20.0 + k * 5);
            c.stroke(white.withAlpha(0.8), 2);
        });
    }
    spots.add("Ani_item_yao_01.png", 34, 18, [](Canvas& c) {
        c.roundedRect(2, 2, 30, 14, 7);
        c.shape(coral, 2);
    });
    spots.add("zhijia.png", 50, 30, [](Canvas& c) {
        c.ellipse(25, 15, 22, 10);
        c.shape(cream, 2);
    });
}

// Adds six pictures per patient to one sheet, with names made by ContentDesign::rolePicture from
// the id and the kind. The kind strings are part of those names, so they cannot be changed here
// alone.
void PictureBook::buildPatients()
{
    SheetBuilder& roles = sheet("Picture/roles.plist", true);
    for (const PatientDesign& p : ContentDesign::patients()) {
        roles.add(ContentDesign::rolePicture(p.id, "clothes"), 230, 330, [p](Canvas& c) {
            c.roundedRect(8, 6, 214, 200, 50);
            c.shape(p.shirt);
            // The lower garment starts at y = 180 and the shirt ends at 206, so drawing it second
            // hides the shirt's hem. The line at x = 115, half of the width of 230, then parts it
            // into two legs.
            c.roundedRect(20, 180, 190, 140, 20);
            c.shape(navy.lighter(0.2));
            c.line(115, 200, 115, 318, ink, 3);
            // Three buttons on the centre line, at y = 50, 95 and 140, which keeps them above the
            // lower garment.
            for (int i = 0; i < 3; ++i) {
                c.circle(115, 50.0 + i * 45, 6);
                c.fill(white);
            }
        });
        roles.add(ContentDesign::rolePicture(p.id, "underwear"), 220, 110, [p](Canvas& c) {
            c.roundedRect(6, 6, 208, 98, 24);
            c.shape(p.shirt.lighter(0.35));
            c.line(110, 40, 110, 100, ink, 3);
            for (int i = 0; i < 5; ++i) {
                c.circle(30.0 + i * 40, 30, 5);
                c.fill(white.withAlpha(0.8));
            }
        });
        // The two "_yin" pictures are square glows of 300 x 300, whatever the shape of the garment
        // they belong to. The alpha given here is the strongest point, in the centre, and fades to
        // 0 from there.
        roles.add(ContentDesign::rolePicture(p.id, "clothes_yin"), 300, 300, glow(p.shirt.withAlpha(0.35)));
        roles.add(ContentDesign::rolePicture(p.id, "underwear_yin"), 300, 300, glow(white.withAlpha(0.6)));
        roles.add(ContentDesign::rolePicture(p.id, "scene"), 460, 340, [p](Canvas& c) {
            // The layers build on one another: the backdrop fills the canvas first, then come the
            // head and, at the bottom, the patient's story, which is held to 430 of the 460 points
            // of width.
            Art::background(c, sky.lighter(0.3), p.shirt.lighter(0.5), 0);
            Art::head(c, p, 230, 150, 90, 2);
            c.label(p.story, 230, 300, 32, white, 430, &ink);
        });
        roles.add(ContentDesign::rolePicture(p.id, "complete"), 440, 600, [p](Canvas& c) {
            c.roundedRect(10, 10, 420, 580, 50);
            c.shape(p.shirt.lighter(0.55), 6);
            Art::head(c, p, 220, 220, 140, 1);
            c.roundedRect(110, 380, 220, 150, 50);
            c.shape(p.shirt);
            c.label("All better!", 220, 555, 40, white, 400, &ink);
        });
    }
}

void PictureBook::buildDecorations()
{
    SheetBuilder& deco = sheet("Picture/deco.plist", true);
    const Colour bandColours[9] = {sun, pink, sky, mint, lilac, orange, coral, grass, blue};
    // Art::bandAid and Art::adornment are given i from 0 to 8, while the file names count from 1.
    // The numbers are padded for plasters and stickers (chuangketie_01.png) but not for brush dots
    // (brush_dot_1.png), and the names must be asked for in just that form.
    for (int i = 0; i < 9; ++i) {
        Colour col = bandColours[i];
        deco.add("chuangketie_" + two(i + 1) + ".png", 140, 64,
                 [col, i](Canvas& c) { Art::bandAid(c, col, i); });
        deco.add("prop_adron_" + two(i + 1) + ".png", 110, 100, [i](Canvas& c) { Art::adornment(c, i); });
        Colour brush = kBrushColours[i];
        deco.add("brush_dot_" + std::to_string(i + 1) + ".png", 110, 110, [brush](Canvas& c) {
            c.circle(55, 55, 48);
            c.shape(brush, 5);
        });
    }
    deco.add("chuangketie_bg_01.png", 64, 64, [](Canvas& c) {
        c.roundedRect(4, 4, 56, 56, 14);
        c.shape(cream, 3);
    });
    deco.add("pen_brush_1.png", 40, 40, [](Canvas& c) {
        c.circle(20, 20, 18);
        c.fill(white);
    });
    deco.add("clean_brush.png", 60, 60, [](Canvas& c) {
        c.circle(30, 30, 28);
        c.fill(white);
    });
    deco.add("complete_bg.png", 640, 960, background(sun.lighter(0.5), pink.lighter(0.5), 3));
    deco.add("btn_draw.png", 110, 110, round(orange, "brush"));
    deco.add("btn_adorn.png", 110, 110, round(pink, "star"));
    deco.add("btn_xiangji.png", 110, 110, round(blue, "camera"));
    deco.add("btn_return.png", 100, 100, round(coral, "left"));
    deco.add("brush_panel.png", 600, 130, [](Canvas& c) {
        c.roundedRect(6, 6, 588, 118, 50);
        c.shape(white.withAlpha(0.9), 5);
    });
    deco.add("btn_eraser.png", 100, 100, round(sky, "eraser"));
    deco.add("btn_brushes.png", 100, 100, round(orange, "brush"));
    deco.add("btn_picture.png", 100, 100, round(mint, "stamp"));
    deco.add("prop_bg.png", 640, 150, [](Canvas& c) {
        // The shape runs from y = 20 to 20 + 130 = 150, the lower edge of the picture, and over
        // its full width. The 20 points above it stay empty.
        c.roundedRect(0, 20, 640, 130, 40);
        c.fill(white.withAlpha(0.6));
    });
    deco.add("chest_closed.png", 200, 170, [](Canvas& c) { Art::chest(c, false, false); });
    deco.add("choosebox_bg.png", 580, 320, card(sun.lighter(0.3), "Pick a treasure chest!", 40));
    deco.add("congrats_bg.png", 520, 560, panel(sun, "You won it!"));
    deco.add("goodjob_bg.png", 640, 960, [](Canvas& c) {
        // A translucent sheet over the full design size of 640 x 960: at an alpha of 0.45 it dims
        // the screen beneath and leaves it visible.
        cairo_rectangle(c.context(), 0, 0, 640, 960);
        c.fill(ink.withAlpha(0.45));
    });
}

// Fills the sheet shared by the mini-games, one sheet for each of the three games, and the loose
// pictures. Only the shared sheet is entered in preload_; the game sheets are created with preload
// false.
void PictureBook::buildMiniGames()
{
    SheetBuilder& mini = sheet("Minigames/Common/MiniCommon.plist", true);
    mini.add("mini_bg.png", 640, 960, background(lilac.lighter(0.3), sky.lighter(0.3), 0));
    mini.add("mini_top.png", 640, 110, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 0, 640, 110);
        c.fill(lilac.darker(0.1));
        c.label("Mini-games", 280, 55, 40, white, 400, &ink);
    });
    mini.add("mini_bar.png", 640, 16, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 0, 640, 16);
        c.fill(ink.withAlpha(0.3));
    });
    mini.add("btn_mini_close.png", 90, 90, round(red, "x"));
    mini.add("btn_mini_start.png", 220, 90, button(grass, "Start"));
    mini.add("mini_loading.png", 320, 320, [](Canvas& c) {
        c.circle(160, 160, 150);
        c.shape(white, 6);
        Art::symbol(c, "game", 160, 150, 180, lilac);
        c.label("Loading", 160, 260, 34, ink);
    });
    mini.add("mini_dot.png", 30, 30, [](Canvas& c) {
        c.circle(15, 15, 12);
        c.shape(sun, 3);
    });
    mini.add("mini_coin_bg.png", 200, 60, card(sun, "Tickets", 26));
    mini.add("mini_row.png", 620, 250, [](Canvas& c) {
        c.roundedRect(6, 6, 608, 238, 30);
        c.fill(white.withAlpha(0.5));
    });
    mini.add("mini_preview.png", 520, 660, panel(white, ""));
    mini.add("mini_pause_bg.png", 500, 440, [](Canvas& c) {
        c.roundedRect(6, 6, 488, 428, 40);
        c.shape(sky.lighter(0.3), 6);
    });
    mini.add("title_pause.png", 300, 90, card(sun, "Paused", 44));
    mini.add("title_success.png", 360, 100, card(grass.lighter(0.3), "You win!", 48));
    mini.add("title_fail.png", 360, 100, card(coral.lighter(0.3), "Try again!", 48));
    mini.add("btn_restart.png", 200, 84, button(orange, "Restart"));
    mini.add("btn_quit.png", 200, 84, button(coral, "Quit"));
    mini.add("btn_retry.png", 200, 84, button(orange, "Retry"));
    mini.add("btn_resume.png", 90, 90, round(grass, "play"));
    mini.add("board_bg.png", 400, 150, [](Canvas& c) {
        c.roundedRect(5, 5, 390, 140, 30);
        c.shape(white, 4);
    });
    mini.add("bonus.png", 150, 60, card(sun, "Tickets", 26));
    mini.add("target.png", 150, 60, card(mint, "Goal", 26));
    mini.add("btn_pause.png", 80, 80, round(orange, "pause"));
    mini.add("bar_bg.png", 640, 100, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 0, 640, 100);
        c.fill(ink.withAlpha(0.55));
    });
    mini.add("ticket_icon.png", 50, 50, [](Canvas& c) {
        c.star(25, 26, 22, 10);
        c.shape(sun, 3);
    });
    mini.add("clock_icon.png", 50, 50, [](Canvas& c) {
        c.circle(25, 25, 21);
        c.shape(white, 3);
        // Both hands start in the middle of the dial at (25, 25). They are 13 and 9 long, which
        // keeps them inside the circle of radius 21.
        c.line(25, 25, 25, 12, ink, 3);
        c.line(25, 25, 34, 25, ink, 3);
    });

    // This sheet and the FindCat one below are opened again in buildArmaturePictures, which adds
    // the mice, the hammer, the boxes and the cat. The paths have to match to the letter there, or
    // a second sheet would be made.
    SheetBuilder& hm = sheet("Minigames/HitMouse/hitmouse.plist", false);
    hm.add("hm_house.png", 640, 200, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 0, 640, 200);
        c.verticalGradient(sky.lighter(0.3), sky, 0, 200);
        c.polygon({200, 200, 320, 60, 440, 200});
        c.shape(coral);
        c.roundedRect(230, 130, 180, 70, 8);
        c.shape(cream);
    });
    hm.add("hm_field.png", 640, 560, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 0, 640, 560);
        // Plain grass: the field is stretched to the window, the lanes are not.
        c.fill(grass.lighter(0.2));
    });
    hm.add("hm_line.png", 640, 20, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 6, 640, 8);
        c.fill(white.withAlpha(0.8));
    });
    hm.add("hm_board.png", 480, 110, [](Canvas& c) {
        // The dividers drawn further down stand at x = 120, 240 and 360 and so cut the width of
        // 480 into four lanes of 120. A board of another width needs another step.
        c.roundedRect(4, 4, 472, 102, 20);
        c.fillPreserve(sun.withAlpha(0.35));
        c.stroke(orange, 4);
        // The four lanes of the board.
        for (int i = 1; i < 4; ++i) c.line(i * 120.0, 8, i * 120.0, 102, orange.withAlpha(0.6), 3);
        c.label("Tap here!", 240, 55, 34, orange.darker(0.2));
    });

    SheetBuilder& fc = sheet("Minigames/FindCat/FindCatAni.plist", false);
    fc.add("fc_bg.png", 640, 960,
           background(pink.lighter(0.5), lilac.lighter(0.4), 0, "Find the cat!", 0.16));

    SheetBuilder& fs = sheet("Minigames/Fishing/Fishing.plist", false);
    fs.add("fs_sea.png", 640, 700, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 0, 640, 720);
        c.verticalGradient(sky.darker(0.05), navy, 0, 720);
        for (int i = 0; i < 10; ++i) {
            // fmod wraps the positions into the width of 640, which scatters the plants without
            // random numbers, so the picture comes out the same on each run: plant 4 is at 692 -
            // 640 = 52. Their centres lie on the lower edge at 700, so just the upper halves show,
            // 60, 80 or 100 high.
            c.ellipse(std::fmod(i * 173.0, 640), 700, 30, 60 + (i % 3) * 20);
            c.fill(grass.darker(0.3).withAlpha(0.7));
        }
    });
    fs.add("fs_sky.png", 640, 300, background(sky.lighter(0.4), sky, 0));
    const Colour fishColours[9] = {orange, sun, pink, grey, grey.darker(0.3), mint, grass, coral, blue};
    for (int i = 0; i < 9; ++i) {
        // Widths cycle through 90, 110 and 130 and heights through 60 and 70. The last fish, i =
        // 8, gets an extra 50 by 30 and comes to 130 + 50 = 180 by 60 + 30 = 90.
        int w = 90 + (i % 3) * 20 + (i == 8 ? 50 : 0);
        int h = 60 + (i % 2) * 10 + (i == 8 ? 30 : 0);
        Colour col = fishColours[i];
        fs.add("fishing_ani_fiah_" + two(i + 1) + ".png", w, h, [col](Canvas& c) {
            double w2 = c.width();
            double h2 = c.height();
            // The fish is laid out in fractions of its canvas, so one painter serves the nine
            // sizes. The body ends at 0.45 + 0.38 = 0.83 of the width and the tail starts at 0.78,
            // so they overlap. The eye sits at 0.22, which makes the fish face left.
            c.ellipse(w2 * 0.45, h2 / 2, w2 * 0.38, h2 * 0.38);
            c.shape(col, 3);
            c.polygon({w2 * 0.78, h2 / 2, w2 * 0.98, h2 * 0.15, w2 * 0.98, h2 * 0.85});
            c.shape(col.darker(0.15), 3);
            c.circle(w2 * 0.22, h2 * 0.42, h2 * 0.09);
            c.fill(ink);
        });
    }
    fs.add("fishing_ani_chuang.png", 240, 180, [](Canvas& c) {
        c.polygon({10, 100, 230, 100, 190, 170, 50, 170});
        c.shape(wood);
        c.line(40, 100, 40, 10, ink, 5);
        c.polygon({46, 14, 120, 70, 46, 80});
        c.shape(white);
        // The rod: the fishing line leaves its tip, near the picture's top-left corner.
        c.line(70, 100, 5, 15, wood.darker(0.4), 4);
    });
    fs.add("fishing_ani_hook.png", 30, 40, [](Canvas& c) {
        // The hook needs a curve, so its path is built directly on the cairo context and then
        // stroked through the canvas. The shank goes down to (15, 26) and the curve swings left to
        // end at (4, 28).
        cairo_t* cr = c.context();
        cairo_move_to(cr, 15, 2);
        cairo_line_to(cr, 15, 26);
        cairo_curve_to(cr, 15, 38, 4, 38, 4, 28);
        c.stroke(steel.darker(0.3), 4);
    });
    fs.add("fish_add_5s.png", 110, 50, card(grass.lighter(0.3), "+5s", 30));
    fs.add("fish_add_10s.png", 110, 50, card(grass.lighter(0.3), "+10s", 30));
    fs.add("fish_sub_5s.png", 110, 50, card(coral.lighter(0.3), "-5s", 30));
    fs.add("fish_sub_10s.png", 110, 50, card(coral.lighter(0.3), "-10s", 30));
    fs.add("fish_attack_effect.png", 320, 480, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 0, 320, 480);
        c.fill(red.withAlpha(0.35));
    });
    for (int i = 1; i <= 4; ++i) {
        // t goes 0.25, 0.5, 0.75, 1, so the four frames of each effect grow evenly: the sparkle
        // from 15.5 to 26 and the ring from 11.5 to 22. Both stay within the 30 points between the
        // centre and the edge.
        double t = i / 4.0;
        fs.add("fish_ani_zengyi_" + two(i) + ".png", 60, 60,
               [t](Canvas& c) { c.sparkle(30, 30, 12 + 14 * t, grass.lighter(0.3)); });
        fs.add("fish_ani_jianyi_" + two(i) + ".png", 60, 60, [t](Canvas& c) {
            c.circle(30, 30, 8 + 14 * t);
            c.stroke(red, 4);
        });
    }

    // Loose pictures of the mini-game area (paths in the code).
    struct GamePics {
        // Ends with a slash, because the file names are appended to it without a separator.
        const char* folder;
        const char* list;
        const char* title;
        const char* preview;
        const char* name;
        Colour colour;
    };
    const GamePics games[] = {
        {"Minigames/HitMouse/", "mini_game_hitmouse.png", "ui_name_hitmouse.png", "mini_preview_hitmouse.png",
         "Hit the mouse", grass},
        {"Minigames/FindCat/", "mini_game_findcat.png", "ui_name_findcat.png", "mini_preview_findcat.png",
         "Find the cat", pink},
        {"Minigames/Fishing/", "mini_game_fishingt.png", "ui_name_fishing.png", "mini_preview_fishing.png",
         "Fishing", sky},
    };
    for (const GamePics& g : games) {
        // The painters outlive the row of the table, so the name is copied into a string and the
        // colour into a value for them to capture.
        std::string name = g.name;
        Colour col = g.colour;
        loose(std::string(g.folder) + g.list, 170, 200, [name, col](Canvas& c) {
            c.roundedRect(6, 6, 158, 188, 30);
            c.shape(col, 5);
            Art::symbol(c, "game", 85, 80, 90, white);
            c.label(name, 85, 160, 24, white, 150, &ink);
        });
        // The title and the preview reuse the same name and colour as the list entry, so a game is
        // renamed or recoloured in one place, its row above.
        loose(std::string(g.folder) + g.title, 400, 90, card(col.lighter(0.3), name, 44));
        loose(std::string(g.folder) + g.preview, 460, 460, [name, col](Canvas& c) {
            Art::background(c, col.lighter(0.4), col, 0);
            c.label(name, 230, 230, 54, white, 420, &ink);
        });
    }
    // Both arrays are read with the same index, so they must keep the same order and length: entry
    // 0 pairs countdown_03.png with "3", and the last pairs countdown_go.png with "GO!".
    const char* counts[] = {"countdown_03.png", "countdown_02.png", "countdown_01.png", "countdown_go.png"};
    const char* countText[] = {"3", "2", "1", "GO!"};
    for (int i = 0; i < 4; ++i) {
        std::string text = countText[i];
        loose(std::string("Minigames/Common/") + counts[i], 160, 160,
              [text](Canvas& c) { c.label(text, 80, 80, 110, sun, 150, &ink); });
    }
    loose("Minigames/Common/ui_minigame_floor_stars.png", 48, 48, [](Canvas& c) {
        c.star(24, 25, 21, 9);
        c.shape(sun, 3);
    });
    loose("Minigames/Common/mini_ui_info_time.png", 60, 60, [](Canvas& c) {
        c.circle(30, 30, 26);
        c.shape(white, 3);
        c.line(30, 30, 30, 14, ink, 3);
        c.line(30, 30, 42, 30, ink, 3);
    });
    for (int i = 1; i <= 3; ++i) {
        // Maps the file number to the seconds printed on the card: 1 shows "-2s", 2 shows "-5s"
        // and 3 shows "-10s". The card repeats a number by hand, so the two have to agree with the
        // penalty that goes with each picture.
        int secs = i == 1 ? 2 : i == 2 ? 5 : 10;
        loose("Minigames/Common/mouse_time_" + std::to_string(i) + ".png", 110, 50,
              card(coral.lighter(0.3), "-" + std::to_string(secs) + "s", 30));
    }
    loose("Minigames/Fishing/fishrope.png", 8, 2, [](Canvas& c) {
        cairo_rectangle(c.context(), 0, 0, 8, 2);
        c.fill(white);
    });
    // The digits of the atlas labels: "0123456789:" in cells of 30 x 44.
    loose("Minigames/Common/mini_digits.png", 330, 44, [](Canvas& c) {
        // Eleven cells of 30 make up the width of 330. The order follows the character codes,
        // where ':' comes straight after '9', so a cell can be found as code minus '0': 10 for the
        // colon, centred at 15 + 300 = 315. The text is given a width of 28, a little less than
        // the cell, to keep a digit out of its neighbour.
        const char* chars = "0123456789:";
        for (int i = 0; i < 11; ++i)
            c.label(std::string(1, chars[i]), 15 + i * 30.0, 22, 34, white, 28, &ink);
    });
    // Loose pictures carry their folder in the name, unlike frames. size also accepts
    // "btn_free_1.png" for this one, but hasFile needs the full path.
    loose("Picture/btn_free_1.png", 240, 100, button(grass, "Free!"));
    loose("Picture/video_icon.png", 50, 40, [](Canvas& c) {
        c.roundedRect(2, 2, 46, 36, 10);
        c.shape(coral, 3);
        Art::symbol(c, "video", 25, 20, 32, white);
    });
    // The names run from tuan_01.png to tuan_09.png, while Art::stamp is given 0 to 8.
    for (int i = 0; i < 9; ++i)
        loose("Picture/tuan_" + two(i + 1) + ".png", 90, 90, [i](Canvas& c) { Art::stamp(c, i); });
}

void PictureBook::buildArmaturePictures()
{
    // Pictures shown by the skeletal animations, one sheet per export file.
    SheetBuilder& load = sheet("Ani/LoadAnimation/LoadAnimation.plist", false);
    load.add("load_heart.png", 90, 84, [](Canvas& c) {
        c.heart(45, 44, 76);
        c.shape(red, 4);
    });
    load.add("load_dot.png", 28, 28, [](Canvas& c) {
        c.circle(14, 14, 11);
        c.shape(sun, 3);
    });
    load.add("load_text.png", 260, 60,
             [](Canvas& c) { c.label("Loading...", 130, 30, 40, white, 250, &ink); });

    // A different sheet from Picture/home.plist, although the local name is the same; the path
    // decides which builder comes back.
    SheetBuilder& home = sheet("Ani/Home/Home.plist", false);
    home.add("car_body.png", 300, 150, [](Canvas& c) {
        // The body is drawn without wheels, because the wheel and the light are frames of their
        // own that the animation can move separately. The cabin follows the hull and overlaps it
        // from y = 40 to 68, which hides the seam.
        c.roundedRect(10, 40, 280, 80, 30);
        c.shape(white);
        c.roundedRect(60, 8, 150, 60, 20);
        c.shape(white);
        c.roundedRect(80, 18, 50, 36, 8);
        c.roundedRect(140, 18, 50, 36, 8);
        c.fill(sky);
        c.roundedRect(225, 60, 40, 20, 6);
        c.roundedRect(230, 50, 10, 40, 3);
        c.fill(red);
        c.label("DOCTOR", 140, 95, 26, red, 180);
    });
    home.add("car_wheel.png", 60, 60, [](Canvas& c) {
        c.circle(30, 30, 26);
        c.shape(ink.lighter(0.2));
        c.circle(30, 30, 10);
        c.shape(steel, 3);
    });
    home.add("car_light.png", 60, 60, glow(sun.withAlpha(0.9)));
    home.add("start_burst.png", 300, 300, [](Canvas& c) {
        c.star(150, 150, 140, 70, 8);
        c.shape(sun, 6);
        c.label("GO!", 150, 150, 80, white, 200, &ink);
    });

    SheetBuilder& common = sheet("Ani/Common/Common.plist", false);
    common.add("glow_ring.png", 180, 180, [](Canvas& c) {
        c.circle(90, 90, 80);
        c.stroke(sun.withAlpha(0.8), 14);
        c.circle(90, 90, 64);
        c.stroke(white.withAlpha(0.6), 6);
    });
    common.add("guide_sparkle.png", 60, 60, [](Canvas& c) { c.sparkle(30, 30, 28, sun); });
    common.add("next_arrow.png", 80, 80, [](Canvas& c) {
        c.polygon({10, 20, 50, 20, 50, 4, 76, 40, 50, 76, 50, 60, 10, 60});
        c.shape(sun, 4);
    });

    SheetBuilder& sel = sheet("Ani/Select/Select.plist", false);
    sel.add("select_ring.png", 220, 220, [](Canvas& c) {
        c.circle(110, 110, 100);
        c.stroke(sun, 12);
    });
    // These repeat the open portraits of the select sheet at 150 x 150 and under names of their
    // own. Frame names are looked up without their sheet, so reusing the other names would make
    // the lookup ambiguous.
    for (const PatientDesign& p : ContentDesign::patients())
        sel.add("select_role_" + std::to_string(p.id) + ".png", 150, 150,
                [p](Canvas& c) { Art::portrait(c, p, true); });
    sel.add("unlock_lock.png", 90, 100, [](Canvas& c) {
        c.circle(45, 55, 40);
        c.shape(sun, 4);
        Art::symbol(c, "lock", 45, 55, 60, ink);
    });
    sel.add("sun.png", 140, 140, [](Canvas& c) {
        // Twelve rays, 30 degrees apart, are drawn before the disc. They start at a radius of 40,
        // just outside the disc of 38, and end at 68, inside the half width of 70.
        for (int i = 0; i < 12; ++i) {
            c.save();
            c.translate(70, 70);
            c.rotate(i * 30.0);
            c.polygon({-8, -40, 0, -68, 8, -40});
            c.fill(sun);
            c.restore();
        }
        c.circle(70, 70, 38);
        c.shape(sun, 4);
        c.face(70, 70, 30, sun, 1);
    });
    sel.add("cloud.png", 200, 110, [](Canvas& c) { Art::cloud(c, 100, 55, 150); });
    // The balloon, the butterfly and the flower reuse the sticker drawings 2, 5 and 4, which
    // buildDecorations also paints on a canvas of 110 x 100. A change to one of those drawings
    // shows up in both places and has to fit both sizes.
    sel.add("balloon.png", 80, 140, [](Canvas& c) { Art::adornment(c, 2); });
    sel.add("dove_up.png", 110, 80, [](Canvas& c) {
        c.ellipse(55, 50, 36, 20);
        c.shape(white, 3);
        c.polygon({40, 44, 70, 6, 80, 44});
        c.shape(white, 3);
        c.polygon({88, 48, 104, 52, 88, 56});
        c.fill(orange);
    });
    sel.add("dove_down.png", 110, 80, [](Canvas& c) {
        // Counterpart of dove_up.png for the wing beat: same canvas, with the wing pointing to y =
        // 76 and not to 6. The body sits 10 higher here, and the beak moves with it, from 52 to
        // 42.
        c.ellipse(55, 40, 36, 20);
        c.shape(white, 3);
        c.polygon({40, 44, 70, 76, 80, 44});
        c.shape(white, 3);
        c.polygon({88, 38, 104, 42, 88, 46});
        c.fill(orange);
    });
    sel.add("butterfly.png", 80, 70, [](Canvas& c) { Art::adornment(c, 5); });
    sel.add("flower.png", 90, 90, [](Canvas& c) { Art::adornment(c, 4); });
    sel.add("bunny.png", 100, 120, [](Canvas& c) {
        // The ears come first so that the head, which starts at y = 46, covers their lower ends,
        // which reach down to 58.
        c.ellipse(35, 30, 10, 28);
        c.ellipse(65, 30, 10, 28);
        c.shape(white, 3);
        c.circle(50, 80, 34);
        c.shape(white, 3);
        c.circle(40, 74, 4);
        c.circle(60, 74, 4);
        c.fill(ink);
    });

    SheetBuilder& game = sheet("Ani/Game/Game.plist", false);
    game.add("shake_phone.png", 140, 220, [](Canvas& c) {
        c.roundedRect(20, 10, 100, 190, 20);
        c.shape(ink.lighter(0.3), 5);
        c.roundedRect(32, 30, 76, 140, 8);
        c.fill(sky.lighter(0.3));
        c.label("Shake!", 70, 100, 26, red, 70);
    });
    game.add("timer_clock.png", 160, 170, [](Canvas& c) {
        c.circle(80, 95, 68);
        c.shape(white, 6);
        c.circle(40, 28, 18);
        c.circle(120, 28, 18);
        c.shape(red, 4);
    });
    // The hand is a frame apart from the clock, so it can be turned while the face stays still.
    // That is why timer_clock.png shows no hand.
    game.add("timer_hand.png", 12, 60, [](Canvas& c) {
        c.roundedRect(2, 2, 8, 56, 4);
        c.fill(red);
    });
    game.add("snowflake.png", 50, 50, [](Canvas& c) {
        // Three strokes through the centre, turned by 0, 60 and 120 degrees, give the six arms.
        // Going on to 180 would draw over the first.
        for (int i = 0; i < 3; ++i) {
            c.save();
            c.translate(25, 25);
            c.rotate(i * 60.0);
            c.line(0, -22, 0, 22, white, 4);
            c.restore();
        }
    });
    game.add("cold_breath.png", 120, 60, [](Canvas& c) { Art::cloud(c, 60, 30, 90); });
    // Base and lid are separate frames so that the box can be opened. The lid is 160 wide against
    // 150 for the base and so juts out on both sides.
    game.add("propbox_base.png", 150, 90, [](Canvas& c) {
        c.roundedRect(6, 6, 138, 78, 14);
        c.shape(white, 5);
        c.roundedRect(62, 18, 26, 54, 5);
        c.roundedRect(48, 32, 54, 26, 5);
        c.fill(red);
    });
    game.add("propbox_lid.png", 160, 40, [](Canvas& c) {
        c.roundedRect(4, 4, 152, 32, 12);
        c.shape(red.lighter(0.2), 4);
    });
    game.add("fracture_crack.png", 80, 60, [](Canvas& c) {
        // An open zigzag of three segments: it is stroked and not closed, so no line runs back
        // from the last point to the first.
        cairo_t* cr = c.context();
        cairo_move_to(cr, 30, 4);
        cairo_line_to(cr, 48, 24);
        cairo_line_to(cr, 32, 36);
        cairo_line_to(cr, 50, 56);
        c.stroke(red, 6);
    });

    SheetBuilder& reward = sheet("Ani/Reward/Reward.plist", false);
    reward.add("cheer_star.png", 90, 90, [](Canvas& c) {
        c.star(45, 46, 40, 18);
        c.shape(sun, 4);
    });
    reward.add("cheer_heart.png", 80, 76, [](Canvas& c) {
        c.heart(40, 40, 66);
        c.shape(pink, 4);
    });
    // The two flags give the three states of the chest: shut is false, false; open and full is
    // true, true; open and empty is true, false. The canvas is the same for the three, so the
    // states can be exchanged in place.
    reward.add("chest_shut.png", 200, 170, [](Canvas& c) { Art::chest(c, false, false); });
    reward.add("chest_full.png", 200, 170, [](Canvas& c) { Art::chest(c, true, true); });
    reward.add("chest_empty.png", 200, 170, [](Canvas& c) { Art::chest(c, true, false); });
    reward.add("congrats_rays.png", 300, 300, rays(10, 22, sun.withAlpha(0.45)));

    for (const PatientDesign& p : ContentDesign::patients()) {
        // The id goes into the folder, the plist and the frame names: patient 0 gets
        // Ani/Role0/Role0.plist with frames such as role0_head.png. The prefix is what keeps the
        // frames of different patients apart when they are looked up by name.
        std::string n = "Role" + std::to_string(p.id);
        SheetBuilder& role = sheet("Ani/" + n + "/" + n + ".plist", false);
        std::string prefix = "role" + std::to_string(p.id) + "_";
        role.add(prefix + "head.png", 250, 250, [p](Canvas& c) { bodyPart(c, p, "head"); });
        role.add(prefix + "body.png", 210, 250, [p](Canvas& c) { bodyPart(c, p, "body"); });
        role.add(prefix + "arm.png", 60, 170, [p](Canvas& c) { bodyPart(c, p, "arm"); });
        role.add(prefix + "leg.png", 60, 130, [p](Canvas& c) { bodyPart(c, p, "leg"); });
        // Pupil, lid and mouths are frames of their own, apart from the head, so the face can look
        // around, blink and change its mood. The small white disc, set up and to the right, is the
        // glint.
        role.add(prefix + "pupil.png", 22, 22, [](Canvas& c) {
            c.circle(11, 11, 10);
            c.fill(ink);
            c.circle(14, 8, 3);
            c.fill(white);
        });
        role.add(prefix + "lid.png", 40, 44, [p](Canvas& c) {
            c.ellipse(20, 22, 18, 21);
            // Slightly darker than the skin, so that a closed lid still stands out from the face
            // around it.
            c.fill(p.skin.darker(0.08));
            c.line(4, 24, 36, 24, ink, 3);
        });
        // The index is the mood tested in the painter below, so the order of the names and the
        // branches must match. Mood 0, "calm", has no test and falls through to the last branch.
        const char* mouths[] = {"calm", "happy", "cold", "worry"};
        for (int m = 0; m < 4; ++m) {
            int mood = m;
            role.add(prefix + "mouth_" + mouths[m] + ".png", 70, 40, [mood](Canvas& c) {
                cairo_t* cr = c.context();
                // Clears the path and the current point. The zigzag of mood 2 depends on that:
                // with no current point, the first cairo_line_to just sets the start and draws no
                // stray line.
                cairo_new_path(cr);
                if (mood == 1) {
                    // Angles grow clockwise on screen, since y points down, so 27 to 153 degrees
                    // is the lower part of the circle, with its lowest point at y = 8 + 24 = 32.
                    // Closing the path adds the straight upper lip, and the mouth can then be
                    // filled.
                    cairo_arc(cr, 35, 8, 24, 0.15 * 3.14159, 0.85 * 3.14159);
                    cairo_close_path(cr);
                    c.shape(coral.darker(0.3), 3);
                } else if (mood == 2) {
                    // Five points, 12.5 apart from x = 10 to 60, alternate between y = 14 and 26
                    // and make a shivering line.
                    for (int i = 0; i < 5; ++i) cairo_line_to(cr, 10 + i * 12.5, 20 + (i % 2 ? 6 : -6));
                    c.stroke(ink, 4);
                } else if (mood == 3) {
                    c.ellipse(35, 22, 10, 12);
                    c.shape(coral.darker(0.3), 3);
                } else {
                    // The same lower side of a circle, from 45 to 135 degrees, but left open and
                    // stroked, which gives a thin, shallow smile.
                    cairo_arc(cr, 35, 4, 18, 0.25 * 3.14159, 0.75 * 3.14159);
                    c.stroke(ink, 4);
                }
            });
        }
    }

    SheetBuilder& tools = sheet("Ani/Tools/Tools.plist", false);
    for (const ToolDesign& t : ContentDesign::tools())
        tools.add("anitool_" + t.key + ".png", 100, 100, [t](Canvas& c) { Art::tool(c, t); });
    tools.add("fx_sparkle.png", 60, 60, [](Canvas& c) { c.sparkle(30, 30, 26, sun); });
    tools.add("fx_drop.png", 30, 40, [](Canvas& c) {
        // The disc and the triangle are filled in the same colour and overlap between y = 15 and
        // 24, so they read as one drop with its tip at y = 2. fx_blood.png below is built the same
        // way at a smaller size.
        c.circle(15, 26, 11);
        c.fill(sky);
        c.polygon({6, 24, 15, 2, 24, 24});
        c.fill(sky);
    });
    tools.add("fx_beam.png", 20, 80, [](Canvas& c) {
        c.roundedRect(4, 0, 12, 80, 6);
        c.fill(red.withAlpha(0.8));
    });
    tools.add("fx_zap.png", 70, 70, [](Canvas& c) {
        c.polygon({40, 2, 14, 38, 32, 38, 26, 68, 56, 28, 38, 28});
        c.shape(sun, 3);
    });
    tools.add("fx_blood.png", 24, 30, [](Canvas& c) {
        c.circle(12, 20, 9);
        c.fill(red);
        c.polygon({4, 18, 12, 2, 20, 18});
        c.fill(red);
    });
    tools.add("fx_wave.png", 80, 40, [](Canvas& c) {
        cairo_t* cr = c.context();
        cairo_move_to(cr, 4, 20);
        // Each curve starts where the last one ended, 18 further on: x goes 4, 22, 40, 58, 76. The
        // control points lie above and below the middle line at 2 and 38, so a piece holds one
        // crest and one trough, and it ends at y = 20, ready for the next.
        for (int i = 0; i < 4; ++i) cairo_curve_to(cr, 10 + i * 18, 2, 14 + i * 18, 38, 22 + i * 18, 20);
        c.stroke(mint.darker(0.2), 4);
    });

    // Returns the sheet that buildMiniGames has already begun, so these frames join the house, the
    // field and the board in one atlas.
    SheetBuilder& hm = sheet("Minigames/HitMouse/hitmouse.plist", false);
    hm.add("hm_hammer.png", 130, 130, [](Canvas& c) {
        c.roundedRect(56, 40, 18, 86, 8);
        c.shape(wood);
        c.roundedRect(14, 8, 102, 48, 16);
        c.shape(red);
    });
    const Colour mouseColours[3] = {grey, lilac, orange};
    for (int k = 0; k < 3; ++k) {
        Colour col = mouseColours[k];
        // These names count from 0, hm_mouse_0.png to hm_mouse_2.png, unlike most numbered frames
        // here. The colour at index k belongs to the name with the same k.
        hm.add("hm_mouse_" + std::to_string(k) + ".png", 90, 110, [col](Canvas& c) {
            c.circle(22, 26, 16);
            c.circle(68, 26, 16);
            c.shape(col, 3);
            c.ellipse(45, 64, 36, 42);
            c.shape(col, 3);
            c.circle(33, 56, 5);
            c.circle(57, 56, 5);
            c.fill(ink);
            c.circle(45, 72, 6);
            c.fill(pink);
        });
        // Has the same 90 x 110 canvas as the standing mouse, and its body ends at y = 104 against
        // 106. Exchanging the two frames therefore leaves the mouse in its place.
        hm.add("hm_mouse_" + std::to_string(k) + "_ko.png", 90, 110, [col](Canvas& c) {
            c.ellipse(45, 70, 38, 34);
            c.shape(col, 3);
            Art::symbol(c, "x", 33, 60, 16, ink);
            Art::symbol(c, "x", 57, 60, 16, ink);
            c.star(45, 20, 14, 6);
            c.fill(sun);
        });
    }

    SheetBuilder& fc = sheet("Minigames/FindCat/FindCatAni.plist", false);
    fc.add("fc_box.png", 170, 150, [](Canvas& c) {
        c.roundedRect(10, 30, 150, 112, 12);
        c.shape(wood);
        c.roundedRect(4, 20, 162, 34, 10);
        c.shape(wood.darker(0.1));
    });
    // Same canvas and same floor line as the closed box, 60 + 82 = 142 and 30 + 112 = 142, so the
    // box does not jump when it opens.
    fc.add("fc_box_open.png", 170, 150, [](Canvas& c) {
        c.roundedRect(10, 60, 150, 82, 12);
        c.shape(wood);
        c.polygon({10, 60, 0, 10, 60, 40});
        c.shape(wood.darker(0.1));
    });
    fc.add("fc_cat.png", 120, 100, [](Canvas& c) {
        // The ears are drawn before the head, whose ellipse starts at y = 20 and so covers their
        // bases at 26 to 30. The whiskers come last and lie on top.
        c.polygon({24, 30, 34, 2, 48, 26});
        c.polygon({72, 26, 86, 2, 96, 30});
        c.shape(orange, 3);
        c.ellipse(60, 56, 42, 36);
        c.shape(orange, 3);
        c.circle(46, 50, 5);
        c.circle(74, 50, 5);
        c.fill(ink);
        c.line(20, 62, 40, 60, ink, 2);
        c.line(80, 60, 100, 62, ink, 2);
    });
    fc.add("fc_cross.png", 80, 80, [](Canvas& c) { Art::symbol(c, "x", 40, 40, 70, red); });
}
