#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Hands out objects from fixed chunks (their addresses never move) in the order they are asked for,
// so objects made one after another lie side by side; given-back objects are handed out again first.
// Objects are made once with their chunk and kept as given back: the caller resets what it reuses.
template <class T, size_t kChunk> class ChunkPool {
public:
    T* acquire()
    {
        if (!_free.empty()) {
            T* object = _free.back();
            _free.pop_back();
            return object;
        }
        if (_chunks.empty() || _used == kChunk) {
            _chunks.emplace_back(new T[kChunk]);
            _used = 0;
        }
        return &_chunks.back()[_used++];
    }

    void release(T* object) { _free.push_back(object); }

private:
    std::vector<std::unique_ptr<T[]>> _chunks;
    std::vector<T*> _free;
    size_t _used = 0;
};

} // namespace engine
