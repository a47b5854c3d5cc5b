#include "processing/ats_operation_delay.h"

AtsOperationDelay::AtsOperationDelay(double initial) : _lastU(initial) {
    Reset(initial);
}

void AtsOperationDelay::Reset(double initial) {
    _integrator.Reset(initial, 0.0);
    _lastU = initial;
}

void AtsOperationDelay::Calculate(double deltaTime) {
    // Multiplied by the reciprocal rather than divided, so results match the block's reference
    // sequences bit for bit.
    _integrator.SetU((_u - _lastU) * (1.0 / _tp));
    _integrator.Calculate(deltaTime);
    _lastU = _integrator.Y();
    _y = _integrator.Y();
}
