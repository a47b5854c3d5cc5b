#include "processing/ats_operation_rational_delay.h"

AtsOperationRationalDelay::AtsOperationRationalDelay(double initial) : _lastY(initial) {
    Reset(initial);
}

void AtsOperationRationalDelay::Reset(double initial) {
    _lastY = initial;
}

void AtsOperationRationalDelay::Calculate(double deltaTime) {
    // The time ratio first, then the slope: this order fixes the rounding of every step.
    double step = _deltaY * (deltaTime / _tp);
    double y = _lastY;
    if (_u > _lastY) {
        y = _lastY + step;
        if (y > _u) y = _u;
    } else if (_u < _lastY) {
        y = _lastY - step;
        if (y < _u) y = _u;
    }
    _y = y;
    _lastY = y;
}
