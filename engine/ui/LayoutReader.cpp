/*
 * Turns JSON layout text into a tree of widgets. The static entry points parse the text and hand
 * the document to a Builder, which checks the version and descends from the root: buildWidget
 * picks a builder by type, applies the members shared by all types and recurses into the children.
 * A malformed member makes its step return false or null, and that travels up until the load gives
 * null; a picture that fails to load is logged and the build goes on. The read helpers leave the
 * output value alone when a member is absent, so callers set defaults first.
 */
#include "ui/LayoutReader.h"

#include "base/JsonText.h"
#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <new>

#include "base/Log.h"
#include "core/FileUtils.h"
#include "ui/AtlasLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/Text.h"

namespace engine {

namespace {

using Value = rapidjson::Value;

// A picture reference as written in the layout. After readPicture has succeeded on a member that
// is present, the name is not empty.
struct Picture {
    std::string name;
    Widget::TextureSource source = Widget::TextureSource::FRAME;
};

// Reads one file. Every reading step returns false after logging the first error it met.
class Builder {
public:
    explicit Builder(std::string source) : _source(std::move(source)) {}

    Widget* build(const Value& document)
    {
        if (!document.IsObject()) return fail("the layout", "the top level must be an object");
        // The type is checked before GetInt is called below, since RapidJSON asserts on a value of
        // another type. A layout without a version is accepted.
        if (!checkInt(document, "version", "the layout")) return nullptr;
        auto version = document.FindMember("version");
        if (version != document.MemberEnd() && version->value.GetInt() != 1)
            return fail("the layout", "unsupported version " + std::to_string(version->value.GetInt()));
        Vec2 designSize;
        if (!readPair(document, "designSize", "the layout", designSize)) return nullptr;
        auto root = document.FindMember("root");
        if (root == document.MemberEnd()) return fail("the layout", "no 'root' widget");
        return buildWidget(root->value, "root");
    }

private:
    // ---- errors ----

    std::nullptr_t fail(const std::string& where, const std::string& what) const
    {
        // Returning nullptr_t lets a function that yields any pointer type log and leave in one
        // statement.
        Log::write(LogLevel::Error, "LayoutReader: %s: %s: %s", _source.c_str(), where.c_str(), what.c_str());
        return nullptr;
    }
    // The counterpart of fail for steps that report success as a bool.
    bool error(const std::string& where, const std::string& what) const
    {
        fail(where, what);
        return false;
    }

    // ---- members ----

    static const Value* member(const Value& object, const char* key)
    {
        // The caller must already know that the value is a JSON object, because FindMember asserts
        // on anything else.
        auto it = object.FindMember(key);
        // Null means the member is absent. A member written as JSON null does exist, so it comes
        // back as a value and fails the type checks of the readers.
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    bool checkInt(const Value& object, const char* key, const std::string& where) const
    {
        const Value* v = member(object, key);
        if (v && !v->IsInt()) return error(where, std::string("'") + key + "' must be an integer");
        return true;
    }

    bool readInt(const Value& object, const char* key, const std::string& where, int& out) const
    {
        const Value* v = member(object, key);
        if (!v) return true;
        // IsInt holds only for whole numbers that fit in an int, so 3.0 and 3000000000 are both
        // errors instead of being rounded or cut off.
        if (!v->IsInt()) return error(where, std::string("'") + key + "' must be an integer");
        out = v->GetInt();
        return true;
    }

    bool readNumber(const Value& object, const char* key, const std::string& where, float& out) const
    {
        const Value* v = member(object, key);
        if (!v) return true;
        // Beyond float range a number would turn infinite.
        if (!v->IsNumber() || !std::isfinite(v->GetFloat()))
            return error(where, std::string("'") + key + "' must be a finite number");
        out = v->GetFloat();
        return true;
    }

    // Booleans may also be written as integers (non-zero is true), as in the game's other files.
    bool readBool(const Value& object, const char* key, const std::string& where, bool& out) const
    {
        const Value* v = member(object, key);
        if (!v) return true;
        if (v->IsBool())
            out = v->GetBool();
        else if (v->IsInt())
            out = v->GetInt() != 0;
        else
            return error(where, std::string("'") + key + "' must be a boolean");
        return true;
    }

    bool readString(const Value& object, const char* key, const std::string& where, std::string& out) const
    {
        const Value* v = member(object, key);
        if (!v) return true;
        if (!v->IsString()) return error(where, std::string("'") + key + "' must be a string");
        // The length is passed along so that a zero character inside the text does not cut it
        // short.
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }

    bool readPair(const Value& object, const char* key, const std::string& where, Vec2& out) const
    {
        const Value* v = member(object, key);
        if (!v) return true;
        // The order of the tests matters: the array type and size come before the elements are
        // indexed, and the element types come before GetFloat. The finite check then refuses
        // numbers such as 1e300 that do not fit a float.
        if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber() ||
            !std::isfinite((*v)[0].GetFloat()) || !std::isfinite((*v)[1].GetFloat()))
            return error(where, std::string("'") + key + "' must be an array of two numbers");
        out = Vec2((*v)[0].GetFloat(), (*v)[1].GetFloat());
        return true;
    }

    bool readByte(const Value& object, const char* key, const std::string& where, uint8_t& out) const
    {
        const Value* v = member(object, key);
        if (!v) return true;
        // The range is checked before the cast, which would otherwise turn 256 into 0 without a
        // word.
        if (!v->IsInt() || v->GetInt() < 0 || v->GetInt() > 255)
            return error(where, std::string("'") + key + "' must be an integer from 0 to 255");
        out = static_cast<uint8_t>(v->GetInt());
        return true;
    }

    bool readColor(const Value& object, const char* key, const std::string& where, Color3B& out,
                   bool* present = nullptr) const
    {
        const Value* v = member(object, key);
        // Lets a caller tell an absent colour from one that happens to equal its default, which
        // the value alone cannot show.
        if (present) *present = v != nullptr;
        if (!v) return true;
        bool ok = v->IsArray() && v->Size() == 3;
        // The loop runs only while ok holds, so a value that is not an array of three is never
        // indexed, and the first bad element ends the search.
        for (rapidjson::SizeType i = 0; ok && i < 3; ++i)
            ok = (*v)[i].IsInt() && (*v)[i].GetInt() >= 0 && (*v)[i].GetInt() <= 255;
        if (!ok)
            return error(where, std::string("'") + key + "' must be [r, g, b] with integers from 0 to 255");
        out = Color3B(static_cast<uint8_t>((*v)[0].GetInt()), static_cast<uint8_t>((*v)[1].GetInt()),
                      static_cast<uint8_t>((*v)[2].GetInt()));
        return true;
    }

    bool readPicture(const Value& object, const char* key, const std::string& where, Picture& out,
                     bool* present) const
    {
        const Value* v = member(object, key);
        *present = v != nullptr;
        if (!v) return true;
        const std::string what = std::string("picture '") + key + "'";
        if (!v->IsObject()) return error(where, what + " must be an object {\"name\", \"source\"}");
        const Value* name = member(*v, "name");
        // The name test stops at the first failure, so the string calls are made only on a string
        // that exists.
        if (!name || !name->IsString() || name->GetStringLength() == 0)
            return error(where, what + " needs a non-empty string 'name'");
        out.name.assign(name->GetString(), name->GetStringLength());
        out.source = Widget::TextureSource::FRAME;
        if (const Value* source = member(*v, "source")) {
            // A source that is not a string matches neither accepted word, so it gets the same
            // error as an unknown word. With no source member the picture stays a frame.
            const std::string s = source->IsString() ? source->GetString() : "";
            if (s == "file")
                out.source = Widget::TextureSource::FILE;
            else if (s != "frame")
                return error(where, what + ": 'source' must be \"frame\" or \"file\"");
        }
        return true;
    }

    // A picture that cannot be found leaves the widget without it.
    void reportMissing(const std::string& where, const char* key, const Picture& picture) const
    {
        // The null that fail returns is dropped on purpose here: the line is logged, but the
        // caller carries on with the widget.
        fail(where, std::string("picture '") + key + "' not found: '" + picture.name + "' (" +
                        (picture.source == Widget::TextureSource::FILE ? "file" : "frame") +
                        "); the widget is kept without it");
    }

    // ---- widgets ----

    Widget* buildWidget(const Value& object, const std::string& path)
    {
        if (!object.IsObject()) return fail(path, "a widget must be an object");
        std::string name;
        // The name is read ahead of everything else so that the errors after it can mention it.
        if (!readString(object, "name", path, name)) return nullptr;
        // Gives places such as root/children[1] (title). The bare path is kept separately for the
        // children, so names do not pile up in deeper places.
        const std::string where = name.empty() ? path : path + " (" + name + ")";

        const Value* typeValue = member(object, "type");
        if (!typeValue) return fail(where, "no 'type'");
        if (!typeValue->IsString()) return fail(where, "'type' must be a string");
        const std::string type = typeValue->GetString();

        // Stays null until a builder succeeds, since the builders assign their out parameter as
        // the last step.
        Widget* widget = nullptr;
        bool ok = true;
        if (type == "Widget")
            widget = Widget::create();
        else if (type == "Layout")
            ok = buildLayout(object, where, widget);
        else if (type == "ListView")
            ok = buildListView(object, where, widget);
        else if (type == "ImageView")
            ok = buildImageView(object, where, widget);
        else if (type == "Button")
            ok = buildButton(object, where, widget);
        else if (type == "Text")
            ok = buildText(object, where, widget);
        else if (type == "AtlasLabel")
            ok = buildAtlasLabel(object, where, widget);
        else
            return fail(where, "unknown widget type '" + type + "'");
        if (!ok || !widget) return nullptr;
        widget->setName(name);
        // The shared members come after the type's own, so a size given in the layout is applied
        // to a widget that already has its picture or text and overrides the size taken from them.
        if (!readCommon(object, where, widget)) return nullptr;
        if (!readChildren(object, path, where, widget)) return nullptr;
        return widget;
    }

    bool readCommon(const Value& object, const std::string& where, Widget* widget) const
    {
        int tag = Node::INVALID_TAG;
        int z = 0;
        Vec2 position;
        // Anchor and touch defaults come from the widget itself because types differ: a Layout is
        // anchored at its corner, and a ListView takes touches from its init. Fixed defaults here
        // would undo that for layouts that leave the members out.
        Vec2 anchor = widget->getAnchorPoint();
        Vec2 scale(1.f, 1.f);
        Vec2 size;
        float rotation = 0.f;
        bool visible = true;
        bool touchEnabled = widget->isTouchEnabled();
        uint8_t opacity = 255;
        Color3B color = Color3B::WHITE;
        // Everything is read before anything is applied, so a bad member leaves the widget as it
        // was. The chain stops at the first failure, which keeps it to one error line.
        if (!readInt(object, "tag", where, tag) || !readInt(object, "zOrder", where, z) ||
            !readPair(object, "position", where, position) || !readPair(object, "anchor", where, anchor) ||
            !readPair(object, "scale", where, scale) || !readPair(object, "size", where, size) ||
            !readNumber(object, "rotation", where, rotation) ||
            !readBool(object, "visible", where, visible) ||
            !readBool(object, "touchEnabled", where, touchEnabled) ||
            !readByte(object, "opacity", where, opacity) || !readColor(object, "color", where, color))
            return false;
        // Presence is tested rather than the value, so an explicit [0, 0] counts as a given size
        // too.
        if (member(object, "size")) {
            if (size.x < 0.f || size.y < 0.f) return error(where, "'size' must not be negative");
            // A given size is the widget's own; pictures stretch to it.
            widget->ignoreContentAdaptWithSize(false);
            widget->setContentSize(Size(size.x, size.y));
        }
        widget->setTag(tag);
        // Must be set before the widget is attached, because readChildren passes this order on
        // when it adds the child.
        widget->setLocalZOrder(z);
        widget->setAnchorPoint(anchor);
        widget->setPosition(position);
        widget->setScale(scale.x, scale.y);
        widget->setRotation(rotation);
        widget->setVisible(visible);
        widget->setOpacity(opacity);
        widget->setColor(color);
        widget->setTouchEnabled(touchEnabled);
        return true;
    }

    bool readChildren(const Value& object, const std::string& path, const std::string& where, Widget* parent)
    {
        const Value* children = member(object, "children");
        if (!children) return true;
        if (!children->IsArray()) return error(where, "'children' must be an array");
        // A list has to take children through its own call. Plain addChild would attach them
        // without entering them among the list's items, and they would be neither stacked nor
        // scrolled.
        auto* list = dynamic_cast<ListView*>(parent);
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // Children are numbered from 0, so the third child of the root is reported as
            // root/children[2]. One broken child fails the parent and, step by step, the whole
            // tree.
            Widget* child = buildWidget((*children)[i], path + "/children[" + std::to_string(i) + "]");
            if (!child) return false;
            if (list)
                list->pushBackCustomItem(child);
            else
                parent->addChild(child, child->getLocalZOrder());
        }
        return true;
    }

    // Shared by Layout and ListView, which is why it works on a widget created by the caller.
    bool buildLayoutMembers(const Value& object, const std::string& where, Layout* layout) const
    {
        Color3B color;
        bool hasColor = false;
        uint8_t opacity = 255;
        // Starts from the widget's current state because ListView switches clipping on in its
        // init; a plain false here would switch it off again whenever the member is absent.
        bool clipping = layout->isClippingEnabled();
        Picture image;
        bool hasImage = false;
        if (!readColor(object, "backgroundColor", where, color, &hasColor) ||
            !readByte(object, "backgroundOpacity", where, opacity) ||
            !readPicture(object, "backgroundImage", where, image, &hasImage) ||
            !readBool(object, "clipping", where, clipping))
            return false;
        // Setting a colour also turns the background on, so it is done only when the layout gives
        // one; otherwise each panel would be filled.
        if (hasColor) layout->setBackgroundColor(color);
        layout->setBackgroundColorOpacity(opacity);
        // The setter is called only for a picture that was given, so a panel without one logs
        // nothing.
        if (hasImage && !layout->setBackgroundImage(image.name, image.source))
            reportMissing(where, "backgroundImage", image);
        layout->setClippingEnabled(clipping);
        return true;
    }

    bool buildLayout(const Value& object, const std::string& where, Widget*& out) const
    {
        Layout* layout = Layout::create();
        if (!buildLayoutMembers(object, where, layout)) return false;
        out = layout;
        return true;
    }

    bool buildListView(const Value& object, const std::string& where, Widget*& out) const
    {
        ListView* list = ListView::create();
        float margin = 0.f;
        if (!buildLayoutMembers(object, where, list) || !readNumber(object, "itemMargin", where, margin))
            return false;
        // The list is still empty here; the margin takes effect as readChildren adds the items.
        list->setItemsMargin(margin);
        out = list;
        return true;
    }

    bool buildImageView(const Value& object, const std::string& where, Widget*& out) const
    {
        Picture image;
        bool hasImage = false;
        if (!readPicture(object, "image", where, image, &hasImage)) return false;
        // Created after the members have been read, so broken input costs no widget.
        ImageView* view = ImageView::create();
        if (hasImage && !view->loadTexture(image.name, image.source)) reportMissing(where, "image", image);
        out = view;
        return true;
    }

    bool buildButton(const Value& object, const std::string& where, Widget*& out) const
    {
        // The three pictures are independent of one another: one that is missing is reported under
        // its own key, and the others are still loaded.
        Picture normal, pressed, disabled;
        bool hasNormal = false, hasPressed = false, hasDisabled = false, hasTitleColor = false;
        std::string title;
        float fontSize = 24.f;
        Color3B titleColor = Color3B::WHITE;
        if (!readPicture(object, "normal", where, normal, &hasNormal) ||
            !readPicture(object, "pressed", where, pressed, &hasPressed) ||
            !readPicture(object, "disabled", where, disabled, &hasDisabled) ||
            !readString(object, "title", where, title) ||
            !readNumber(object, "titleFontSize", where, fontSize) ||
            !readColor(object, "titleColor", where, titleColor, &hasTitleColor))
            return false;
        Button* button = Button::create();
        if (hasNormal && !button->loadTextureNormal(normal.name, normal.source))
            reportMissing(where, "normal", normal);
        if (hasPressed && !button->loadTexturePressed(pressed.name, pressed.source))
            reportMissing(where, "pressed", pressed);
        if (hasDisabled && !button->loadTextureDisabled(disabled.name, disabled.source))
            reportMissing(where, "disabled", disabled);
        // Any one of the three title members is enough. A size or colour given alone still reaches
        // the button, with an empty text, while a button with none of them is spared the title
        // calls.
        if (!title.empty() || member(object, "titleFontSize") || hasTitleColor) {
            button->setTitleFontSize(fontSize);
            button->setTitleColor(titleColor);
            button->setTitleText(title);
        }
        out = button;
        return true;
    }

    bool buildText(const Value& object, const std::string& where, Widget*& out) const
    {
        std::string text, align;
        float fontSize = 24.f;
        Color3B color = Color3B::WHITE;
        if (!readString(object, "text", where, text) || !readNumber(object, "fontSize", where, fontSize) ||
            !readColor(object, "textColor", where, color) || !readString(object, "hAlign", where, align))
            return false;
        // An absent hAlign and the word left both keep this value; any other unknown word is an
        // error.
        TextHAlignment alignment = TextHAlignment::Left;
        if (align == "center")
            alignment = TextHAlignment::Center;
        else if (align == "right")
            alignment = TextHAlignment::Right;
        else if (!align.empty() && align != "left")
            return error(where, "'hAlign' must be \"left\", \"center\" or \"right\"");
        // An absent size is 24 and passes; 0 and negative sizes are refused before a label is
        // created.
        if (fontSize <= 0.f) return error(where, "'fontSize' must be above 0");
        Text* label = Text::create();
        label->setFontSize(fontSize);
        label->setTextColor(color);
        label->setTextHorizontalAlignment(alignment);
        label->setString(text);
        out = label;
        return true;
    }

    bool buildAtlasLabel(const Value& object, const std::string& where, Widget*& out) const
    {
        std::string text, startChar = "0";
        int itemWidth = 0, itemHeight = 0;
        Picture charMap;
        bool hasCharMap = false;
        if (!readString(object, "text", where, text) ||
            !readPicture(object, "charMap", where, charMap, &hasCharMap) ||
            !readInt(object, "itemWidth", where, itemWidth) ||
            !readInt(object, "itemHeight", where, itemHeight) ||
            !readString(object, "startChar", where, startChar))
            return false;
        if (!hasCharMap) return error(where, "an AtlasLabel needs a 'charMap' picture");
        // Both start at 0, so leaving either out of the layout ends in this error as well.
        if (itemWidth <= 0 || itemHeight <= 0)
            return error(where, "'itemWidth' and 'itemHeight' must be above 0");
        // The size counts bytes, and the text is UTF-8, so a character outside ASCII takes at
        // least two and is refused.
        if (startChar.size() != 1) return error(where, "'startChar' must be one character");
        AtlasLabel* label = AtlasLabel::create();
        // A character map that cannot be loaded is only reported, unlike a missing charMap member,
        // which fails the load above.
        if (!label->setProperty(text, charMap.name, itemWidth, itemHeight, startChar[0], charMap.source))
            reportMissing(where, "charMap", charMap);
        out = label;
        return true;
    }

    // Names the input at the start of each error line.
    std::string _source;
};

} // namespace

Widget* LayoutReader::createWidgetFromFile(const std::string& filename)
{
    const std::optional<std::string> text = FileUtils::getInstance()->readString(filename);
    if (!text) {
        Log::write(LogLevel::Error, "LayoutReader: %s: file not found", filename.c_str());
        return nullptr;
    }
    // The file name as passed in serves as the source name in later errors.
    return createWidgetFromString(*text, filename);
}

Widget* LayoutReader::createWidgetFromString(const std::string& json, const std::string& sourceName)
{
    // The document owns the parsed strings and dies on return, so nothing in the tree may point
    // into it; the reading steps copy text into std::string.
    rapidjson::Document document;
    std::string error;
    if (!JsonText::parse(json, document, error)) {
        Log::write(LogLevel::Error, "LayoutReader: %s: %s", sourceName.c_str(), error.c_str());
        return nullptr;
    }
    // Running out of memory while building ends in the usual logged null; exceptions of other
    // kinds pass on to the caller.
    try {
        return Builder(sourceName).build(document);
    } catch (const std::bad_alloc&) {
        Log::write(LogLevel::Error, "LayoutReader: %s: out of memory", sourceName.c_str());
        return nullptr;
    }
}

} // namespace engine
