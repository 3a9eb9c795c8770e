#pragma once

#include "Colour.h"

#include <cairo.h>
#include <string>

// Drawing helpers over one Cairo context, in picture coordinates: origin at the top-left corner, y down
// (as Cairo draws), size w x h. Every picture of the pack is drawn through these so they share one style:
// soft fills, a dark rounded outline and bold labels.
class Canvas {
public:
    Canvas(cairo_t* cr, double width, double height);

    cairo_t* context() const { return cr_; }
    double width() const { return w_; }
    double height() const { return h_; }

    void save();
    void restore();
    void translate(double x, double y);
    void rotate(double degrees);
    void scale(double sx, double sy);

    // Paths (not filled until fill/stroke is called).
    void roundedRect(double x, double y, double w, double h, double radius);
    void circle(double cx, double cy, double radius);
    void ellipse(double cx, double cy, double rx, double ry);
    void star(double cx, double cy, double outer, double inner, int points = 5);
    void heart(double cx, double cy, double size);
    void polygon(std::initializer_list<double> xy);

    void fill(const Colour& c);
    void fillPreserve(const Colour& c);
    void stroke(const Colour& c, double lineWidth);
    // Fills the current path and outlines it in ink: the look of every shape in the pack.
    void shape(const Colour& c, double lineWidth = 4);
    void verticalGradient(const Colour& top, const Colour& bottom, double y0, double y1);
    void radialGlow(double cx, double cy, double radius, const Colour& inner, const Colour& outer);
    void line(double x0, double y0, double x1, double y1, const Colour& c, double lineWidth);

    // Centred bold text that shrinks to fit maxWidth; an outline keeps it readable on any background.
    void label(const std::string& text, double cx, double cy, double size, const Colour& c,
               double maxWidth = 0, const Colour* outline = nullptr);

    // Ready-made pieces used by many pictures.
    void button(const Colour& face, const std::string& text, double textSize = 0);
    void panel(const Colour& face, const std::string& title = "");
    void face(double cx, double cy, double radius, const Colour& skin, int mood); // 0 calm, 1 happy, 2 sad
    void sparkle(double cx, double cy, double size, const Colour& c);

private:
    cairo_t* cr_;
    double w_;
    double h_;
};
