/*
 * Explains an emergency brake by matching a frame's log lines against the texts in SfAtsLogTexts.
 * Frame keeps the lines and calls of the last two frames and carries along what outlasts them:
 * what started the last warning, and the first error line. OfLastFrame searches the newer frame,
 * then the older, then falls back on that error. Matching rests on the exact wording of the log,
 * so a changed text there changes what is found here.
 */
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
    // Searched from behind `before`, so an earlier `after` does not count; when there is none, the
    // rest of the line is returned.
    size_t end = line.find(after, at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Where the beacon reported in a frame lay, from its call "SetBeaconData(...) at 600.0 m".
std::string BeaconAt(const std::vector<std::string>& calls) {
    std::string at;
    for (const std::string& call : calls) {
        // With several beacons in one frame the last one counts.
        if (StartsWith(call, "SetBeaconData(")) at = Between(call, ") at ", " m") + " m";
    }
    return at;
}

// Takes the last beacon call as BeaconAt does, so that place and distance belong to the same
// beacon.
std::string BeaconDistance(const std::vector<std::string>& calls) {
    std::string distance;
    for (const std::string& call : calls) {
        if (StartsWith(call, "SetBeaconData(")) distance = Between(call, "distance ", ",");
    }
    return distance;
}

// "62 km/h where 55 km/h is allowed" from "<check>Limit: 55km/h, Actual: 62km/h". The numbers
// are read after the check's own prefix: "ReceiveSForSpeedLimit: " itself ends in "Limit: ".
std::string LimitAndActual(const std::string& line, const char* check) {
    // substr throws when it starts past the end, hence the cap. Searching the whole line would
    // stop at the prefix's own "Limit: " and give "Limit: 55" instead of "55".
    const std::string values = line.substr(std::min(line.size(), std::string(check).size()));
    return Messages::Text(
        "cause.limit",
        {{"actual", Between(values, SfAtsLogTexts::Actual, SfAtsLogTexts::SpeedUnit)},
         {"limit", Between(values, SfAtsLogTexts::Limit, SfAtsLogTexts::SpeedUnit)}});
}

// The cause of a warning that ran out, when a long beacon in `frame` started it (the beacon, or
// the speed check with warning that it carried), in the words of the cause; empty otherwise.
std::string WarningStart(const FrameRecord& frame) {
    bool started = false;
    std::string speedCheck;
    for (const std::string& line : frame.Log) {
        if (line == SfAtsLogTexts::ReceiveLongCalled) started = true;
        if (StartsWith(line, std::string(SfAtsLogTexts::SpeedLimitCheck) + SfAtsLogTexts::Limit)) {
            speedCheck = line;
        }
    }
    // A speed check line alone is not enough: the long beacon's line must be in the same frame,
    // before or after it.
    if (!started) return "";
    if (!speedCheck.empty()) {
        return Messages::Text(
            "cause.not_confirmed_speed_check",
            {{"at", BeaconAt(frame.Calls)},
             {"limit", LimitAndActual(speedCheck, SfAtsLogTexts::SpeedLimitCheck)}});
    }
    return Messages::Text("cause.not_confirmed_long", {{"at", BeaconAt(frame.Calls)}});
}

}  // namespace

void BrakeCause::Frame(const FrameRecord& frame) {
    // Most frames log and call nothing: after two such frames a third leaves both as they are.
    const bool quietFrame = frame.Log.empty() && frame.Calls.empty();
    if (quietFrame && _quiet) return;
    // The newer frame becomes the older one; the buffers it replaces are overwritten next.
    std::swap(_before, _now);
    _now.Log.assign(frame.Log.begin(), frame.Log.end());
    _now.Calls.assign(frame.Calls.begin(), frame.Calls.end());
    // Carried forward because the timer runs out many frames after the beacon, when the beacon's
    // own lines are long gone.
    _now.WarningStart = _before.WarningStart;
    if (!frame.Log.empty()) {
        std::string start = WarningStart(frame);
        if (!start.empty()) _now.WarningStart = start;
    }
    // Not entered again once an error is stored, so the first of the run stays.
    for (size_t i = 0; _firstError.empty() && i < frame.Log.size(); ++i) {
        if (PluginLogLine::Classify(frame.Log[i]) == PluginLogLine::Level::Error) {
            _firstError = frame.Log[i];
        }
    }
    // Beacon in frame 1, then silence: after frame 2 the older frame still holds the beacon, after
    // frame 3 both are empty, and from frame 4 on Frame returns early.
    _quiet = quietFrame && _before.Log.empty() && _before.Calls.empty() &&
             _before.WarningStart == _now.WarningStart;
}

BrakeCause::Found BrakeCause::OfLastFrame() const {
    Found found = In(_now);
    if (found.Text.empty()) found = In(_before);
    if (found.Text.empty() && !_firstError.empty()) {
        found = {Messages::Text("cause.failed"), _firstError};
    }
    return found;
}

BrakeCause::Found BrakeCause::In(const Lines& f) {
    // Errors get a pass of their own, so one wins even over a brake line that stands earlier in
    // the log.
    for (const std::string& line : f.Log) {
        if (PluginLogLine::Classify(line) == PluginLogLine::Level::Error) {
            return {Messages::Text("cause.failed"), line};
        }
    }
    for (const std::string& line : f.Log) {
        // The timer's line counts only when it also says that the relay is on.
        if (StartsWith(line, SfAtsLogTexts::UrTimer) &&
            line.find(SfAtsLogTexts::EmergencyRelayOn) != line.npos) {
            // Without a known start, the general wording is used.
            return {f.WarningStart.empty() ? Messages::Text("cause.not_confirmed") : f.WarningStart,
                    line};
        }
        if (line == SfAtsLogTexts::ReceiveSnCalled) {
            return {Messages::Text("cause.sn_short", {{"at", BeaconAt(f.Calls)}}), line};
        }
        if (StartsWith(line,
                       std::string(SfAtsLogTexts::ImmediateSpeedCheck) + SfAtsLogTexts::Limit)) {
            return {Messages::Text(
                        "cause.immediate",
                        {{"at", BeaconAt(f.Calls)},
                         {"limit", LimitAndActual(line, SfAtsLogTexts::ImmediateSpeedCheck)}}),
                    line};
        }
        if (StartsWith(line, std::string(SfAtsLogTexts::StopPatternCheck) + SfAtsLogTexts::Limit)) {
            return {
                Messages::Text("cause.pattern",
                               {{"at", BeaconAt(f.Calls)},
                                {"distance", BeaconDistance(f.Calls)},
                                {"limit", LimitAndActual(line, SfAtsLogTexts::StopPatternCheck)}}),
                line};
        }
        if (StartsWith(line, SfAtsLogTexts::IllegalDepartureEvaluate)) {
            return {Messages::Text(
                        "cause.illegal_departure",
                        {{"at", BeaconAt(f.Calls)},
                         {"time", Between(line, SfAtsLogTexts::CurrentTime, ",")},
                         {"allowed", Between(line, SfAtsLogTexts::IllegalDepartureEvaluate, ",")}}),
                    line};
        }
    }
    // An empty Text tells OfLastFrame to look further.
    return {};
}
