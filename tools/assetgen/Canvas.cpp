/*
 * Draws shapes, text and ready-made interface pieces through a cairo context. Outline methods such
 * as roundedRect, star and heart only add to the context's current path; a later fill, stroke,
 * shape or gradient call paints whatever has gathered there and clears it, except fillPreserve,
 * which keeps the path for another pass. Callers therefore outline first and paint second, and a
 * path left unpainted joins the next one. The larger pieces (button, panel, face) are built from
 * these same steps, painted back to front.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;

void setColour(cairo_t* cr, const Colour& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
} // namespace

Canvas::Canvas(cairo_t* cr, double width, double height) : cr_(cr), w_(width), h_(height)
{
    // Joins and caps are set once here and hold for later strokes, since no method below changes
    // them.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

void Canvas::save()
{
    cairo_save(cr_);
}

void Canvas::restore()
{
    cairo_restore(cr_);
}

void Canvas::translate(double x, double y)
{
    cairo_translate(cr_, x, y);
}

void Canvas::rotate(double degrees)
{
    // Cairo takes radians. With y pointing down, a positive angle turns clockwise.
    cairo_rotate(cr_, degrees * kPi / 180.0);
}

void Canvas::scale(double sx, double sy)
{
    cairo_scale(cr_, sx, sy);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius)
{
    // The radius is capped at half the shorter side so the corner arcs can't overlap: a 100 by 40
    // box asked for radius 36 gets 20 and becomes a pill.
    double r = std::min({radius, w / 2, h / 2});
    // Without a new sub-path, the first arc would be joined by a line to any point already in the
    // path. Cairo adds the straight sides itself, linking each arc to the one before.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double radius)
{
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry)
{
    // A zero scale can't be inverted and would put the context into an error state that stops all
    // later drawing, so a flat ellipse adds nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    // The path keeps its stretched shape after the restore, but a later stroke is no longer
    // scaled, so its line has even thickness all round.
    cairo_restore(cr_);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points)
{
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Starts at the top and alternates outer and inner corners. Five points give ten corners,
        // 36 degrees apart.
        double a = -kPi / 2 + i * kPi / points;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
}

void Canvas::heart(double cx, double cy, double size)
{
    double s = size / 2;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx, cy + s * 0.9);
    cairo_curve_to(cr_, cx - s * 1.6, cy - s * 0.2, cx - s * 0.7, cy - s * 1.3, cx, cy - s * 0.45);
    cairo_curve_to(cr_, cx + s * 0.7, cy - s * 1.3, cx + s * 1.6, cy - s * 0.2, cx, cy + s * 0.9);
    cairo_close_path(cr_);
}

void Canvas::polygon(std::initializer_list<double> xy)
{
    std::vector<double> v(xy);
    cairo_new_sub_path(cr_);
    // A leftover odd value at the end is ignored.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        if (i == 0)
            cairo_move_to(cr_, v[i], v[i + 1]);
        else
            cairo_line_to(cr_, v[i], v[i + 1]);
    }
    cairo_close_path(cr_);
}

void Canvas::fill(const Colour& c)
{
    setColour(cr_, c);
    cairo_fill(cr_);
}

void Canvas::fillPreserve(const Colour& c)
{
    setColour(cr_, c);
    cairo_fill_preserve(cr_);
}

void Canvas::stroke(const Colour& c, double lineWidth)
{
    setColour(cr_, c);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

// The outline takes the fill's alpha, so both fade together. It is centred on the edge, so half
// its width lies outside the shape. With no outline the path must be dropped by hand, because
// fillPreserve keeps it.
void Canvas::shape(const Colour& c, double lineWidth)
{
    fillPreserve(c);
    if (lineWidth > 0)
        stroke(palette::ink.withAlpha(c.a), lineWidth);
    else
        cairo_new_path(cr_);
}

void Canvas::verticalGradient(const Colour& top, const Colour& bottom, double y0, double y1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(p);
}

void Canvas::radialGlow(double cx, double cy, double radius, const Colour& inner, const Colour& outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    circle(cx, cy, radius);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::line(double x0, double y0, double x1, double y1, const Colour& c, double lineWidth)
{
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    stroke(c, lineWidth);
}

void Canvas::label(const std::string& text, double cx, double cy, double size, const Colour& c,
                   double maxWidth, const Colour* outline)
{
    if (text.empty()) return;
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, text.c_str(), &ext);
    // Text is only ever shrunk: size 38 measuring 200 wide with a limit of 150 becomes 28.5. It is
    // measured again because the centring below needs the new extents.
    if (maxWidth > 0 && ext.width > maxWidth) {
        size *= maxWidth / ext.width;
        cairo_set_font_size(cr_, size);
        cairo_text_extents(cr_, text.c_str(), &ext);
    }
    // Centres the visible ink rather than the advance box. With width 60, bearing 2 and cx 100,
    // the origin is 68 and the ink runs from 70 to 130.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, text.c_str());
    // The outline goes down first, so the fill covers its inner half and the letters keep their
    // full weight.
    if (outline) {
        setColour(cr_, *outline);
        cairo_set_line_width(cr_, std::max(2.0, size / 7));
        cairo_stroke_preserve(cr_);
    }
    setColour(cr_, c);
    cairo_fill(cr_);
}

void Canvas::button(const Colour& faceColour, const std::string& text, double textSize)
{
    // On a 200 by 100 canvas the line is 5 wide and the body is inset by 5, which keeps the outer
    // half of the outline inside the canvas.
    double lw = std::max(3.0, std::min(w_, h_) / 20);
    roundedRect(lw, lw, w_ - 2 * lw, h_ - 2 * lw, std::min(w_, h_) * 0.35);
    shape(faceColour, lw);
    // A light band on top makes the button look pressable.
    roundedRect(lw * 2.5, lw * 2.2, w_ - 5 * lw, (h_ - 4 * lw) * 0.42, std::min(w_, h_) * 0.25);
    fill(palette::white.withAlpha(0.35));
    if (!text.empty()) {
        double size = textSize > 0 ? textSize : h_ * 0.38;
        label(text, w_ / 2, h_ / 2, size, palette::white, w_ - 6 * lw, &palette::ink);
    }
}

void Canvas::panel(const Colour& faceColour, const std::string& title)
{
    double lw = 6;
    roundedRect(lw, lw, w_ - 2 * lw, h_ - 2 * lw, 36);
    shape(faceColour, lw);
    roundedRect(lw * 3, lw * 3, w_ - 6 * lw, h_ - 6 * lw, 28);
    fill(palette::white.withAlpha(0.55));
    if (!title.empty()) label(title, w_ / 2, 44, 34, palette::ink, w_ - 80);
}

// Mood 1 smiles, 2 frowns and any other value gives a straight mouth. Features scale with the
// radius, apart from minimum line widths.
void Canvas::face(double cx, double cy, double radius, const Colour& skin, int mood)
{
    circle(cx, cy, radius);
    shape(skin, std::max(2.0, radius / 14));
    double eyeY = cy - radius * 0.12;
    double eyeDx = radius * 0.36;
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cx + side * eyeDx, eyeY, radius * 0.16, radius * 0.2);
        fill(palette::white);
        circle(cx + side * eyeDx, eyeY + radius * 0.03, radius * 0.09);
        fill(palette::ink);
        ellipse(cx + side * eyeDx * 1.45, cy + radius * 0.25, radius * 0.14, radius * 0.08);
        fill(palette::pink.withAlpha(0.7));
    }
    cairo_new_path(cr_);
    double mw = radius * 0.35;
    double my = cy + radius * 0.38;
    // Angles grow clockwise here, so the smile's arc passes through the bottom of its circle and
    // the frown's through the top.
    if (mood == 1)
        cairo_arc(cr_, cx, my - radius * 0.12, mw, 0.15 * kPi, 0.85 * kPi);
    else if (mood == 2)
        cairo_arc(cr_, cx, my + radius * 0.22, mw * 0.8, 1.2 * kPi, 1.8 * kPi);
    else {
        cairo_move_to(cr_, cx - mw * 0.6, my);
        cairo_line_to(cr_, cx + mw * 0.6, my);
    }
    stroke(palette::ink, std::max(2.0, radius / 12));
}

void Canvas::sparkle(double cx, double cy, double size, const Colour& c)
{
    // The size is the distance from centre to tip, so size 10 spans 20 across.
    star(cx, cy, size, size * 0.3, 4);
    fill(c);
}
