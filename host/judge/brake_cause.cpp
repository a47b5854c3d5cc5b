#include "host/judge/brake_cause.h"

#include <algorithm>

#include "host/messages/messages.h"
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
    return Messages::Text(
        "cause.limit",
        {{"actual", Between(values, SfAtsLogTexts::Actual, SfAtsLogTexts::SpeedUnit)},
         {"limit", Between(values, SfAtsLogTexts::Limit, SfAtsLogTexts::SpeedUnit)}});
}

// What started the warning that ran out in frame `onset` (the last long beacon before it), in
// the words of the cause.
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
            return Messages::Text(
                "cause.not_confirmed_speed_check",
                {{"at", BeaconAt(f)},
                 {"limit", LimitAndActual(speedCheck, SfAtsLogTexts::SpeedLimitCheck)}});
        }
        return Messages::Text("cause.not_confirmed_long", {{"at", BeaconAt(f)}});
    }
    return Messages::Text("cause.not_confirmed");
}

}  // namespace

BrakeCause BrakeCause::Of(const RunRecord& record, size_t onset) {
    // The lines of the onset frame first, then of the frame before (a line written by the
    // previous frame's Elapse).
    for (size_t back = 0; back < 2 && back <= onset; ++back) {
        const FrameRecord& f = record.Frames[onset - back];
        for (const std::string& line : f.Log) {
            if (PluginLogLine::Classify(line) == PluginLogLine::Level::Error) {
                return {Messages::Text("cause.failed"), line};
            }
        }
        for (const std::string& line : f.Log) {
            if (StartsWith(line, SfAtsLogTexts::UrTimer) &&
                line.find(SfAtsLogTexts::EmergencyRelayOn) != line.npos) {
                return {WarningStart(record, onset - back), line};
            }
            if (line == SfAtsLogTexts::ReceiveSnCalled) {
                return {Messages::Text("cause.sn_short", {{"at", BeaconAt(f)}}), line};
            }
            if (StartsWith(
                    line, std::string(SfAtsLogTexts::ImmediateSpeedCheck) + SfAtsLogTexts::Limit)) {
                return {Messages::Text(
                            "cause.immediate",
                            {{"at", BeaconAt(f)},
                             {"limit", LimitAndActual(line, SfAtsLogTexts::ImmediateSpeedCheck)}}),
                        line};
            }
            if (StartsWith(line,
                           std::string(SfAtsLogTexts::StopPatternCheck) + SfAtsLogTexts::Limit)) {
                return {Messages::Text(
                            "cause.pattern",
                            {{"at", BeaconAt(f)},
                             {"distance", BeaconDistance(f)},
                             {"limit", LimitAndActual(line, SfAtsLogTexts::StopPatternCheck)}}),
                        line};
            }
            if (StartsWith(line, SfAtsLogTexts::IllegalDepartureEvaluate)) {
                return {
                    Messages::Text(
                        "cause.illegal_departure",
                        {{"at", BeaconAt(f)},
                         {"time", Between(line, SfAtsLogTexts::CurrentTime, ",")},
                         {"allowed", Between(line, SfAtsLogTexts::IllegalDepartureEvaluate, ",")}}),
                    line};
            }
        }
    }
    return {};
}
