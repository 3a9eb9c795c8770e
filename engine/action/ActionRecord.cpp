#include "action/ActionRecord.h"

#include "base/ChunkPool.h"

namespace engine {

namespace {

// Records lie side by side in the order actions are made: the actions of one node, and the nodes
// made one after another.
using RecordStore = ChunkPool<ActionRecord, 1024>;

RecordStore& store()
{
    // Never destroyed: actions held in statics may be released after it would have been.
    static RecordStore* records = new RecordStore();
    return *records;
}

} // namespace

ActionRecord* acquireActionRecord(Action* owner)
{
    ActionRecord* record = store().acquire();
    *record = ActionRecord();
    record->owner = owner;
    return record;
}

void releaseActionRecord(ActionRecord* record)
{
    if (record) store().release(record);
}

} // namespace engine
