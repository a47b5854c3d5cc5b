// SlotNames: what the panel and sound slots of a run mean, read from the settings the run used,
// so that a moved bell is still the bell: Miravel's "PluginParameters.txt" (its section named
// after the plug-in's file; every slot key, its default where the file does not give it; and
// which beacon kinds its beacon keys put on each beacon number, so the chart names a beacon by
// what it does) and
// Korvane's ini file named after the library (section DATA: PowerPanel, BrakePanel,
// ReverserPanel). Which of the two applies is the caller's to say (RunSummary decides from the
// run); the names are there either way when the files are.
//
// Read by ScenarioRunner from the vehicle folder after the plug-in is unloaded and before the
// folder is removed (Korvane writes its ini file at load when it is missing). Plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct NamedSlot {
    bool Sound = false;
    int32_t Index = 0;
    std::string Key;   // the settings key, "ChimeLeft"
    std::string Name;  // in words, "chime left"
};

// One of Miravel's beacon kinds and the beacon number its settings give it.
struct NamedBeacon {
    int32_t Type = 0;  // the beacon number, as the route gives it
    std::string Key;   // the settings key, "Long"
};

struct SlotNames {
    std::vector<NamedSlot> Miravel;  // from PluginParameters.txt, in the keys' order
    std::vector<NamedSlot> Korvane;  // from the ini file, only when it has them
    // Miravel's beacon kinds in the keys' order, each on its number (the default where the file
    // does not give one, as Miravel reads it); a kind whose value is no number is left out.
    std::vector<NamedBeacon> Beacons;

    // Reads the settings in `vehicleFolder` for the plug-in loaded as `pluginFileName`.
    static SlotNames Read(const std::string& vehicleFolder, const std::string& pluginFileName);

    // The slot a key of `names` gives, if any ("Bell" in Miravel's).
    static std::optional<NamedSlot> Find(const std::vector<NamedSlot>& names,
                                         const std::string& key);
    // The name of a slot among `names`, empty when it has none. A slot that two settings name
    // carries the one the plug-in shows there (Miravel's first, Korvane's last).
    static std::string NameOf(const std::vector<NamedSlot>& names, bool sound, int32_t index);
    // The keys of the beacon kinds on beacon number `type`, in Miravel's order (it runs each).
    static std::vector<std::string> KindsOf(const std::vector<NamedBeacon>& beacons, int32_t type);
};
