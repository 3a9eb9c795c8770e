/*
 * Draws the pictures of a children's doctor game in code: icons, buttons, backgrounds, tools,
 * speech bubbles, wounds, patients' heads, treasure chests and stickers. The methods paint onto a
 * canvas supplied by the caller, and apart from the helpers that take a position and size they
 * read its width and height and place their parts mostly as fractions of them. A string key or a
 * small number picks the drawing. Larger pictures reuse smaller ones: buttons, locked portraits
 * and the defib tool call the icon drawer, portraits call the head drawer and the outdoor
 * background calls the cloud drawer. Nothing is kept between calls, so only the painting order
 * matters: later parts cover earlier ones.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace {
// For the angles given to Cairo and to std::cos and std::sin, which are in radians. Canvas::rotate
// is given degrees instead, so the two must not be mixed.
constexpr double kPi = 3.14159265358979323846;
} // namespace

// Draws the icon called n centred on (x, y). s is the side of an imaginary box around it, and the
// parts are fractions of s, mostly within 0.45 s of the centre, so one description serves any
// size. col is the main colour, but some icons also have fixed colours that it does not change.
void Art::symbol(Canvas& c, const std::string& n, double x, double y, double s, const Colour& col)
{
    // Strokes grow with the icon but stop thinning at 2 pixels: s = 90 gives 10, while anything
    // below 18 gives 2.
    double lw = std::max(2.0, s / 9);
    if (n == "home") {
        c.polygon({x - s * 0.45, y, x, y - s * 0.42, x + s * 0.45, y});
        c.fill(col);
        // The walls start 0.05 s above the base of the roof, so the two filled parts overlap and
        // leave no gap.
        c.roundedRect(x - s * 0.3, y - s * 0.05, s * 0.6, s * 0.45, s * 0.05);
        c.fill(col);
    } else if (n == "note" || n == "note_off") {
        c.ellipse(x - s * 0.18, y + s * 0.28, s * 0.17, s * 0.13);
        c.fill(col);
        // The stem stands at x - 0.03 s, just inside the right edge of the note head at x - 0.01
        // s, so the two join.
        c.line(x - s * 0.03, y + s * 0.28, x - s * 0.03, y - s * 0.38, col, lw);
        c.line(x - s * 0.03, y - s * 0.38, x + s * 0.3, y - s * 0.25, col, lw);
        // Drawn last so that the bar crosses the finished note. It is red whatever col is.
        if (n == "note_off") c.line(x - s * 0.42, y - s * 0.42, x + s * 0.42, y + s * 0.42, red, lw * 1.4);
    } else if (n == "camera") {
        c.roundedRect(x - s * 0.42, y - s * 0.22, s * 0.84, s * 0.56, s * 0.1);
        c.fill(col);
        c.roundedRect(x - s * 0.15, y - s * 0.34, s * 0.3, s * 0.14, s * 0.04);
        c.fill(col);
        c.circle(x, y + s * 0.06, s * 0.17);
        c.fill(ink.withAlpha(0.6));
    } else if (n == "right" || n == "left" || n == "down" || n == "up" || n == "play") {
        // One triangle serves five names. "left" mirrors it through dx, "down" and "up" turn the
        // right-pointing one, and "play" is the same picture as "right".
        double dx = n == "left" ? -1 : 1;
        c.save();
        // Moving the origin to the icon's centre first makes the turn happen around that centre;
        // the restore below keeps the move and turn from affecting later drawing.
        c.translate(x, y);
        if (n == "down") c.rotate(90);
        if (n == "up") c.rotate(-90);
        c.polygon({-s * 0.3 * dx, -s * 0.38, s * 0.38 * dx, 0, -s * 0.3 * dx, s * 0.38});
        c.fill(col);
        c.restore();
    } else if (n == "x") {
        c.line(x - s * 0.3, y - s * 0.3, x + s * 0.3, y + s * 0.3, col, lw * 1.5);
        c.line(x + s * 0.3, y - s * 0.3, x - s * 0.3, y + s * 0.3, col, lw * 1.5);
    } else if (n == "share") {
        c.circle(x + s * 0.28, y - s * 0.28, s * 0.13);
        c.circle(x - s * 0.28, y, s * 0.13);
        c.circle(x + s * 0.28, y + s * 0.28, s * 0.13);
        c.fill(col);
        c.line(x - s * 0.28, y, x + s * 0.28, y - s * 0.28, col, lw);
        c.line(x - s * 0.28, y, x + s * 0.28, y + s * 0.28, col, lw);
    } else if (n == "star") {
        c.star(x, y, s * 0.45, s * 0.2);
        c.fill(col);
    } else if (n == "heart") {
        c.heart(x, y, s * 0.8);
        c.fill(col);
    } else if (n == "mail") {
        c.roundedRect(x - s * 0.42, y - s * 0.28, s * 0.84, s * 0.56, s * 0.06);
        c.fill(col);
        c.line(x - s * 0.38, y - s * 0.24, x, y + s * 0.06, ink.withAlpha(0.6), lw * 0.7);
        c.line(x + s * 0.38, y - s * 0.24, x, y + s * 0.06, ink.withAlpha(0.6), lw * 0.7);
    } else if (n == "gallery") {
        c.roundedRect(x - s * 0.42, y - s * 0.32, s * 0.84, s * 0.64, s * 0.06);
        c.fill(col);
        // The hills and the sun keep their own colours; col paints only the sheet behind them.
        c.polygon({x - s * 0.34, y + s * 0.24, x - s * 0.1, y - s * 0.08, x + s * 0.08, y + s * 0.12,
                   x + s * 0.18, y + s * 0.02, x + s * 0.34, y + s * 0.24});
        c.fill(grass.darker(0.2));
        c.circle(x + s * 0.18, y - s * 0.16, s * 0.08);
        c.fill(sun);
    } else if (n == "dots") {
        for (int i = -1; i <= 1; ++i) {
            c.circle(x + i * s * 0.3, y, s * 0.1);
            c.fill(col);
        }
    } else if (n == "pause") {
        c.roundedRect(x - s * 0.3, y - s * 0.35, s * 0.2, s * 0.7, s * 0.05);
        c.roundedRect(x + s * 0.1, y - s * 0.35, s * 0.2, s * 0.7, s * 0.05);
        c.fill(col);
    } else if (n == "retry") {
        cairo_t* cr = c.context();
        // cairo_arc joins its start to any current point with a straight line, so the path is
        // emptied first.
        cairo_new_path(cr);
        // Runs from 54 to 342 degrees, clockwise because y points down. That leaves a 72 degree
        // gap on the right, and the arrowhead below sits at the end of the arc, near (x + 0.29 s,
        // y - 0.09 s).
        cairo_arc(cr, x, y, s * 0.3, 0.3 * kPi, 1.9 * kPi);
        c.stroke(col, lw * 1.2);
        c.polygon({x + s * 0.3, y - s * 0.32, x + s * 0.42, y - s * 0.06, x + s * 0.14, y - s * 0.1});
        c.fill(col);
    } else if (n == "menu") {
        for (int i = -1; i <= 1; ++i)
            c.line(x - s * 0.3, y + i * s * 0.22, x + s * 0.3, y + i * s * 0.22, col, lw * 1.2);
    } else if (n == "game") {
        c.roundedRect(x - s * 0.44, y - s * 0.2, s * 0.88, s * 0.46, s * 0.2);
        c.fill(col);
        c.line(x - s * 0.28, y + s * 0.03, x - s * 0.1, y + s * 0.03, ink, lw * 0.8);
        c.line(x - s * 0.19, y - s * 0.06, x - s * 0.19, y + s * 0.12, ink, lw * 0.8);
        c.circle(x + s * 0.16, y, s * 0.05);
        c.circle(x + s * 0.28, y + s * 0.08, s * 0.05);
        c.fill(ink);
    } else if (n == "check") {
        cairo_t* cr = c.context();
        cairo_move_to(cr, x - s * 0.32, y);
        cairo_line_to(cr, x - s * 0.08, y + s * 0.25);
        cairo_line_to(cr, x + s * 0.34, y - s * 0.28);
        c.stroke(col, lw * 1.5);
    } else if (n == "lock") {
        cairo_t* cr = c.context();
        cairo_new_path(cr);
        // With y pointing down, pi to 2 pi is the upper half of the circle. Its centre lies level
        // with the top of the body, so the shackle's ends meet the body that is painted next.
        cairo_arc(cr, x, y - s * 0.08, s * 0.2, kPi, 2 * kPi);
        c.stroke(col, lw * 1.1);
        c.roundedRect(x - s * 0.3, y - s * 0.08, s * 0.6, s * 0.45, s * 0.08);
        c.fill(col);
        c.circle(x, y + s * 0.12, s * 0.06);
        c.fill(ink);
    } else if (n == "video") {
        c.roundedRect(x - s * 0.42, y - s * 0.25, s * 0.6, s * 0.5, s * 0.08);
        c.fill(col);
        c.polygon({x + s * 0.2, y, x + s * 0.44, y - s * 0.22, x + s * 0.44, y + s * 0.22});
        c.fill(col);
    } else if (n == "brush") {
        c.save();
        c.translate(x, y);
        // The brush is described upright, handle up and bristles down, and then tilted as a whole.
        // Only the bristles take col.
        c.rotate(-40);
        c.roundedRect(-s * 0.07, -s * 0.45, s * 0.14, s * 0.5, s * 0.05);
        c.fill(wood);
        c.polygon({-s * 0.12, s * 0.05, s * 0.12, s * 0.05, 0, s * 0.45});
        c.fill(col);
        c.restore();
    } else if (n == "eraser") {
        c.save();
        c.translate(x, y);
        c.rotate(-30);
        c.roundedRect(-s * 0.4, -s * 0.18, s * 0.8, s * 0.36, s * 0.08);
        // The eraser uses fixed colours and ignores col.
        c.shape(pink, lw * 0.6);
        c.roundedRect(s * 0.05, -s * 0.18, s * 0.35, s * 0.36, s * 0.08);
        c.fill(blue.lighter(0.3));
        c.restore();
    } else if (n == "stamp") {
        c.star(x, y, s * 0.42, s * 0.2);
        c.fill(col);
        c.circle(x, y, s * 0.12);
        c.fill(pink);
    } else if (n == "gift") {
        c.roundedRect(x - s * 0.38, y - s * 0.12, s * 0.76, s * 0.5, s * 0.05);
        c.fill(col);
        c.roundedRect(x - s * 0.42, y - s * 0.28, s * 0.84, s * 0.18, s * 0.04);
        c.fill(col.darker(0.15));
        c.line(x, y - s * 0.28, x, y + s * 0.38, red, lw);
    } else if (n == "parents") {
        c.circle(x - s * 0.17, y - s * 0.2, s * 0.13);
        c.circle(x + s * 0.2, y - s * 0.12, s * 0.1);
        c.fill(col);
        c.roundedRect(x - s * 0.36, y - s * 0.04, s * 0.38, s * 0.42, s * 0.15);
        c.roundedRect(x + s * 0.05, y + s * 0.02, s * 0.3, s * 0.34, s * 0.12);
        c.fill(col);
    } else {
        // A name without a drawing is written out as text. This lets callers pass a short text as
        // a symbol, and a misspelt name shows up in the picture instead of leaving it blank.
        c.label(n, x, y, s * 0.5, col);
    }
}

// Layers a button from back to front: shadow, face, gloss, icon. The icon is white, so the face
// colour has to be dark enough to show it.
void Art::roundButton(Canvas& c, const Colour& face, const std::string& symbolName)
{
    double w = c.width();
    double h = c.height();
    // The 3 pixel margin leaves room for the shadow, which sits 2 pixels lower. On a 100 by 100
    // canvas r is 47 and the shadow ends at y = 99.
    double r = std::min(w, h) / 2 - 3;
    c.circle(w / 2, h / 2 + 2, r);
    c.fill(ink.withAlpha(0.25));
    c.circle(w / 2, h / 2, r - 1);
    c.shape(face, std::max(3.0, r / 10));
    // A pale ellipse in the upper half gives the shine. It comes before the icon so that it does
    // not wash the icon out.
    c.ellipse(w / 2, h / 2 - r * 0.45, r * 0.6, r * 0.28);
    c.fill(white.withAlpha(0.35));
    symbol(c, symbolName, w / 2, h / 2 + 1, r * 1.15, white);
}

// s sets the scale: the cloud reaches about 0.63 s to either side of cx, so it is roughly 1.27 s
// wide.
void Art::cloud(Canvas& c, double cx, double cy, double s)
{
    c.circle(cx - s * 0.35, cy + s * 0.05, s * 0.28);
    c.circle(cx, cy - s * 0.12, s * 0.36);
    c.circle(cx + s * 0.38, cy + s * 0.06, s * 0.26);
    c.roundedRect(cx - s * 0.62, cy, s * 1.24, s * 0.32, s * 0.16);
    // One fill for the three puffs and the flat base keeps the overlaps as see-through as the
    // rest. Filling them one by one would make the overlaps whiter.
    c.fill(white.withAlpha(0.9));
}

// Paints a gradient over the whole canvas and then the chosen scenery on top. A scenery number
// without its own case, 0 included, gets the soft dots.
void Art::background(Canvas& c, const Colour& top, const Colour& bottom, int scenery)
{
    double w = c.width();
    double h = c.height();
    cairo_rectangle(c.context(), 0, 0, w, h);
    c.verticalGradient(top, bottom, 0, h);
    switch (scenery) {
    case 1: // outdoors: hills, sun, clouds
        c.circle(w * 0.82, h * 0.12, w * 0.09);
        c.fill(sun);
        cloud(c, w * 0.22, h * 0.14, w * 0.22);
        cloud(c, w * 0.62, h * 0.24, w * 0.16);
        // The hills are ellipses centred below the bottom edge, so only their tops show: this one
        // peaks at 0.72 h, the nearer one at 0.75 h. The nearer one is painted second to overlap
        // it.
        c.ellipse(w * 0.2, h * 1.02, w * 0.7, h * 0.3);
        c.fill(grass.lighter(0.2));
        c.ellipse(w * 0.85, h * 1.05, w * 0.6, h * 0.3);
        c.fill(grass);
        break;
    case 2: // a doctor's room: wall, floor, window, a red cross
        cairo_rectangle(c.context(), 0, h * 0.72, w, h * 0.28);
        c.fill(wood.lighter(0.3));
        // The boards lean left by 0.05 w towards the viewer, which gives the floor some depth.
        for (int i = 0; i < 8; ++i) c.line(i * w / 8, h * 0.72, i * w / 8 - w * 0.05, h, wood.darker(0.1), 2);
        c.roundedRect(w * 0.56, h * 0.08, w * 0.36, h * 0.2, 12);
        c.shape(sky.lighter(0.3), 6);
        c.line(w * 0.74, h * 0.08, w * 0.74, h * 0.28, ink, 4);
        // The sign takes its height from w as well, so it stays square on a canvas of any shape.
        c.roundedRect(w * 0.06, h * 0.1, w * 0.16, w * 0.16, 10);
        c.shape(white, 4);
        // Both bars are centred on the middle of the sign, (0.14 w, 0.1 h + 0.08 w): across, 0.12
        // + 0.02 and 0.085 + 0.055 both give 0.14. If the sign moves, both bars must move with it.
        c.roundedRect(w * 0.12, h * 0.1 + w * 0.025, w * 0.04, w * 0.11, 3);
        c.roundedRect(w * 0.085, h * 0.1 + w * 0.06, w * 0.11, w * 0.04, 3);
        c.fill(red);
        break;
    case 3: // confetti
        for (int i = 0; i < 60; ++i) {
            // Multiples wrapped by fmod scatter the pieces without random numbers, so the same
            // canvas size gives the same picture on every run. With w = 640, piece 7 lands at 679
            // - 640 = 39.
            double x = std::fmod(i * 97.0, w);
            double y = std::fmod(i * 57.0 + i * i * 3.0, h);
            Colour cs[] = {pink, sun, mint, sky, lilac, coral};
            c.save();
            c.translate(x, y);
            c.rotate(i * 37.0);
            c.roundedRect(-6, -3, 12, 6, 2);
            c.fill(cs[i % 6].withAlpha(0.8));
            c.restore();
        }
        break;
    case 4: // sea and sky
        // The sea covers the lower 65 percent of the first gradient, so top and bottom colour only
        // the sky above 0.35 h.
        cairo_rectangle(c.context(), 0, h * 0.35, w, h * 0.65);
        c.verticalGradient(sky.darker(0.1), navy, h * 0.35, h);
        for (int i = 0; i < 6; ++i) {
            // The height steps through 0.5, 0.57 and 0.64 h and then repeats, while the radius
            // grows from 6 to 11, so the bubbles do not form a straight row.
            c.circle(w * (0.1 + i * 0.16), h * (0.5 + 0.07 * (i % 3)), 6 + i);
            c.stroke(white.withAlpha(0.6), 2);
        }
        break;
    default: // soft dots
        for (int i = 0; i < 24; ++i) {
            // The radius cycles through 10, 16, 22 and 28 pixels.
            c.circle(std::fmod(i * 131.0, w), std::fmod(i * 211.0, h), 10 + (i % 4) * 6);
            c.fill(white.withAlpha(0.18));
        }
        break;
    }
}

// Picks the drawing by the tool's key. The long instruments share one tilted frame with sizes in
// pixels, so they do not grow with the canvas; most of the others are laid out in fractions of w
// and h.
void Art::tool(Canvas& c, const ToolDesign& t)
{
    const double w = c.width();
    const double h = c.height();
    const std::string& k = t.key;
    // Used by laser, scope, suction, syrup, potion, bandage, cast and the fallback. The other
    // tools have fixed colours, so changing the colour in their design leaves their picture as it
    // is.
    const Colour col = t.colour;
    // Every tool works with its bottom-left corner: that is where the trigger area of its record lies,
    // so each drawing puts the tip, nozzle or pad there.
    c.save();
    if (k == "thermometer" || k == "syringe" || k == "tweezers" || k == "laser" || k == "scope" ||
        k == "suction" || k == "xray" || k == "spray" || k == "drip") {
        // Long instruments lie on the diagonal, tip at the bottom-left.
        c.translate(w * 0.55, h * 0.45);
        // After this turn the local y axis points to the bottom-left, so a larger y is nearer the
        // working corner. The thermometer's bulb at (0, 38) ends up about 27 pixels left of and 27
        // below the origin set above.
        c.rotate(45);
        // The keys here must match the list in the condition above. A key added only to that list
        // would fall through to the last branch and be drawn as a drip.
        if (k == "thermometer") {
            c.roundedRect(-10, -44, 20, 76, 10);
            c.shape(white);
            c.roundedRect(-4, -30, 8, 52, 4);
            c.fill(red);
            // The bulb spans y 26 to 50 and covers the lower end of the tube, which stops at 32.
            c.circle(0, 38, 12);
            c.shape(red);
        } else if (k == "syringe") {
            c.roundedRect(-12, -36, 24, 56, 5);
            c.shape(white);
            c.roundedRect(-8, -8, 16, 26, 3);
            c.fill(sky);
            c.roundedRect(-4, -52, 8, 18, 2);
            c.shape(steel, 3);
            c.roundedRect(-14, -56, 28, 6, 3);
            c.shape(steel, 3);
            // The needle starts at y = 20, exactly where the barrel ends (-36 + 56).
            c.line(0, 20, 0, 46, steel.darker(0.3), 3);
        } else if (k == "tweezers") {
            // The two arms mirror each other and narrow to tips 2 pixels apart at y = 44.
            c.polygon({-14, -44, -4, -44, -1, 44, -3, 44});
            c.shape(steel, 3);
            c.polygon({14, -44, 4, -44, 1, 44, 3, 44});
            c.shape(steel, 3);
        } else if (k == "laser" || k == "scope" || k == "suction") {
            // These three share a body and a nozzle, with the nozzle starting at y = 14 where the
            // body ends. Only the small additions below tell them apart: a red beam past the
            // nozzle, or a lens or dial on the body.
            c.roundedRect(-16, -46, 32, 60, 12);
            c.shape(col);
            c.roundedRect(-7, 14, 14, 26, 4);
            c.shape(steel, 3);
            if (k == "laser") c.line(0, 40, 0, 52, red, 5);
            if (k == "scope") {
                c.circle(0, -22, 9);
                c.shape(sky, 3);
            }
            if (k == "suction") {
                c.circle(0, -20, 8);
                c.shape(white, 3);
            }
        } else if (k == "xray") {
            c.roundedRect(-22, -44, 44, 56, 10);
            c.shape(grey);
            c.roundedRect(-14, -34, 28, 22, 4);
            c.fill(sky.darker(0.4));
            c.line(-8, -23, 8, -23, white, 3);
            c.roundedRect(-8, 12, 16, 30, 5);
            c.shape(steel, 3);
        } else if (k == "spray") {
            c.roundedRect(-16, -34, 32, 70, 10);
            c.shape(mint);
            c.roundedRect(-10, -50, 20, 18, 4);
            c.shape(white, 3);
            c.label("+", 0, 2, 26, white);
            // The drops lie at y 46 to 52, past the end of the can at 36, so the spray comes out
            // on the side of the working corner.
            c.circle(0, 46, 3);
            c.circle(-7, 52, 2.5);
            c.circle(7, 52, 2.5);
            c.fill(sky.darker(0.2));
        } else // drip: a bag and a tube
        {
            c.roundedRect(-20, -46, 40, 46, 12);
            c.shape(sky.lighter(0.3));
            c.roundedRect(-12, -30, 24, 22, 6);
            c.fill(sky);
            cairo_t* cr = c.context();
            // The tube starts at the bottom edge of the bag, y = 0, and its two control points
            // pull to opposite sides to give a gentle S.
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 10, 16, -10, 30, 0, 46);
            c.stroke(steel.darker(0.2), 3);
        }
    } else if (k == "syrup" || k == "potion") {
        // Bottle, neck, label and heart share the vertical axis at 0.51 w (0.3 + 0.42 / 2), so a
        // change to one position or width needs matching changes in the others.
        c.roundedRect(w * 0.3, h * 0.3, w * 0.42, h * 0.5, 12);
        c.shape(col);
        c.roundedRect(w * 0.4, h * 0.14, w * 0.22, h * 0.18, 5);
        c.shape(white);
        c.roundedRect(w * 0.36, h * 0.46, w * 0.3, h * 0.18, 4);
        c.shape(white, 2);
        c.heart(w * 0.51, h * 0.56, 14);
        c.fill(red);
        c.ellipse(w * 0.18, h * 0.84, 15, 8); // the spoon at the tip
        c.shape(steel, 3);
        c.line(w * 0.28, h * 0.82, w * 0.36, h * 0.76, steel, 4);
    } else if (k == "pills") {
        c.roundedRect(w * 0.36, h * 0.22, w * 0.46, h * 0.58, 10);
        c.shape(lilac);
        c.roundedRect(w * 0.32, h * 0.14, w * 0.54, h * 0.14, 5);
        c.shape(white);
        // The loose pill gets its own frame in the working corner. This inner save and restore
        // pair must stay balanced, or the restore at the end of the method would undo the wrong
        // state.
        c.save();
        c.translate(w * 0.22, h * 0.8);
        c.rotate(-30);
        c.roundedRect(-14, -7, 28, 14, 7);
        c.shape(coral, 3);
        c.restore();
    } else if (k == "ointment") {
        c.save();
        c.translate(w * 0.56, h * 0.44);
        c.rotate(45);
        c.polygon({-20, -40, 20, -40, 14, 26, -14, 26});
        c.shape(orange);
        c.roundedRect(-8, 26, 16, 14, 3);
        c.shape(white, 3);
        c.restore();
        // Drawn after the restore, so the blob of cream is placed in plain canvas fractions at the
        // corner the tube's cap points to.
        c.circle(w * 0.18, h * 0.82, 9);
        c.fill(cream);
    } else if (k == "bandaid" || k == "bandage" || k == "cast") {
        c.save();
        c.translate(w * 0.5, h * 0.5);
        c.rotate(-35);
        if (k == "bandaid") {
            c.roundedRect(-44, -16, 88, 32, 16);
            c.shape(sun.lighter(0.2));
            c.roundedRect(-14, -16, 28, 32, 4);
            c.fill(cream);
        } else {
            // Bandage and cast are the same roll in the design's colour. The loose strip runs to
            // the left, and the tilt of -35 degrees swings its end down: (-46, 24) lands about 24
            // pixels left of and 46 below the centre.
            c.circle(8, -6, 30);
            c.shape(col);
            c.circle(8, -6, 10);
            c.shape(white, 3);
            c.roundedRect(-46, 14, 46, 20, 4);
            c.shape(col, 3);
        }
        c.restore();
    } else if (k == "stethoscope") {
        cairo_t* cr = c.context();
        cairo_move_to(cr, w * 0.62, h * 0.12);
        cairo_curve_to(cr, w * 0.6, h * 0.5, w * 0.9, h * 0.5, w * 0.86, h * 0.12);
        c.stroke(navy, 6);
        cairo_move_to(cr, w * 0.74, h * 0.45);
        cairo_curve_to(cr, w * 0.74, h * 0.8, w * 0.4, h * 0.6, w * 0.26, h * 0.72);
        c.stroke(navy, 6);
        // The disc comes last to cover the end of the hose at (0.26 w, 0.72 h).
        c.circle(w * 0.22, h * 0.78, 14);
        c.shape(steel);
    } else if (k == "cotton") {
        c.save();
        c.translate(w * 0.55, h * 0.45);
        c.rotate(45);
        c.roundedRect(-3, -40, 6, 70, 3);
        c.fill(wood.lighter(0.4));
        c.ellipse(0, -40, 10, 14);
        c.shape(white, 3);
        c.ellipse(0, 38, 10, 14);
        c.shape(white, 3);
        c.restore();
    } else if (k == "icepack") {
        c.roundedRect(w * 0.12, h * 0.36, w * 0.62, h * 0.48, 18);
        c.shape(sky.lighter(0.4));
        for (int i = 0; i < 3; ++i) {
            c.roundedRect(w * (0.22 + i * 0.16), h * 0.5, w * 0.12, w * 0.12, 4);
            c.shape(white, 2);
        }
        c.roundedRect(w * 0.62, h * 0.16, w * 0.18, h * 0.24, 6);
        c.shape(steel);
    } else if (k == "scanner") {
        c.roundedRect(w * 0.42, h * 0.12, w * 0.24, h * 0.48, 10);
        c.shape(mint);
        // The head begins at 0.58 h, slightly above the end of the handle at 0.6 h, so the two
        // overlap.
        c.polygon({w * 0.1, h * 0.9, w * 0.3, h * 0.58, w * 0.6, h * 0.58, w * 0.46, h * 0.9});
        c.shape(white);
    } else if (k == "ecgpads") {
        for (int i = 0; i < 2; ++i) {
            // Pad 0 lies at (0.26 w, 0.76 h) and pad 1 at (0.62 w, 0.4 h). The wires below repeat
            // these numbers as their starting points, so they have to change together.
            c.circle(w * (0.26 + i * 0.36), h * (0.76 - i * 0.36), 18);
            c.shape(sun);
            c.circle(w * (0.26 + i * 0.36), h * (0.76 - i * 0.36), 6);
            c.fill(steel.darker(0.2));
        }
        c.line(w * 0.62, h * 0.4, w * 0.86, h * 0.12, red, 3);
        c.line(w * 0.26, h * 0.76, w * 0.86, h * 0.12, blue, 3);
    } else if (k == "defib") {
        for (int i = 0; i < 2; ++i) {
            c.roundedRect(w * (0.08 + i * 0.34), h * (0.52 - i * 0.3), w * 0.36, h * 0.32, 10);
            c.shape(red);
            // The heart's position is the middle of its paddle: 0.08 + 0.36 / 2 = 0.26 across and
            // 0.52 + 0.32 / 2 = 0.68 down, shifted by the same steps of i.
            symbol(c, "heart", w * (0.26 + i * 0.34), h * (0.68 - i * 0.3), 20, white);
        }
    } else if (k == "plate") {
        c.ellipse(w * 0.5, h * 0.62, w * 0.44, h * 0.26);
        c.shape(white);
        c.ellipse(w * 0.5, h * 0.62, w * 0.32, h * 0.17);
        c.stroke(steel, 2);
        c.roundedRect(w * 0.36, h * 0.2, w * 0.12, h * 0.42, 5);
        c.shape(red.lighter(0.4), 3);
        c.save();
        c.translate(w * 0.3, h * 0.72);
        c.rotate(45);
        c.roundedRect(-4, -18, 8, 30, 3);
        c.shape(steel, 2);
        c.restore();
    } else {
        // A key without a drawing still gives a visible tile in the design's colour, 8 pixels in
        // from the edges.
        c.roundedRect(8, 8, w - 16, h - 16, 20);
        c.shape(col.lighter(0.1));
    }
    // Closes the save at the top of the method, which also undoes the tilt of the long
    // instruments.
    c.restore();
}

// Draws a speech bubble with its tail at the bottom-left and the tool's hint inside.
void Art::hint(Canvas& c, const ToolDesign& t)
{
    double w = c.width();
    double h = c.height();
    c.roundedRect(6, 6, w - 12, h - 30, 26);
    c.shape(white, 5);
    c.polygon({w * 0.2, h - 28, w * 0.16, h - 6, w * 0.3, h - 28});
    c.shape(white, 5);
    // Hides the outline along the top of the tail, at h - 28, which would otherwise draw a line
    // across the opening. It therefore has to follow both outlined shapes.
    cairo_rectangle(c.context(), w * 0.18, h - 34, w * 0.14, 8);
    c.fill(white);
    c.label(t.hint, w / 2, (h - 24) / 2, 28, ink, w - 50);
}

// Draws the mark for one ailment or find, chosen by its full file name including ".png". Apart
// from the names with the wugou_cashang_ prefix, the match is exact, so renaming a picture means
// changing it here too.
void Art::spot(Canvas& c, const std::string& n)
{
    double w = c.width();
    double h = c.height();
    double cx = w / 2;
    double cy = h / 2;
    if (n == "m_fever.png") {
        // The outer colour is the same red at alpha 0, so the glow fades out without shifting
        // towards another colour.
        c.radialGlow(cx, cy, w / 2, red.withAlpha(0.75), red.withAlpha(0));
        for (int i = -1; i <= 1; ++i) {
            cairo_t* cr = c.context();
            cairo_move_to(cr, cx + i * 18, cy + 16);
            cairo_curve_to(cr, cx + i * 18 + 8, cy + 4, cx + i * 18 - 8, cy - 6, cx + i * 18, cy - 18);
            c.stroke(orange, 4);
        }
    } else if (n == "m_throat.png") {
        c.radialGlow(cx, cy, w / 2, coral.withAlpha(0.8), coral.withAlpha(0));
        c.label("ouch", cx, cy, 16, white, w - 8, &ink);
    } else if (n == "m_mouth.png") {
        c.ellipse(cx, cy, w * 0.3, h * 0.25);
        c.shape(coral.darker(0.3), 3);
    } else if (n == "m_scratch.png") {
        for (int i = 0; i < 3; ++i)
            c.line(w * 0.15, h * (0.3 + i * 0.2), w * 0.85, h * (0.2 + i * 0.2), red.withAlpha(0.85), 5);
    } else if (n == "m_splinter.png") {
        c.polygon({w * 0.15, h * 0.55, w * 0.85, h * 0.4, w * 0.85, h * 0.52});
        c.shape(brown, 2.5);
        c.circle(w * 0.2, h * 0.56, 7);
        c.fill(red.withAlpha(0.4));
    } else if (n == "m_cut.png") {
        c.ellipse(cx, cy, w * 0.45, h * 0.28);
        c.fill(pink.withAlpha(0.7));
        c.line(w * 0.15, cy + 4, w * 0.85, cy - 4, red, 6);
        for (int i = 0; i < 4; ++i)
            c.line(w * (0.25 + i * 0.15), cy - 10, w * (0.25 + i * 0.15), cy + 10, red.darker(0.2), 2);
    } else if (n == "m_rash.png") {
        for (int i = 0; i < 9; ++i) {
            // A 3 by 3 grid, with i % 3 as column and i / 3 as row. The 6 pixel drop for odd i and
            // the changing radius break up the pattern: i = 5 gives (0.8 w, 0.5 h + 6) with radius
            // 9.
            c.circle(w * (0.2 + 0.3 * (i % 3)), h * (0.2 + 0.3 * (i / 3)) + (i % 2) * 6, 7 + (i % 3));
            c.fill(red.withAlpha(0.7));
        }
    } else if (n == "m_bump.png") {
        c.circle(cx, cy, w * 0.42);
        c.shape(lilac.darker(0.1).withAlpha(0.9), 3);
        c.circle(cx - 6, cy - 6, w * 0.16);
        c.fill(white.withAlpha(0.4));
    } else if (n == "m_vaccine.png") {
        c.circle(cx, cy, w * 0.4);
        c.fill(sun.withAlpha(0.5));
        c.circle(cx, cy, w * 0.4);
        c.stroke(orange, 3);
        c.label("!", cx, cy, h * 0.5, red);
    } else if (n == "m_vein.png") {
        cairo_t* cr = c.context();
        cairo_move_to(cr, w * 0.1, cy);
        // The control points lie equally far above and below the middle, so the curve passes
        // exactly through (cx, cy), where the red dot is put.
        cairo_curve_to(cr, w * 0.4, cy - 14, w * 0.6, cy + 14, w * 0.9, cy);
        c.stroke(blue.withAlpha(0.8), 6);
        c.circle(cx, cy, 8);
        c.fill(red);
    } else if (n == "m_heartbeat.png" || n == "m_heart.png") {
        // Both names share the heart shape. The tired one is grey with "zzz", the other red with a
        // pulse line.
        bool tired = n == "m_heart.png";
        c.heart(cx, cy, w * 0.8);
        c.shape(tired ? grey : red, 3);
        if (!tired) {
            cairo_t* cr = c.context();
            cairo_move_to(cr, w * 0.1, cy);
            cairo_line_to(cr, w * 0.35, cy);
            cairo_line_to(cr, w * 0.45, cy - 14);
            cairo_line_to(cr, w * 0.55, cy + 14);
            cairo_line_to(cr, w * 0.65, cy);
            cairo_line_to(cr, w * 0.9, cy);
            c.stroke(white, 3);
        } else
            c.label("zzz", cx, cy, 16, white);
    } else if (n.rfind("wugou_cashang_", 0) == 0) {
        // Names containing "_1.png" show the cleaned state: the same six blots in the same places,
        // only paler and more see-through, with a sparkle on top.
        bool cleaned = n.find("_1.png") != std::string::npos;
        // The prefix fills indexes 0 to 13, so this reads the second character after it. '1' gives
        // brown, '2' a murky green and anything else grey.
        int kind = n[15] - '1';
        Colour dirt = kind == 0 ? brown : kind == 1 ? Colour::rgb(120, 130, 80) : grey.darker(0.2);
        for (int i = 0; i < 6; ++i) {
            c.ellipse(w * (0.25 + 0.25 * (i % 3)), h * (0.35 + 0.3 * (i / 3)), w * 0.16, h * 0.12);
            c.fill((cleaned ? dirt.lighter(0.6) : dirt).withAlpha(cleaned ? 0.5 : 0.85));
        }
        if (cleaned) c.sparkle(cx, cy, w * 0.2, white);
    } else if (n == "m_xray_target.png") {
        c.circle(cx, cy, w * 0.4);
        c.stroke(grey, 3);
    } else if (n == "m_fracture.png") {
        c.roundedRect(w * 0.1, h * 0.38, w * 0.8, h * 0.24, h * 0.12);
        c.shape(cream, 3);
        cairo_t* cr = c.context();
        // The crack runs from 0.3 h to 0.7 h, beyond the bone on both sides (0.38 h to 0.62 h), so
        // it reads as a full break.
        cairo_move_to(cr, cx - 8, h * 0.3);
        cairo_line_to(cr, cx + 6, h * 0.45);
        cairo_line_to(cr, cx - 6, h * 0.55);
        cairo_line_to(cr, cx + 8, h * 0.7);
        c.stroke(red, 4);
    } else if (n == "m_tummy.png") {
        c.radialGlow(cx, cy, w / 2, lilac.withAlpha(0.7), lilac.withAlpha(0));
        c.label("?", cx, cy, h * 0.5, ink.withAlpha(0.6));
    } else if (n == "m_stone.png") {
        c.polygon(
            {w * 0.2, h * 0.5, w * 0.4, h * 0.2, w * 0.75, h * 0.3, w * 0.85, h * 0.65, w * 0.5, h * 0.85});
        c.shape(Colour::rgb(190, 170, 140), 3);
    } else if (n == "m_stomach.png") {
        c.ellipse(cx, cy, w * 0.46, h * 0.4);
        c.shape(pink.withAlpha(0.85), 4);
        c.ellipse(cx, cy, w * 0.34, h * 0.28);
        c.fill(coral.withAlpha(0.4));
    } else if (n == "m_coin.png") {
        c.circle(cx, cy, w * 0.4);
        c.shape(sun, 3);
        c.label("$", cx, cy, h * 0.5, orange.darker(0.2));
    } else if (n == "m_button.png") {
        c.circle(cx, cy, w * 0.4);
        c.shape(blue, 3);
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks left or right and i / 2 top or bottom, so i = 2 is the lower left hole.
            c.circle(cx + (i % 2 ? 6 : -6), cy + (i / 2 ? 6 : -6), 3);
            c.fill(ink);
        }
    } else if (n == "m_burn.png") {
        c.ellipse(cx, cy, w * 0.45, h * 0.38);
        c.fill(red.withAlpha(0.75));
        c.ellipse(cx, cy, w * 0.28, h * 0.22);
        c.fill(orange.withAlpha(0.8));
    } else if (n == "m_sore.png") {
        c.ellipse(cx, cy, w * 0.45, h * 0.38);
        c.fill(pink.withAlpha(0.8));
    } else if (n == "m_ecg_spot.png") {
        c.circle(cx, cy, w * 0.38);
        c.stroke(sun.darker(0.2), 4);
        c.label("+", cx, cy, h * 0.5, sun.darker(0.3));
    } else if (n == "m_finger.png") {
        c.circle(cx, cy, w * 0.3);
        c.stroke(red, 3);
        c.circle(cx, cy, 5);
        c.fill(red);
    } else {
        // A name without a branch gets a plain red dot, so the spot can still be seen.
        c.circle(cx, cy, w * 0.4);
        c.fill(red.withAlpha(0.5));
    }
}

// Builds a head of radius r around (cx, cy) in layers: back hair, face, front hair, then the bun.
// Styles 1, 4 and 5 have a part behind the face; 0, 2 and 3 have only a front part; any other
// number leaves the head bald. mood goes to the face alone.
void Art::head(Canvas& c, const PatientDesign& p, double cx, double cy, double r, int mood)
{
    // Hair behind the face.
    switch (p.hairStyle) {
    case 1:
    case 5:
        // Reaches 1.1 r to either side, so a rim of hair shows around the face painted over it.
        c.roundedRect(cx - r * 1.1, cy - r * 0.9, r * 2.2, r * 1.9, r * 0.9);
        c.fill(p.hair);
        break;
    case 4:
        c.ellipse(cx, cy - r * 0.25, r * 1.15, r * 0.95);
        // The wrap is a pale tint of the hair colour. The front part below uses the same 0.65, and
        // the two must match to look like one cloth.
        c.fill(p.hair.lighter(0.65));
        break;
    default:
        break;
    }
    c.face(cx, cy, r, p.skin, mood);
    switch (p.hairStyle) {
    case 0:
    case 1:
    case 5: {
        cairo_t* cr = c.context();
        cairo_new_path(cr);
        // Covers 162 degrees across the top of the head. Closing the path draws the straight edge
        // of the fringe at about cy - 0.26 r, which keeps the hair off the lower face.
        cairo_arc(cr, cx, cy - r * 0.1, r * 1.02, kPi * 1.05, kPi * 1.95);
        cairo_close_path(cr);
        c.shape(p.hair, std::max(2.0, r / 14));
        break;
    }
    case 2: // pilot's cap
        c.roundedRect(cx - r * 0.95, cy - r * 1.05, r * 1.9, r * 0.55, r * 0.2);
        c.shape(navy, std::max(2.0, r / 14));
        c.roundedRect(cx - r * 1.1, cy - r * 0.58, r * 2.2, r * 0.16, r * 0.08);
        c.shape(ink, 1);
        c.star(cx, cy - r * 0.8, r * 0.16, r * 0.07);
        c.fill(sun);
        break;
    case 3: // curls
        for (int i = 0; i < 7; ++i) {
            // Seven curls make six gaps, hence the division by 6. They run from 1.1 pi to 1.9 pi,
            // and the middle one, i = 3, sits at 1.5 pi, the top of the head.
            double a = kPi * (1.1 + i * 0.8 / 6);
            c.circle(cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, r * 0.28);
            c.fill(p.hair);
        }
        break;
    case 4: // wrap
    {
        cairo_t* cr = c.context();
        cairo_new_path(cr);
        // A full half circle, so its straight edge lies at cy - 0.1 r, lower on the forehead than
        // the hair of the other styles.
        cairo_arc(cr, cx, cy - r * 0.1, r * 1.05, kPi * 1.0, kPi * 2.0);
        cairo_close_path(cr);
        c.shape(p.hair.lighter(0.65), std::max(2.0, r / 14));
        break;
    }
    default:
        break;
    }
    // Style 5 is style 1 plus a bun at the side, painted last so that it lies over the face and
    // hair.
    if (p.hairStyle == 5) {
        c.circle(cx + r * 0.95, cy + r * 0.6, r * 0.22);
        c.fill(p.hair);
    }
}

// Draws a patient in a round frame. An open one has a backdrop tinted from the shirt and mood 1; a
// closed one has a grey backdrop, mood 0, a veil and a lock. The frame's radius comes from the
// width alone, so the canvas should be about as high as it is wide.
void Art::portrait(Canvas& c, const PatientDesign& p, bool open)
{
    double w = c.width();
    double h = c.height();
    c.circle(w / 2, h / 2, w / 2 - 4);
    c.shape(open ? p.shirt.lighter(0.5) : grey.lighter(0.4), 4);
    head(c, p, w / 2, h * 0.5, w * 0.3, open ? 1 : 0);
    if (!open) {
        // The veil has the size of the backdrop and dulls the head beneath it. The lock and the
        // name come afterwards and so stay bright.
        c.circle(w / 2, h / 2, w / 2 - 4);
        c.fill(grey.withAlpha(0.55));
        symbol(c, "lock", w / 2, h / 2, w * 0.4, white);
    }
    c.label(p.name, w / 2, h * 0.9, h * 0.12, white, w * 0.9, &ink);
}

// full matters only for an open chest; a closed one looks the same either way.
void Art::chest(Canvas& c, bool open, bool full)
{
    double w = c.width();
    double h = c.height();
    c.roundedRect(w * 0.1, h * 0.45, w * 0.8, h * 0.48, 10);
    c.shape(wood);
    c.roundedRect(w * 0.1, h * 0.45, w * 0.8, h * 0.1, 4);
    c.fill(sun.darker(0.1));
    if (open) {
        c.polygon({w * 0.1, h * 0.45, w * 0.2, h * 0.12, w * 0.8, h * 0.12, w * 0.9, h * 0.45});
        c.shape(wood.darker(0.15));
        if (full) {
            // The glow is painted before the star, so the star stands out against it.
            c.radialGlow(w / 2, h * 0.42, w * 0.35, sun.withAlpha(0.9), sun.withAlpha(0));
            c.star(w / 2, h * 0.38, w * 0.14, w * 0.06);
            c.shape(sun, 2);
        } else
            c.label("empty", w / 2, h * 0.3, h * 0.14, white, w * 0.6, &ink);
    } else {
        cairo_t* cr = c.context();
        cairo_new_path(cr);
        // Within the picture: a lid as wide as the body would be cut off at the top.
        cairo_arc(cr, w / 2, h * 0.45, std::min(w * 0.4, h * 0.4), kPi, 2 * kPi);
        // Closing adds the straight lower edge along 0.45 h, where the body begins. On a 200 by
        // 100 canvas the radius is 40, not 80, and the lid's top is at y = 5 instead of 35 pixels
        // above the picture.
        cairo_close_path(cr);
        c.shape(wood.darker(0.1));
        // The clasp spans 0.42 h to 0.58 h, across the seam between lid and body, so it has to
        // come after both.
        c.roundedRect(w * 0.44, h * 0.42, w * 0.12, h * 0.16, 3);
        c.shape(sun, 2);
    }
}

// pattern repeats every three: 0 gives stars, 1 hearts and 2 dots, so a running index can be
// passed as it is.
void Art::bandAid(Canvas& c, const Colour& col, int pattern)
{
    double w = c.width();
    double h = c.height();
    c.roundedRect(4, h * 0.15, w - 8, h * 0.7, h * 0.35);
    c.shape(col, 3);
    c.roundedRect(w * 0.36, h * 0.2, w * 0.28, h * 0.6, 6);
    c.fill(cream);
    for (int i = 0; i < 4; ++i) {
        // With the 0.05 w added below, the marks sit at 0.17 w and 0.83 w, evenly placed on either
        // side of the pad, which spans 0.36 w to 0.64 w.
        double x = w * (0.12 + (i % 2) * 0.66);
        double y = h * (0.4 + (i / 2) * 0.2);
        if (pattern % 3 == 0)
            c.star(x + w * 0.05, y, 6, 3);
        else if (pattern % 3 == 1)
            c.heart(x + w * 0.05, y, 10);
        else
            c.circle(x + w * 0.05, y, 4);
        c.fill(white);
    }
}

// Draws sticker i, sized to fill most of the canvas. Numbers outside 0 to 7 give the moustache.
void Art::adornment(Canvas& c, int i)
{
    double w = c.width();
    double h = c.height();
    switch (i) {
    case 0: // cheek stars
        c.star(w / 2, h / 2, w * 0.4, w * 0.18);
        c.shape(sun);
        break;
    case 1:
        c.heart(w / 2, h / 2, w * 0.7);
        c.shape(pink);
        break;
    case 2: // balloon
        c.ellipse(w / 2, h * 0.38, w * 0.32, h * 0.34);
        c.shape(coral);
        // The string starts at 0.72 h, the lowest point of the balloon (0.38 + 0.34).
        c.line(w / 2, h * 0.72, w / 2, h * 0.98, ink, 2);
        break;
    case 3: // glasses
        c.circle(w * 0.3, h / 2, w * 0.2);
        c.circle(w * 0.7, h / 2, w * 0.2);
        c.stroke(ink, 5);
        // The lenses touch at 0.5 w, and this short bar over that point serves as the bridge.
        c.line(w * 0.45, h / 2, w * 0.55, h / 2, ink, 5);
        break;
    case 4: // flower
        for (int k = 0; k < 5; ++k) {
            // Five petals, 72 degrees apart. The centre is drawn after the loop to cover the place
            // where they meet.
            double a = k * 2 * kPi / 5;
            c.circle(w / 2 + std::cos(a) * w * 0.22, h / 2 + std::sin(a) * h * 0.22, w * 0.16);
            c.shape(lilac, 2);
        }
        c.circle(w / 2, h / 2, w * 0.14);
        c.shape(sun, 2);
        break;
    case 5: // butterfly
        c.ellipse(w * 0.3, h * 0.4, w * 0.2, h * 0.25);
        c.ellipse(w * 0.7, h * 0.4, w * 0.2, h * 0.25);
        c.shape(sky);
        c.roundedRect(w * 0.46, h * 0.2, w * 0.08, h * 0.6, 4);
        c.fill(ink);
        break;
    case 6: // bow tie
        c.polygon({w * 0.1, h * 0.2, w * 0.5, h * 0.5, w * 0.1, h * 0.8});
        c.polygon({w * 0.9, h * 0.2, w * 0.5, h * 0.5, w * 0.9, h * 0.8});
        c.shape(red);
        // The knot hides the point at the centre where the two triangles meet.
        c.circle(w / 2, h / 2, w * 0.1);
        c.shape(red.darker(0.2));
        break;
    case 7: // crown
        c.polygon({w * 0.1, h * 0.8, w * 0.1, h * 0.3, w * 0.3, h * 0.55, w * 0.5, h * 0.2, w * 0.7, h * 0.55,
                   w * 0.9, h * 0.3, w * 0.9, h * 0.8});
        c.shape(sun);
        break;
    default: // moustache
        c.ellipse(w * 0.32, h / 2, w * 0.22, h * 0.16);
        c.ellipse(w * 0.68, h / 2, w * 0.22, h * 0.16);
        c.fill(brown.darker(0.3));
        break;
    }
}

// Draws a numbered stamp. i must not be negative, because i % 9 indexes the colour table.
void Art::stamp(Canvas& c, int i)
{
    double w = c.width();
    double h = c.height();
    Colour cs[] = {red, orange, sun, grass, mint, sky, blue, lilac, pink};
    // Nine colours and five shapes share no factor, so a combination returns only after 45 stamps.
    // For i = 7 this gives lilac, a circle (7 % 5 = 2) and the label 8.
    Colour col = cs[i % 9];
    switch (i % 5) {
    case 0:
        c.star(w / 2, h / 2, w * 0.45, w * 0.2);
        break;
    case 1:
        c.heart(w / 2, h / 2, w * 0.85);
        break;
    case 2:
        c.circle(w / 2, h / 2, w * 0.4);
        break;
    case 3:
        c.polygon({w / 2, h * 0.08, w * 0.92, h * 0.9, w * 0.08, h * 0.9});
        break;
    default:
        c.roundedRect(w * 0.1, h * 0.1, w * 0.8, h * 0.8, w * 0.2);
        break;
    }
    // The cases above only lay down an outline; this one call paints whichever was chosen.
    c.shape(col, 4);
    c.label(std::to_string(i + 1), w / 2, h / 2 + 2, h * 0.35, white, 0, &ink);
}
