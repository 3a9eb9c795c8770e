/*
 * Puts bytes or text into files below one root folder and keeps, behind one mutex, the set of
 * paths written and the list of failure messages. writeText goes through writeBytes, which makes
 * the folder, writes, closes and calls noteWritten once all of that has worked; a step that goes
 * wrong calls fail instead, so its path stays out of the set.
 */
#include "PackWriter.h"

#include <cstdio>
#include <filesystem>

PackWriter::PackWriter(std::string root) : root_(std::move(root))
{
}

std::string PackWriter::fullPath(const std::string& relative) const
{
    return root_ + "/" + relative;
}

bool PackWriter::prepareFile(const std::string& relative)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(fullPath(relative)).parent_path(), ec);
    if (ec) {
        fail("cannot create the folder of " + relative + ": " + ec.message());
        return false;
    }
    return true;
}

bool PackWriter::writeBytes(const std::string& relative, const void* data, size_t size)
{
    if (!prepareFile(relative)) return false;
    FILE* f = std::fopen(fullPath(relative).c_str(), "wb");
    if (!f) {
        fail("cannot write " + relative);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose stands first in the expression so that the file is closed after a short write too.
    // Its result counts because buffered bytes may reach the disk, and fail there, at this point.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        fail("short write on " + relative);
        return false;
    }
    noteWritten(relative);
    return true;
}

bool PackWriter::writeText(const std::string& relative, const std::string& text)
{
    return writeBytes(relative, text.data(), text.size());
}

void PackWriter::noteWritten(const std::string& relative)
{
    std::lock_guard<std::mutex> lock(mutex_);
    written_.insert(relative);
}

bool PackWriter::has(const std::string& relative) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return written_.count(relative) != 0;
}

std::vector<std::string> PackWriter::written() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return {written_.begin(), written_.end()};
}

void PackWriter::fail(const std::string& message)
{
    std::lock_guard<std::mutex> lock(mutex_);
    errors_.push_back(message);
}

std::vector<std::string> PackWriter::errors() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}
