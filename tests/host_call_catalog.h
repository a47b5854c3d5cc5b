// HostCallCatalog: every one of the sixteen host calls, each with ordinary and out-of-range
// arguments (keys and horns that name no member, positions and notch counts at the ends of int32,
// beacons and vehicle states with NaN and infinities), for the call-order matrices of both
// plug-ins. Handle calls and vehicle data are also fed to the ExpectedHandles passed in, so the
// next Elapse can be judged.
//
// Test thread only; the entries borrow nothing and can be kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/expected_handles.h"
#include "tests/plugin_exports.h"

class HostCallCatalog {
  public:
    struct Call {
        std::string Name;
        std::function<void(PluginExports&, ExpectedHandles&)> Make;
    };

    static std::vector<Call> Every();

    HostCallCatalog() = delete;
};
