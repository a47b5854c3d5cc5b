#include "host/judge/brake_cause.h"

#include <algorithm>

#include "host/run/plugin_log_line.h"
#include "host/text/number_text.h"
#include "protection/sf_ats_log_texts.h"

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// The text between `before` and the next `after` in `line`, empty when absent.
std::string Between(const std::string& line, const std::string& before, const std::string& after) {
    size_t at = line.find(before);
    if (at == std::string::npos) return "";
    at += before.size();
    size_t end = line.find(after, at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Where the beacon reported in `frame` lay, from its call "SetBeaconData(...) at 600.0 m".
std::string BeaconAt(const FrameRecord& frame) {
    std::string at;
    for (const std::string& call : frame.Calls) {
        if (StartsWith(call, "SetBeaconData(")) at = Between(call, ") at ", " m") + " m";
    }
    return at;
}

std::string BeaconDistance(const FrameRecord& frame) {
    std::string distance;
    for (const std::string& call : frame.Calls) {
        if (StartsWith(call, "SetBeaconData(")) distance = Between(call, "distance ", ",");
    }
    return distance;
}

// "62 km/h where 55 km/h is allowed" from "<check>Limit: 55km/h, Actual: 62km/h". The numbers
// are read after the check's own prefix: "ReceiveSForSpeedLimit: " itself ends in "Limit: ".
std::string LimitAndActual(const std::string& line, const char* check) {
    const std::string values = line.substr(std::min(line.size(), std::string(check).size()));
    return Between(values, SfAtsLogTexts::Actual, SfAtsLogTexts::SpeedUnit) + " km/h where " +
           Between(values, SfAtsLogTexts::Limit, SfAtsLogTexts::SpeedUnit) + " km/h is allowed";
}

// What started the warning that ran out in frame `onset`: the last long beacon before it.
std::string WarningStart(const RunRecord& record, size_t onset) {
    for (size_t i = onset + 1; i-- > 0;) {
        const FrameRecord& f = record.Frames[i];
        bool started = false;
        std::string speedCheck;
        for (const std::string& line : f.Log) {
            if (line == SfAtsLogTexts::ReceiveLongCalled) started = true;
            if (StartsWith(line,
                           std::string(SfAtsLogTexts::SpeedLimitCheck) + SfAtsLogTexts::Limit)) {
                speedCheck = line;
            }
        }
        if (!started) continue;
        if (!speedCheck.empty()) {
            return " (the speed check with warning at " + BeaconAt(f) + ": " +
                   LimitAndActual(speedCheck, SfAtsLogTexts::SpeedLimitCheck) + ")";
        }
        return " (the long beacon at " + BeaconAt(f) + ")";
    }
    return "";
}

}  // namespace

BrakeCause BrakeCause::Of(const RunRecord& record, size_t onset) {
    // The lines of the onset frame first, then of the frame before (a line written by the
    // previous frame's Elapse).
    for (size_t back = 0; back < 2 && back <= onset; ++back) {
        const FrameRecord& f = record.Frames[onset - back];
        for (const std::string& line : f.Log) {
            if (PluginLogLine::Classify(line) == PluginLogLine::Level::Error) {
                return {"the plug-in failed and holds the emergency brake until the next Load",
                        line};
            }
        }
        for (const std::string& line : f.Log) {
            if (StartsWith(line, SfAtsLogTexts::UrTimer) &&
                line.find(SfAtsLogTexts::EmergencyRelayOn) != line.npos) {
                return {"warning not confirmed within 5 s" + WarningStart(record, onset - back),
                        line};
            }
            if (line == SfAtsLogTexts::ReceiveSnCalled) {
                return {"ATS-SN short beacon at " + BeaconAt(f), line};
            }
            if (StartsWith(
                    line, std::string(SfAtsLogTexts::ImmediateSpeedCheck) + SfAtsLogTexts::Limit)) {
                return {"immediate speed check at " + BeaconAt(f) + ": " +
                            LimitAndActual(line, SfAtsLogTexts::ImmediateSpeedCheck),
                        line};
            }
            if (StartsWith(line,
                           std::string(SfAtsLogTexts::StopPatternCheck) + SfAtsLogTexts::Limit)) {
                return {"stop pattern at " + BeaconAt(f) + ", " + BeaconDistance(f) +
                            " m before the signal: " +
                            LimitAndActual(line, SfAtsLogTexts::StopPatternCheck),
                        line};
            }
            if (StartsWith(line, SfAtsLogTexts::IllegalDepartureEvaluate)) {
                return {"illegal departure: the check beacon at " + BeaconAt(f) + " came " +
                            Between(line, SfAtsLogTexts::CurrentTime, ",") +
                            " ms after the timer started, " +
                            Between(line, SfAtsLogTexts::IllegalDepartureEvaluate, ",") +
                            " ms allowed",
                        line};
            }
        }
    }
    return {};
}
