/*
 * Integrates the input remembered from the previous step, so Calculate must use _lastU before
 * replacing it.
 */
#include "processing/ats_integrator.h"

AtsIntegrator::AtsIntegrator(double initialY, double initialLastU) {
    Reset(initialY, initialLastU);
}

void AtsIntegrator::Reset(double initialY, double initialLastU) {
    _lastY = initialY;
    _lastU = initialLastU;
}

void AtsIntegrator::Calculate(double deltaTime) {
    double y = _lastY + deltaTime * _lastU;
    // Clipped before being stored, so no negative sum builds up.
    if (_isAbsolute && y < 0.0) y = 0.0;
    _lastY = y;
    _lastU = _u;
    _y = y;
}
