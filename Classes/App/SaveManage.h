#pragma once

#include "App/SaveMapping.h"
#include "Util/Singleton.h"
#include "base/Ref.h"

// The game's gateway to the settings store for its own settings. Holds nothing: every read goes to
// the store, every write is flushed at once so it survives the process being killed. An id without a
// key reads as the caller's default and writes nothing.
class SaveManage : public kesh::Singleton<SaveManage, engine::Ref> {
    friend class kesh::Singleton<SaveManage, engine::Ref>;

public:
    int getIntSave(SAVE_ID id, int def);
    float getFloatSave(SAVE_ID id, float def);
    bool getBoolSave(SAVE_ID id, bool def);
    void setIntSave(SAVE_ID id, int value);
    void setFloatSave(SAVE_ID id, float value);
    void setBoolSave(SAVE_ID id, bool value);

    // The progress rule when patient `finished` (0 to 5) has been cured: with c = "CURR_ROLE", if
    // c <= 4 and c <= finished both "CURR_ROLE" and "SEL_ROLE" become finished + 1 and the answer is
    // true (a new patient opened); else if c is 5 "SEL_ROLE" becomes 6; else nothing is written.
    bool saveProgress(int finished);

private:
    SaveManage();
    ~SaveManage() override;
};
