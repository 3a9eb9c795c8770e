#pragma once

#include <string>
#include <vector>

class PackWriter;

// Writes the configuration files under "Config/": tools, ailments per patient, patients, animations,
// the preload list and the message texts (and the unread "text.json").
class ConfigWriter {
public:
    // gatherSheets: the sprite sheets the loading screen loads, in loading order.
    static void write(PackWriter& pack, const std::vector<std::string>& gatherSheets);

    static std::string point(double x, double y);
    static std::string rect(double x, double y, double w, double h);
    static std::string list(const std::vector<int>& values);
};
