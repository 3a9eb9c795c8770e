#pragma once

#include <string>

#include "GUI/AlertHandler.h"

// Message boxes over the running scene, by text or by message id of "Config/messageBox.json".
// The style maps given to the showMessageBox variants travel with the box and change nothing.
void showMessageBox(const std::string& text);
void showMessageBox(const std::string& text, const FontStyleMap& styles);
void showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE type);
void showMessageBox(const std::string& text, const AlertHandler& handler, const FontStyleMap& styles,
                    MT_TYPE type);

void showMessageBoxID(const std::string& id);
void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE type);
// Shows the message as it is: this variant substitutes nothing.
void showMessageBoxID(const std::string& id, const FontStyleMap& styles);
// Shows the message with the styles substituted.
void showMessageBoxID(const std::string& id, const AlertHandler& handler, const FontStyleMap& styles,
                      MT_TYPE type);

// The text of message `id`; "" when the file has no such message.
std::string getMessageStringID(const std::string& id);
std::string getMessageStringID(const std::string& id, const FontStyleMap& styles);
// Every occurrence of each placeholder replaced by its text, the placeholders taken in key order.
std::string getMessageString(const std::string& text, const FontStyleMap& styles);
