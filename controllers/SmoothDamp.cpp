/*
 * Moves a position toward its target like a damped spring whose speed the caller keeps between
 * steps.
 */
#include "controllers/SmoothDamp.h"

#include "engine/math/Mathf.h"

Vector3 SmoothDamp::Step(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): with smoothTime 0.2 and dt 0.1, x is 1 and decay about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vector3 out = target + (change + temp) * decay;
    // A positive dot product means the step went past the target.
    if (Vector3::Dot(target - current, out - target) > 0) {
        out = target;
        velocity = Vector3();
    }
    return out;
}
