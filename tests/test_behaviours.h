// Behaviours for tests: each records the calls it receives into a shared journal, and can be told
// to throw from any of its operations.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/ats_behaviour.h"
#include "runtime/ats_behaviour_registry.h"

struct TestJournal {
    std::vector<std::string> Calls;
    // Name of the operation that throws ("ctor", "Awake", "Update", "OnBeaconDataReceived", ...),
    // and which behaviour class (by tag) throws it.
    std::string ThrowIn;
    std::string ThrowTag;
    // Runs inside every Update, with the behaviour's tag.
    std::function<void(const std::string&, AtsSimulationEnvironment&)> OnUpdate;
    // Runs inside every operation, with its name ("Awake", "OnStart", ...), before it may throw.
    std::function<void(const std::string&)> OnCall;

    static TestJournal& Get() {
        static TestJournal journal;
        return journal;
    }
    void Reset() { *this = TestJournal(); }
};

template <int Tag>
class RecordingBehaviour : public IAtsBehaviour {
  public:
    RecordingBehaviour() { Note("ctor"); }

    void Awake(AtsSimulationEnvironment& environment) override {
        _environment = &environment;
        Note("Awake");
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnActivate() override { Note("OnActivate"); }
    void OnStart(AtsInitialHandlePosition position) override {
        Note("OnStart(" + std::to_string(static_cast<int>(position)) + ")");
    }
    void OnDoorStateChanged(AtsSimulationStates::DoorStateType doorState) override {
        Note("OnDoorStateChanged(" + std::to_string(static_cast<int>(doorState)) + ")");
    }
    void OnHornBlew(AtsHornType hornType) override {
        Note("OnHornBlew(" + std::to_string(static_cast<int>(hornType)) + ")");
    }
    void OnControlHandleMoved(int32_t position,
                              AtsSimulationEnvironment::ControlHandleType type) override {
        Note("OnControlHandleMoved(" + std::to_string(position) + "," +
             std::to_string(static_cast<int>(type)) + ")");
    }
    void OnSignalChanged(int32_t signalIndex) override {
        Note("OnSignalChanged(" + std::to_string(signalIndex) + ")");
    }
    void OnBeaconDataReceived(AtsBeaconData beaconData) override {
        Note("OnBeaconDataReceived(" + std::to_string(beaconData.Type) + ")");
    }
    void Update() override {
        Note("Update");
        TestJournal& journal = TestJournal::Get();
        if (journal.OnUpdate) journal.OnUpdate(TagName(), *_environment);
    }

    static std::string TagName() { return "B" + std::to_string(Tag); }

  private:
    void Note(const std::string& call) {
        TestJournal& journal = TestJournal::Get();
        std::string name = call.substr(0, call.find('('));
        journal.Calls.push_back(TagName() + "." + call);
        if (journal.OnCall) journal.OnCall(name);
        if (journal.ThrowIn == name && journal.ThrowTag == TagName()) {
            throw std::runtime_error(TagName() + " failed in " + name);
        }
    }

    AtsSimulationEnvironment* _environment = nullptr;
};

// Same recording, with a declared priority.
template <int Tag, int Priority>
class PrioritisedBehaviour : public RecordingBehaviour<Tag> {
  public:
    static constexpr AtsBehaviourPriority BehaviourPriority{Priority};
};
