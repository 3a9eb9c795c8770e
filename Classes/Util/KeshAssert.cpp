/*
 * Shortens a source path for the assertion log lines.
 */
#include "Util/KeshAssert.h"

namespace kesh {

std::string gameSourcePath(const char* file)
{
    std::string path = file ? file : "";
    const size_t classes = path.rfind("Classes/");
    if (classes != std::string::npos) path.erase(0, classes);
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // Only a dot after the last slash starts an extension, so "Classes/a.b/Item" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path;
}

} // namespace kesh
