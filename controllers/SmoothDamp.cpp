/*
 * Both public overloads run one template step that treats the offset from the target as a damped
 * spring. The caller keeps one velocity per eased value and passes it back on each step.
 */
#include "controllers/SmoothDamp.h"

#include "engine/math/Mathf.h"

namespace {

float along(float a, float b) {
    return a * b;
}
float along(Vector3 a, Vector3 b) {
    return Vector3::Dot(a, b);
}

// One step for a number or a vector alike.
template <class T>
T step(T current, T target, T& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) without calling it: smoothTime 0.5 and dt 0.1 give x = 0.4 and a decay
    // of about 0.670.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const T change = current - target;
    const T temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    T out = target + (change + temp) * decay;
    // A positive product means the step went past the target, so it lands there and drops its
    // velocity.
    if (along(target - current, out - target) > 0) {
        out = target;
        velocity = T();
    }
    return out;
}

}  // namespace

Vector3 SmoothDamp::Step(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
    return step(current, target, velocity, smoothTime, dt);
}

float SmoothDamp::Step(float current, float target, float& velocity, float smoothTime, float dt) {
    return step(current, target, velocity, smoothTime, dt);
}
