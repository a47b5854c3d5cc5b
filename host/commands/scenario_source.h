// ScenarioSource: where a scenario's text and the settings files it names come from: a scenario
// file on disk (named files are found relative to its folder unless absolute), or one of the
// samples built into the host (named files are then found among the built-in samples, relative
// to the scenario's place in the samples folder).
//
// Host thread. Read once, before the run; the source keeps its text and nothing else open.
#pragma once

#include <string>
#include <vector>

#include "host/run/vehicle_folder.h"
#include "host/scenario/scenario.h"

class ScenarioSource {
  public:
    // Reads the scenario file at `path` and decodes it (UTF-8 with or without a byte order mark,
    // UTF-16 with one, a character set named by a header line, Shift_JIS without a mark).
    // Throws AtsFileNotFoundError when it cannot be read, AtsInputError for a header line naming
    // an unknown character set.
    static ScenarioSource FromFile(const std::string& path);
    // A built-in sample, by its key in BuiltinSamples. Throws AtsKeyNotFoundError when unknown.
    static ScenarioSource Builtin(const std::string& key);

    const std::string& Text() const { return _text; }
    // How messages name the scenario: the path as given, or "built-in KEY".
    const std::string& DisplayName() const { return _displayName; }

    // The bytes of a file the scenario names. Throws AtsInputError naming the scenario's line
    // when there is no such file.
    std::string ReadNamedFile(const ScenarioFile& file) const;

    // Every file `scenario` names, read, for the vehicle folder: from a scenario file they add or
    // replace files of the plug-in's folder; from a built-in sample they are written only when
    // the folder holds none of them (VehicleFolder). Throws as ReadNamedFile.
    std::vector<VehicleFile> VehicleFiles(const Scenario& scenario) const;

  private:
    ScenarioSource() = default;
    bool _builtin = false;
    std::string _location;  // the scenario's folder on disk, or its folder key among the samples
    std::string _text;
    std::string _displayName;
};
