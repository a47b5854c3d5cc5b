/*
 * Files a position reported by the host under the ordered handles only; the output follows at the
 * next Update, and a type outside the three cases matches nothing and is dropped.
 */
#include "model/ats_control_handle.h"

void AtsControlHandle::SetOrderedHandlePosition(
    int32_t position, AtsSimulationEnvironment::ControlHandleType controlHandleType) {
    switch (controlHandleType) {
        case AtsSimulationEnvironment::ControlHandleType::Power:
            _ordered.Power = position;
            break;
        case AtsSimulationEnvironment::ControlHandleType::Brake:
            _ordered.Brake = position;
            break;
        case AtsSimulationEnvironment::ControlHandleType::Reverser:
            _ordered.Reverser = position;
            break;
    }
}
