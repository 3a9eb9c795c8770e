/*
 * Every call ends in one helper that packs text, handler, styles and button type into a
 * MessageBoxArg and passes it to UIFactory. The id variants first turn the id into text through
 * the message object held by ConfigDataCenter. Callers that give no handler share one empty
 * handler and get a box of type MT_YES. An unknown id does not stop the box: it is requested with
 * empty text.
 */
#include "GUI/MessageBox.h"

#include "Entity/ConfigDataCenter.h"
#include "GUI/MessageBoxArg.h"
#include "GUI/UIFactory.h"
#include "Util/KeshString.h"

namespace {

void show(const std::string& text, const AlertHandler& handler, const FontStyleMap& styles, MT_TYPE type)
{
    MessageBoxArg arg;
    arg.text = text;
    arg.handler = &handler;
    arg.type = type;
    arg.styles = styles;
    UIFactory::getInstance()->showMessgeBox(arg);
}

const FontStyleMap kNoStyles;

} // namespace

void showMessageBox(const std::string& text)
{
    show(text, MessageBoxArg::kNoHandler, kNoStyles, MT_YES);
}

void showMessageBox(const std::string& text, const FontStyleMap& styles)
{
    show(text, MessageBoxArg::kNoHandler, styles, MT_YES);
}

void showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE type)
{
    show(text, handler, kNoStyles, type);
}

void showMessageBox(const std::string& text, const AlertHandler& handler, const FontStyleMap& styles,
                    MT_TYPE type)
{
    show(text, handler, styles, type);
}

void showMessageBoxID(const std::string& id)
{
    show(getMessageStringID(id), MessageBoxArg::kNoHandler, kNoStyles, MT_YES);
}

void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE type)
{
    show(getMessageStringID(id), handler, kNoStyles, type);
}

void showMessageBoxID(const std::string& id, const FontStyleMap& styles)
{
    show(getMessageStringID(id), MessageBoxArg::kNoHandler, styles, MT_YES);
}

void showMessageBoxID(const std::string& id, const AlertHandler& handler, const FontStyleMap& styles,
                      MT_TYPE type)
{
    // Substitution has to happen here, before the box gets its text, because the styles passed
    // along with it are not applied later.
    show(getMessageStringID(id, styles), handler, styles, type);
}

std::string getMessageStringID(const std::string& id)
{
    const rapidjson::Value& messages = ConfigDataCenter::getInstance()->messageBox();
    // FindMember may only be called on an object, so this test must come before the lookup.
    if (!messages.IsObject()) return std::string();
    // Exact name match: same length, same bytes.
    const auto member =
        messages.FindMember(rapidjson::Value(id.data(), static_cast<rapidjson::SizeType>(id.size())));
    if (member == messages.MemberEnd() || !member->value.IsString()) return std::string();
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

std::string getMessageStringID(const std::string& id, const FontStyleMap& styles)
{
    return getMessageString(getMessageStringID(id), styles);
}

std::string getMessageString(const std::string& text, const FontStyleMap& styles)
{
    std::string result = text;
    // Each pass works on the result of the one before, so inserted text is searched again for
    // later placeholders: with A giving "B" and B giving "C", the text "A" ends as "C".
    for (const auto& [placeholder, style] : styles)
        kesh::KeshString::replace(result, placeholder, style.text);
    return result;
}
