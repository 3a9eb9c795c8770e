#pragma once

#include <string>
#include <vector>

class PackWriter;
class PictureBook;

// One widget of a layout file (our JSON widget tree). Positions are in the 640 x 960 design space.
struct Widget {
    std::string type;
    std::string name;
    int tag = -1;
    double x = 0;
    double y = 0;
    double anchorX = 0.5;
    double anchorY = 0.5;
    bool anchorSet = false;
    double width = 0;
    double height = 0;
    double scaleX = 1;
    double scaleY = 1;
    bool visible = true;
    int opacity = 255;
    int touch = -1; // -1: the type's default
    int zOrder = 0;
    std::string image; // ImageView image, Button normal, Layout background
    bool imageIsFile = false;
    std::string text;
    double fontSize = 24;
    int colour[3] = {61, 52, 82};
    int background[3] = {-1, -1, -1};
    int backgroundOpacity = 255;
    // AtlasLabel
    std::string charMap;
    int itemWidth = 0;
    int itemHeight = 0;
    std::vector<Widget> children;

    Widget& add(Widget w)
    {
        children.push_back(std::move(w));
        return children.back();
    }
};

// Writes every layout the screens load, each checked against the picture book so that no layout
// names a picture the pack lacks.
class LayoutWriter {
public:
    explicit LayoutWriter(const PictureBook& pictures) : pictures_(pictures) {}

    void writeAll(PackWriter& pack);

    Widget image(const std::string& name, const std::string& frame, double x, double y) const;
    Widget file(const std::string& name, const std::string& path, double x, double y) const;
    Widget button(const std::string& name, const std::string& frame, double x, double y) const;
    Widget panel(const std::string& name, double x, double y, double w, double h) const;
    Widget text(const std::string& name, const std::string& value, double x, double y, double size) const;
    Widget atlas(const std::string& name, const std::string& value, double x, double y) const;

private:
    void write(PackWriter& pack, const std::string& path, const Widget& root);

    const PictureBook& pictures_;
};
