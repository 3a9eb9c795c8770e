#pragma once

#include <map>
#include <string>

#include "base/Ref.h"

// The button a message box was closed with.
enum MBCLICK_TYPE : int {
    MBCLICK_YES = 0,
    MBCLICK_NO = 1,
};

// The kind of message box; any value but MT_YES asks for yes and no.
enum MT_TYPE : int {
    MT_YES = 0,
    MT_YESNO = 1,
};

// The text that replaces one placeholder of a message.
struct FontStyle {
    std::string text;
};

// Placeholder -> replacement, applied in ascending byte order of the placeholders.
using FontStyleMap = std::map<std::string, FontStyle>;

// What a message box calls when it is closed: a plain function if one is set, else a member
// function of the target, else nothing. The box keeps a copy.
struct AlertHandler {
    using MemberCallback = void (engine::Ref::*)(MBCLICK_TYPE result, void* data);
    using FunctionCallback = void (*)(MBCLICK_TYPE result, void* data);

    engine::Ref* target = nullptr;
    MemberCallback memberCallback = nullptr;
    FunctionCallback functionCallback = nullptr;
    void* data = nullptr;

    AlertHandler() = default;
    explicit AlertHandler(FunctionCallback function, void* userData = nullptr)
        : functionCallback(function), data(userData)
    {
    }
    template <class T>
    AlertHandler(T* object, void (T::*member)(MBCLICK_TYPE, void*), void* userData = nullptr)
        : target(object), memberCallback(static_cast<MemberCallback>(member)), data(userData)
    {
    }

    void call(MBCLICK_TYPE result) const;
};
