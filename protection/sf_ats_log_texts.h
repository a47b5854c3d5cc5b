// SfAtsLogTexts: the fixed parts of the protection's log lines that are read back by programs.
// The controllers write their lines from these texts, and atshost recognises the protection,
// names the cause of an emergency brake and draws the ATS-ST limits by matching the same texts,
// so the writer and the reader cannot drift apart. The texts themselves are a published form
// (authors and tools compare log lines): they never change. Header only: atshost includes it and
// links no code of the plug-in.
#pragma once

struct SfAtsLogTexts {
    // The classes whose lines only the protection writes (each with its ": ").
    static constexpr const char* TypeSClass = "TypeSController: ";
    static constexpr const char* TypeSnClass = "TypeSNController: ";
    static constexpr const char* TypeStClass = "TypeSTController: ";
    static constexpr const char* IllegalDepartureClass = "IllegalDeparturePreventSystem: ";

    // A long beacon starts the warning; a short beacon brakes at once.
    static constexpr const char* ReceiveLongCalled = "TypeSController: Called: ReceiveLong()";
    static constexpr const char* ReceiveSnCalled = "TypeSNController: Called: ReceiveSn()";

    // "TypeSController: URTimer: 5000, EmR=true": the warning ran out and the emergency relay
    // picked up.
    static constexpr const char* UrTimer = "TypeSController: URTimer: ";
    static constexpr const char* EmergencyRelayOn = ", EmR=true";

    // The speed checks: "<check>Limit: 55km/h, Actual: 62km/h".
    static constexpr const char* SpeedLimitCheck = "TypeSController: ReceiveSForSpeedLimit: ";
    static constexpr const char* ImmediateSpeedCheck = "TypeSNController: ReceiveSc: ";
    static constexpr const char* StopPatternCheck = "TypeSTController: ReceiveScs: ";
    static constexpr const char* Limit = "Limit: ";
    static constexpr const char* Actual = ", Actual: ";
    static constexpr const char* SpeedUnit = "km/h";

    // "IllegalDeparturePreventSystem: Evaluate: Timer: 3000, CurrentTime: 3500".
    static constexpr const char* IllegalDepartureEvaluate =
        "IllegalDeparturePreventSystem: Evaluate: Timer: ";
    static constexpr const char* CurrentTime = ", CurrentTime: ";

    SfAtsLogTexts() = delete;
};
