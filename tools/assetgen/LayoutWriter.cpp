/*
 * Builds the screens of the game as trees of Widget values and writes each tree as a JSON layout.
 * Factory methods make a widget and, for pictures, take its size from the picture book, so the
 * book must be filled before any layout is built. Small modifiers then adjust copies, add hangs
 * them into a parent, and write checks the picture names, converts the tree with toJson and hands
 * the text to the pack. Coordinates belong to a 640 by 960 design with y growing upwards, and a
 * child's position counts from its parent's lower left corner.
 */
#include "LayoutWriter.h"

#include "ContentDesign.h"
#include "JsonOut.h"
#include "PackWriter.h"
#include "PictureBook.h"

namespace {
// Red, green and blue of the tint behind modal screens, used with the opacity set in root.
const int kDim[3] = {30, 26, 48};

// Every layout starts from this full-size panel. A modal one also gets a tint and touch handling;
// otherwise both are left as Widget sets them, and toJson decides from those values whether to
// write them.
Widget root(bool modal)
{
    Widget w;
    w.type = "Layout";
    w.name = "Panel_root";
    w.width = 640;
    w.height = 960;
    if (modal) {
        // Pop-ups dim what is behind them and take the touches meant for it.
        w.touch = 1;
        for (int i = 0; i < 3; ++i) w.background[i] = kDim[i];
        // On a scale to 255 this is about 43 percent, so the screen behind stays visible.
        w.backgroundOpacity = 110;
    }
    return w;
}

// Tells the reader where to look the name up: "file" is a picture of its own, "frame" a named part
// of a sheet. The same flag selects the lookup in LayoutWriter::write.
JsonOut::Value picture(JsonOut& j, const std::string& name, bool file)
{
    JsonOut::Value v = j.object();
    j.set(v, "name", name);
    j.set(v, "source", file ? "file" : "frame");
    return v;
}

// Converts a widget and, by recursion, its children. Type and position are written for each
// widget; other members appear only when they differ from a neutral value or suit the type. All
// values use the allocator of j, so the result may only be put into that same document.
JsonOut::Value toJson(JsonOut& j, const Widget& w)
{
    JsonOut::Value o = j.object();
    j.set(o, "type", w.type);
    if (!w.name.empty()) j.set(o, "name", w.name);
    if (w.tag != -1) j.set(o, "tag", w.tag);
    j.set(o, "position", j.pair(w.x, w.y));
    // A flag is needed because 0, 0 is a valid anchor: without it a deliberate lower left anchor
    // could not be told from one nobody set.
    if (w.anchorSet) j.set(o, "anchor", j.pair(w.anchorX, w.anchorY));
    // One positive side is enough to write both. Panels made with 0 by 0 get no size at all and
    // serve as mere positions.
    if (w.width > 0 || w.height > 0) j.set(o, "size", j.pair(w.width, w.height));
    if (w.scaleX != 1 || w.scaleY != 1) j.set(o, "scale", j.pair(w.scaleX, w.scaleY));
    if (!w.visible) j.set(o, "visible", false);
    if (w.opacity != 255) j.set(o, "opacity", w.opacity);
    // Three states: -1 writes nothing, 0 writes false and other values write true.
    if (w.touch != -1) j.set(o, "touchEnabled", w.touch != 0);
    if (w.zOrder != 0) j.set(o, "zOrder", w.zOrder);
    // The one image member goes out under a different key for each type: image, normal or
    // backgroundImage. A type not handled here would lose its picture silently.
    if (w.type == "ImageView" && !w.image.empty()) j.set(o, "image", picture(j, w.image, w.imageIsFile));
    if (w.type == "Button" && !w.image.empty()) j.set(o, "normal", picture(j, w.image, w.imageIsFile));
    if (w.type == "Layout" || w.type == "ListView") {
        if (!w.image.empty()) j.set(o, "backgroundImage", picture(j, w.image, w.imageIsFile));
        // A negative red marks "no colour", so black, 0, 0, 0, can still be written as a real
        // background.
        if (w.background[0] >= 0) {
            j.set(o, "backgroundColor",
                  j.numbers({double(w.background[0]), double(w.background[1]), double(w.background[2])}));
            j.set(o, "backgroundOpacity", w.backgroundOpacity);
        }
    }
    if (w.type == "Text") {
        j.set(o, "text", w.text);
        j.set(o, "fontSize", w.fontSize);
        j.set(o, "textColor", j.numbers({double(w.colour[0]), double(w.colour[1]), double(w.colour[2])}));
        j.set(o, "hAlign", "center");
    }
    if (w.type == "AtlasLabel") {
        j.set(o, "text", w.text);
        j.set(o, "charMap", picture(j, w.charMap, true));
        j.set(o, "itemWidth", w.itemWidth);
        j.set(o, "itemHeight", w.itemHeight);
        // Cells are counted from this character on. The colon follows 9 in ASCII, so "2:00" uses
        // cells 2, 10, 0 and 0 of the strip.
        j.set(o, "startChar", "0");
    }
    if (w.type == "ListView") j.set(o, "itemMargin", 10);
    if (!w.children.empty()) {
        JsonOut::Value kids = j.array();
        // Children keep the order in which they were added, which decides who is in front among
        // siblings of equal zOrder.
        for (const Widget& c : w.children) j.push(kids, toJson(j, c));
        j.set(o, "children", std::move(kids));
    }
    return o;
}

// This and the next helpers take the widget by value and return the changed copy, so calls can be
// nested around a factory call. Calling one without using its result changes nothing.
Widget anchored(Widget w, double ax, double ay)
{
    w.anchorX = ax;
    w.anchorY = ay;
    w.anchorSet = true;
    return w;
}

Widget hidden(Widget w)
{
    w.visible = false;
    return w;
}

Widget touchable(Widget w)
{
    w.touch = 1;
    return w;
}

Widget z(Widget w, int order)
{
    w.zOrder = order;
    return w;
}

Widget tagged(Widget w, int tag)
{
    w.tag = tag;
    return w;
}

Widget placed(const char* type, const std::string& name, double x, double y)
{
    Widget w;
    w.type = type;
    w.name = name;
    w.x = x;
    w.y = y;
    return w;
}
} // namespace

// Size comes from the picture itself, so redrawing a picture at another size changes the layout
// with it. Callers that need a fixed size overwrite width and height afterwards.
Widget LayoutWriter::image(const std::string& name, const std::string& frame, double x, double y) const
{
    Widget w = placed("ImageView", name, x, y);
    w.image = frame;
    auto s = pictures_.size(frame);
    w.width = s.first;
    w.height = s.second;
    return w;
}

// The size is looked up under the same path; only the flag differs, which changes both the written
// source and the check made in write.
Widget LayoutWriter::file(const std::string& name, const std::string& path, double x, double y) const
{
    Widget w = image(name, path, x, y);
    w.imageIsFile = true;
    return w;
}

// Only the type differs from an image, and toJson then writes the picture as the button's normal
// state.
Widget LayoutWriter::button(const std::string& name, const std::string& frame, double x, double y) const
{
    Widget w = image(name, frame, x, y);
    w.type = "Button";
    return w;
}

// The size is given by the caller, not by a picture. A background may still be set through image
// afterwards, as topBar does, without changing the size.
Widget LayoutWriter::panel(const std::string& name, double x, double y, double width, double height) const
{
    Widget w = placed("Layout", name, x, y);
    w.width = width;
    w.height = height;
    return w;
}

Widget LayoutWriter::text(const std::string& name, const std::string& value, double x, double y,
                          double size) const
{
    Widget w = placed("Text", name, x, y);
    w.text = value;
    w.fontSize = size;
    return w;
}

// Cell width and height must match the digit strip named here, since the reader cuts the strip
// into cells of this size.
Widget LayoutWriter::atlas(const std::string& name, const std::string& value, double x, double y) const
{
    Widget w = placed("AtlasLabel", name, x, y);
    w.text = value;
    w.charMap = "Minigames/Common/mini_digits.png";
    w.itemWidth = 30;
    w.itemHeight = 44;
    return w;
}

// Walks the whole tree first and reports unknown pictures with the layout path and widget name,
// then builds the document. The loop has no early exit, so one run can report several missing
// pictures.
void LayoutWriter::write(PackWriter& pack, const std::string& path, const Widget& rootWidget)
{
    // Every picture a layout names must be in the pack.
    std::vector<const Widget*> stack = {&rootWidget};
    while (!stack.empty()) {
        const Widget* w = stack.back();
        stack.pop_back();
        if (!w->image.empty()) {
            // File pictures may be named in full or relative to "Picture/": "tuan_01.png" also
            // matches "Picture/tuan_01.png". Frames are looked up by name alone.
            bool known = w->imageIsFile
                             ? (pictures_.hasFile(w->image) || pictures_.hasFile("Picture/" + w->image))
                             : pictures_.hasFrame(w->image);
            if (!known) pack.fail(path + ": widget " + w->name + " names the missing picture " + w->image);
        }
        // The pointers stay valid because the tree is const here and is not changed during the
        // walk.
        for (const Widget& c : w->children) stack.push_back(&c);
    }
    JsonOut j;
    j.set(j.root(), "version", 1);
    j.set(j.root(), "designSize", j.pair(640, 960));
    j.set(j.root(), "root", toJson(j, rootWidget));
    j.write(pack, path);
}

// Each block builds and writes one layout on its own. A reference returned by add is filled before
// the same parent gets another child, because growing the child list could move the widget it
// refers to. Widgets held in local variables must be complete before they are added, as the tree
// keeps its own copy.
void LayoutWriter::writeAll(PackWriter& pack)
{
    {
        Widget r = root(true);
        Widget& p = r.add(image("Image_1", "dialog_panel.png", 320, 480));
        // The text wraps inside the panel: the longer messages are wider than it.
        Widget label = text("Label_text", "", 260, 200, 32);
        // Setting the width alone makes toJson write a size, which gives the text a box to wrap
        // in.
        label.width = 440;
        p.add(label);
        p.add(button("Button_yes", "btn_yes.png", 150, 70));
        p.add(button("Button_no", "btn_no.png", 370, 70));
        write(pack, "UI/UI_MessageBox.json", r);
    }
    {
        Widget r = root(false);
        const double ox = 585, oy = 905;
        // Only the first entry spells out std::pair: it fixes the element type of the list, and
        // the braces after it convert to that type.
        for (auto [n, f] : {std::pair{"Button_home", "menu_home.png"},
                            {"Button_sound_off", "menu_sound_off.png"},
                            {"Button_sound_on", "menu_sound_on.png"},
                            {"Button_more", "menu_more.png"},
                            {"Button_camera", "menu_camera.png"}}) {
            Widget b = button(n, f, ox, oy);
            // Transparent rather than hidden: opacity 0 is written while visible is left out, so
            // the folded buttons can be faded in.
            b.opacity = 0;
            r.add(b);
        }
        r.add(hidden(button("Button_next", "menu_next.png", ox, oy - 90)));
        r.add(hidden(button("Button_right", "menu_right.png", ox, oy - 90)));
        r.add(hidden(button("Button_left", "menu_left.png", ox - 90, oy)));
        r.add(hidden(button("Button_dev", "menu_dev.png", ox - 100, oy)));
        // Last, so they are drawn in front of the folded buttons resting under them.
        r.add(button("Button_open", "menu_open.png", ox, oy));
        r.add(hidden(button("Button_close", "menu_close.png", ox, oy)));
        write(pack, "UI/UI_Menu.json", r);
    }
    {
        Widget r = root(false);
        r.add(image("Image_1", "loading_card.png", 320, 330));
        write(pack, "UI/UI_NativeAd.json", r);
    }
    {
        Widget r = root(true);
        Widget& bg = r.add(image("Image_bg", "video_panel.png", 320, 480));
        bg.add(button("Button_close", "btn_close.png", 490, 530));
        Widget& video = bg.add(panel("Panel_video", 140, 30, 240, 110));
        video.add(button("Button_video", "video_button.png", 120, 55));
        // Overlaps Panel_video in the same panel, so it starts hidden and only one of the two is
        // seen at first.
        Widget& rate = bg.add(hidden(panel("Panel_rate", 50, 20, 420, 120)));
        rate.add(image("Image_rate", "rate_panel.png", 210, 60));
        write(pack, "UI/UI_Video.json", r);
    }
    {
        Widget r = root(false);
        r.add(z(button("Button_start", "btn_start.png", 320, 420), 2));
        r.add(button("Button_share", "btn_share.png", 70, 890));
        r.add(button("Button_rate", "btn_rate.png", 70, 780));
        // Both music buttons share one spot, so move them together.
        r.add(button("Button_music_on", "btn_music_on.png", 570, 890));
        r.add(button("Button_music_off", "btn_music_off.png", 570, 890));
        r.add(button("Button_more", "btn_more.png", 570, 780));
        r.add(button("Button_parents", "btn_parents.png", 570, 670));
        r.add(image("Image_grass", "grass.png", 320, 75));
        // Marks the icon advertisement, drawn upwards from here: below the share and rate buttons,
        // which stay put, low enough that the stretch of a tall screen keeps it clear of them, and
        // left of the start button on every shape.
        Widget dev = button("Button_dev", "dev_icon.png", 70, 405);
        // Overrides the size taken from the picture, so the icon's box stays 100 by 100 whatever
        // the picture measures.
        dev.width = 100;
        dev.height = 100;
        r.add(dev);
        write(pack, "UI/UI_Home.json", r);
    }
    {
        Widget r = root(false);
        r.add(button("Button_return", "btn_back.png", 70, 890));
        const double xs[3] = {130, 320, 510};
        const double ys[2] = {590, 340};
        // Fills three columns and two rows from the top left. For i = 4, i % 3 is 1 and i / 3 is
        // 1, giving x 320 and y 340, with the name Button_5 but the tag 4.
        for (int i = 0; i < 6; ++i) {
            Widget b =
                tagged(button("Button_" + std::to_string(i + 1), "level_open.png", xs[i % 3], ys[i / 3]), i);
            // The picture covers part of its button and takes touches itself, so it carries the
            // same tag: either one leads to the same level index.
            b.add(
                tagged(touchable(image("Image_arrows", ContentDesign::rolePicture(i, "open"), 90, 120)), i));
            r.add(b);
        }
        Widget dev = button("Button_dev", "dev_icon.png", 570, 890);
        dev.width = 100;
        dev.height = 100;
        r.add(dev);
        write(pack, "UI/UI_Select.json", r);
    }
    {
        Widget r = root(true);
        Widget& back = r.add(touchable(image("Image_UnlockBack", "unlock_back.png", 320, 480)));
        back.add(image("Image_Guang", "unlock_glow.png", 280, 400));
        back.add(z(image("Image_Role", "unlock_boy.png", 280, 380), 1));
        write(pack, "UI/UI_UnlockNewRole.json", r);
    }
    {
        Widget r = root(false);
        r.add(image("Image_person", ContentDesign::rolePicture(0, "complete"), 320, 500));
        write(pack, "UI/UI_Complete.json", r);
    }
    {
        Widget r = root(true);
        r.add(image("Image_bg", "choosebox_bg.png", 320, 800));
        // Box 0 stands in the middle; the other two sit 110 to each side and 10 lower.
        r.add(touchable(image("Image_box_0", "chest_closed.png", 320, 500)));
        r.add(touchable(image("Image_box_1", "chest_closed.png", 210, 490)));
        r.add(touchable(image("Image_box_2", "chest_closed.png", 430, 490)));
        write(pack, "UI/UI_ChooseBox.json", r);
    }
    {
        Widget r = root(true);
        r.add(image("Image_congrats_bg", "congrats_bg.png", 320, 480));
        // The game stretches the icon's height with the screen, not the panel's: low enough in the
        // panel that it stays inside it on the tallest phones.
        r.add(z(image("Image_icon", ContentDesign::toolImage(ContentDesign::tool(13)), 320, 420), 1));
        write(pack, "UI/UI_Congrats.json", r);
    }
    {
        // A bare root: it dims the screen and takes touches, and with no children toJson leaves
        // that member out.
        Widget r = root(true);
        write(pack, "UI/UI_GoodJob.json", r);
    }
    {
        Widget r = root(false);
        r.add(panel("Panel_touch", 0, 0, 640, 960));
        // Zero size means only the position is written, as an attachment point for the figure. The
        // rising z values from here to 7 set what covers what, so a new widget needs a place in
        // that order.
        r.add(z(panel("Panel_person", 380, 470, 0, 0), 1));
        // Anchored at the middle of its top edge, so the blanket hangs down from y 330 whatever
        // its height.
        Widget blanket = z(touchable(anchored(image("Image_beizi", "beizi.png", 380, 330), 0.5, 1.0)), 2);
        r.add(blanket);
        // Anchored at its right edge, which lies at x 800, 160 beyond the design width.
        r.add(z(anchored(image("Image_diaoping", "diaoping.png", 800, 560), 1.0, 0.5), 3));
        r.add(z(button("Button_prop", "prop_box.png", 80, 880), 4));
        r.add(z(panel("Panel_prop1", 80, 870, 0, 0), 5));
        r.add(z(panel("Panel_prop2", 80, 870, 0, 0), 5));
        // The negative x puts this point off the left side of the design, unlike the other two,
        // which sit by the prop button.
        r.add(z(panel("Panel_prop3", -320, 520, 0, 0), 5));
        r.add(z(button("Button_mini", "btn_minigame.png", 570, 90), 6));
        r.add(z(hidden(image("Image_tips", ContentDesign::toolTips(ContentDesign::tool(0)), 440, 872)), 7));
        write(pack, "UI/UI_Game.json", r);
    }
    // What sets the four picker screens apart; the nine choices and their grid are shared by all
    // of them.
    struct Picker {
        const char* path;
        const char* panel;
        const char* frame;
        // Chooses between names like Button_05 and Button_5. With nine choices the fixed zero
        // gives two digits; a tenth would become Button_010.
        bool zeroNames;
        int kind; // 0 band-aid, 1 adornment, 2 brush, 3 picture
    };
    const Picker pickers[] = {{"UI/UI_Band_Aid.json", "Image_Band_Aid", "picker_bandaid.png", true, 0},
                              {"UI/UI_Adorn.json", "Image_Adorn", "picker_adorn.png", true, 1},
                              {"UI/UI_Brush.json", "Image_bg", "picker_brush.png", false, 2},
                              {"UI/UI_Picture.json", "Image_bg", "picker_picture.png", false, 3}};
    for (const Picker& pk : pickers) {
        Widget r = root(true);
        Widget& p = r.add(image(pk.panel, pk.frame, 320, 480));
        p.add(button("Button_close", "btn_close.png", 555, 615));
        for (int i = 0; i < 9; ++i) {
            std::string n = std::string(pk.zeroNames ? "Button_0" : "Button_") + std::to_string(i + 1);
            // Columns lie at 130, 300 and 470, rows at 470, 305 and 140. Integer division picks
            // the row, so i = 5 lands at x 470, y 305.
            double x = 130 + (i % 3) * 170.0;
            double y = 470 - (i / 3) * 165.0;
            Widget b;
            char num[8];
            // Item pictures are numbered with two digits, "05", while the brush dots below use the
            // plain number, "5".
            std::snprintf(num, sizeof num, "%02d", i + 1);
            if (pk.kind == 2)
                b = button(n, "brush_dot_" + std::to_string(i + 1) + ".png", x, y);
            else {
                // The choice is a common background with the item as a child on it; brushes need
                // no child, as the dot is the button's own picture.
                b = button(n, "choice_bg.png", x, y);
                if (pk.kind == 0)
                    b.add(image("Image_item", std::string("chuangketie_") + num + ".png", 75, 75));
                else if (pk.kind == 1)
                    b.add(image("Image_item", std::string("prop_adron_") + num + ".png", 75, 75));
                else
                    b.add(file("Image_item", std::string("tuan_") + num + ".png", 75, 75));
            }
            // Counts from 0, while button and picture names count from 1.
            b.tag = i;
            p.add(b);
        }
        write(pack, pk.path, r);
    }
    {
        Widget r = root(true);
        Widget& bg = r.add(image("Image_bg", "scene_card.png", 320, 480));
        bg.add(image("Image_scene", ContentDesign::rolePicture(0, "scene"), 280, 360));
        bg.add(button("Button_close", "btn_close.png", 515, 675));
        write(pack, "UI/UI_Scene.json", r);
    }
    {
        Widget r = root(true);
        Widget& bg = r.add(image("Image_bg", "xxb_bg.png", 320, 480));
        // Indexed by n - 1, these heights pair each clot with its spot: clot 1 at 430 belongs to
        // the spot at 230, clot 2 at 330 to the one at 430. No clot is level with its own spot, so
        // keep that when changing them.
        const double clotY[4] = {430, 330, 230, 130};
        const double spotY[4] = {230, 430, 130, 330};
        for (int n = 1; n <= 4; ++n) {
            bg.add(z(hidden(image("Image_1" + std::to_string(n), "xxb_spot_" + std::to_string(n) + ".png",
                                  440, spotY[n - 1])),
                     1));
            // Clots sit on outlines of their spots so the player sees where each goes.
            bg.add(z(touchable(image("Image_2" + std::to_string(n), "xxb_clot_" + std::to_string(n) + ".png",
                                     140, clotY[n - 1])),
                     2));
            // A faint outline under each spot (a negative z would hide it under the board's picture).
            Widget hint = image("Image_hint" + std::to_string(n), "xxb_spot_" + std::to_string(n) + ".png",
                                440, spotY[n - 1]);
            // The same picture at the same place as the hidden Image_1 spot, which has a higher z
            // and covers the hint once shown.
            hint.opacity = 100;
            bg.add(hint);
        }
        write(pack, "UI/UI_XueXiaoBan.json", r);
    }
    {
        Widget r = root(false);
        r.add(image("Image_prop_bg", "prop_bg.png", 320, 75));
        Widget& person = r.add(z(panel("Panel_person", 380, 470, 0, 0), 1));
        // Placed inside the figure's panel, so it moves with the figure. Its z of 10 counts only
        // among the children of that panel.
        person.add(z(touchable(hidden(image("Image_adron", "prop_adron_01.png", 38, 124))), 10));
        // Spans the whole design at z 5, so the buttons need their 6 to stay in front of it.
        r.add(z(panel("Panel_draw_sth", 0, 0, 640, 960), 5));
        r.add(z(button("Button_draw", "btn_draw.png", 560, 120), 6));
        r.add(z(button("Button_adorn", "btn_adorn.png", 560, 250), 6));
        r.add(z(button("Button_xiangji", "btn_xiangji.png", 560, 380), 6));
        // Above the tool panel: the mini-game button stays while the player draws.
        r.add(z(button("Button_mini", "btn_minigame.png", 80, 250), 6));
        r.add(z(hidden(button("Button_return", "btn_return.png", 70, 890)), 6));
        // No picture of its own: the screen spreads the tool buttons over a wide window (their x
        // is scaled), and the prop bar under them ("Image_prop_bg") is stretched to match.
        Widget tools = z(hidden(panel("Panel_brush_bg", 20, 20, 600, 130)), 6);
        // Spaced 180 apart, with the middle one at half the panel's 600. Hiding the panel hides
        // all three.
        tools.add(button("Button_eraser", "btn_eraser.png", 120, 65));
        tools.add(button("Button_brushes", "btn_brushes.png", 300, 65));
        tools.add(button("Button_picture", "btn_picture.png", 480, 65));
        r.add(tools);
        write(pack, "UI/UI_Draw.json", r);
    }
    {
        Widget r = root(true);
        Widget& cam = r.add(image("Image_camera_bg", "camera_bg.png", 320, 480));
        cam.add(panel("Panel_photo", 40, 200, 520, 600));
        cam.add(button("Button_facebook", "btn_mail.png", 140, 105));
        cam.add(button("Button_photos", "btn_gallery.png", 300, 105));
        cam.add(button("Button_close", "btn_close.png", 470, 105));
        write(pack, "UI/UI_Camera.json", r);
    }
    {
        Widget r = root(true);
        Widget& bg = r.add(image("Image_bg", "mini_prompt_bg.png", 320, 480));
        Widget& prop = bg.add(image("Image_prop_bg", "mini_prop_bg.png", 280, 360));
        Widget& plate = prop.add(image("Image_panzi", "mini_plate.png", 230, 170));
        plate.add(image("Image_prop", ContentDesign::toolImage(ContentDesign::tool(13)), 90, 80));
        prop.add(image("Image_tip", "xiaoyouxi_world_wtt.png", 230, 320));
        // Same centre as the plate and added after it, so the chest is drawn over the plate and
        // the prop on it.
        prop.add(image("Image_baoxiang", "mini_chest.png", 230, 170));
        bg.add(button("Button_minigame", "btn_play_game.png", 280, 90));
        bg.add(button("Button_close", "btn_close.png", 515, 595));
        write(pack, "UI/UI_MiniGame.json", r);
    }
    {
        Widget r = root(false);
        r.add(image("Image_Bg", "mini_bg.png", 320, 480));
        // The dots ride with the picture, which the screen centres on any window.
        Widget& loading = r.add(image("Image_Loading", "mini_loading.png", 320, 480));
        // Gives x 90, 160 and 230; the negative y puts the dots below the lower edge of the
        // picture.
        for (int i = 1; i <= 3; ++i)
            loading.add(
                image("Image_Loading_Dot" + std::to_string(i), "mini_dot.png", 90 + (i - 1) * 70.0, -40));
        write(pack, "Minigames/Mini_UI_Loading.json", r);
    }
    // Shared by the mini-game list and select screens. The bar runs from y 850 to 960, the top of
    // the design, and the picture becomes the panel's background.
    auto topBar = [this](const std::string& buttonName, const std::string& frame) {
        Widget top = panel("Panel_Top", 0, 850, 640, 110);
        top.image = "mini_top.png";
        top.add(button(buttonName, frame, 580, 55));
        return top;
    };
    {
        Widget r = root(false);
        r.add(image("Image_Bg", "mini_bg.png", 320, 480));
        r.add(z(topBar("Button_Close", "btn_mini_close.png"), 2));
        // Its lower edge at 834 lies 16 below the bar's, over the end of the list, so it needs a
        // higher z than the list.
        r.add(z(anchored(image("Image_Bar", "mini_bar.png", 0, 834), 0, 0), 2));
        r.add(image("Image_CoinBg", "mini_coin_bg.png", 320, 800));
        // Made as a panel to get its size, then retyped, which makes toJson add the item margin.
        // Its height of 850 ends where the top bar begins.
        Widget list = panel("ListView_Items", 0, 0, 640, 850);
        list.type = "ListView";
        Widget row = panel("Panel_Row", 0, 0, 640, 250);
        row.image = "mini_row.png";
        const char* pics[3] = {"Minigames/HitMouse/mini_game_hitmouse.png",
                               "Minigames/FindCat/mini_game_findcat.png",
                               "Minigames/Fishing/mini_game_fishingt.png"};
        // Thirds of the row: centres at 128, 320 and 512, with y 125 as half of the row's 250.
        for (int i = 0; i < 3; ++i)
            row.add(touchable(file("Item_" + std::to_string(i + 1), pics[i], 128 + i * 192.0, 125)));
        list.add(row);
        r.add(z(list, 1));
        write(pack, "Minigames/Mini_UI_List.json", r);
    }
    {
        Widget r = root(false);
        r.add(image("Image_Bg", "mini_bg.png", 320, 480));
        r.add(z(topBar("Button_Start", "btn_mini_start.png"), 2));
        r.add(z(anchored(image("Image_Bar", "mini_bar.png", 0, 834), 0, 0), 2));
        Widget& preview = r.add(z(image("Image_Preview", "mini_preview.png", 320, 425), 1));
        preview.add(file("Image_Game", "Minigames/HitMouse/mini_preview_hitmouse.png", 260, 290));
        preview.add(file("Image_Name_Title", "Minigames/HitMouse/ui_name_hitmouse.png", 260, 590));
        write(pack, "Minigames/Mini_UI_Select.json", r);
    }
    // With a native advertisement the board's top and bottom parts move out above and below it to open
    // room for the advertisement: 440 + 50 + 140 + 10 + 180 points, inside the 960 of the window.
    auto board = [this]() {
        Widget center = image("Img_Center", "mini_pause_bg.png", 320, 480);
        Widget b = panel("Panel_Board", 0, 0, 500, 440);
        b.add(panel("Panel_Board_Top", 0, 300, 500, 140));
        b.add(panel("Panel_Board_Bottom", 0, 0, 500, 180));
        center.add(b);
        return center;
    };
    {
        Widget r = root(true);
        Widget center = board();
        Widget& b = center.children[0];
        b.children[0].add(image("Img_Title", "title_pause.png", 250, 60));
        b.children[1].add(button("Button_Restart", "btn_restart.png", 250, 130));
        b.children[1].add(button("Button_Quit", "btn_quit.png", 250, 45));
        r.add(center);
        r.add(z(button("Button_Close", "btn_resume.png", 600, 910), 5));
        write(pack, "Minigames/Mini_Game_Pause.json", r);
    }
    {
        Widget r = root(true);
        Widget center = board();
        Widget& b = center.children[0];
        b.children[0].add(image("Img_Success_Title", "title_success.png", 250, 70));
        b.children[0].add(hidden(image("Img_Fail_Title", "title_fail.png", 250, 70)));
        // Centred on y 240, the middle of the gap between the bottom part, which ends at 180, and
        // the top part, which begins at 300.
        Widget boardBg = image("Img_Board_Bg", "board_bg.png", 250, 240);
        boardBg.add(image("Img_Bonus", "bonus.png", 90, 100));
        boardBg.add(atlas("Label_Ticket_1", "0", 260, 100));
        boardBg.add(hidden(atlas("Label_Ticket_2", "0", 260, 100)));
        boardBg.add(image("Img_Target", "target.png", 90, 40));
        boardBg.add(atlas("Label_Ticket_3", "0", 260, 40));
        // Appended after the two parts, so their indices 0 and 1 stay as they were.
        b.add(boardBg);
        b.children[1].add(button("Button_Retry", "btn_retry.png", 130, 80));
        b.children[1].add(button("Button_Quit", "btn_quit.png", 370, 80));
        r.add(center);
        write(pack, "Minigames/Mini_Game_GameOver.json", r);
    }
    // Score bar of the three games, from y 860 to 960. Time and round labels share the position
    // 120, 50, so pass true for one of them only.
    auto gameTop = [this](bool time, bool round) {
        Widget top = panel("Panel_Top", 0, 860, 640, 100);
        top.add(anchored(image("Img_Bar_Bg", "bar_bg.png", 0, 0), 0, 0));
        top.add(button("Button_Pause", "btn_pause.png", 600, 50));
        if (time) {
            top.add(image("Image_clock", "clock_icon.png", 40, 50));
            top.add(atlas("Label_Time", "2:00", 120, 50));
        }
        if (round) top.add(atlas("Label_Round", "1", 120, 50));
        // Clear of the pause button, which sits against the right edge.
        top.add(image("Image_ticket", "ticket_icon.png", 240, 50));
        top.add(atlas("Label_Coin", "0", 300, 50));
        top.add(image("Image_goal", "target.png", 410, 50));
        top.add(atlas("Label_Target", "0", 510, 50));
        return top;
    };
    {
        Widget r = root(false);
        // The field stretches from the left edge to the window width.
        r.add(anchored(image("Image_Bg", "hm_field.png", 0, 0), 0, 0));
        // Hangs from the top edge by the middle of its upper side, so a taller house reaches
        // further down.
        r.add(anchored(image("Image_House", "hm_house.png", 320, 960), 0.5, 1.0));
        r.add(z(image("Image_Line", "hm_line.png", 320, 560), 1));
        r.add(z(image("Image_Board", "hm_board.png", 320, 590), 1));
        r.add(z(panel("Panel_Game", 0, 0, 640, 960), 3));
        r.add(z(gameTop(true, false), 5));
        write(pack, "Minigames/Mini_Game_HitMouse.json", r);
    }
    {
        Widget r = root(false);
        r.add(image("Image_Bg", "fc_bg.png", 320, 480));
        r.add(z(panel("Panel_Game", 0, 0, 640, 960), 3));
        r.add(z(gameTop(false, true), 5));
        write(pack, "Minigames/Mini_Game_FindCat.json", r);
    }
    {
        Widget r = root(false);
        // Sea and sky stretch from the left edge to the window width.
        r.add(anchored(image("Image_Sea", "fs_sea.png", 0, 0), 0, 0));
        // Anchored at its upper left corner on the top edge, while the sea starts from the lower
        // left; each can grow towards the other.
        r.add(anchored(image("Image_Sky", "fs_sky.png", 0, 960), 0, 1.0));
        r.add(z(gameTop(true, false), 5));
        write(pack, "Minigames/Mini_Game_Fishing.json", r);
    }
}
