// AtsPluginParameters: typed access to "PluginParameters.txt".
// PLACEHOLDER until the parameter files are built: reads nothing.
#pragma once

class AtsPluginParameters {
  public:
    AtsPluginParameters() = default;
    AtsPluginParameters(const AtsPluginParameters&) = delete;
    AtsPluginParameters& operator=(const AtsPluginParameters&) = delete;
};
