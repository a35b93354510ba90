/*
 * Throws the object itself, one throw at a time, and writes the outcome to the map controller.
 * isThrowing guards the cycle: press and release act only at 0, the release sets 1, throwWait sets
 * 2 when the flight time is over, and resetCatcher returns it to 0. During a flick throw Update
 * keeps distanceXTarget current, and throwWait judges the throw by its last value. A hit does not
 * reset the object, so it takes no further throw until resetCatcher is called.
 */
#include "creatures/Catcher.h"

#include "controllers/Brain.h"
#include "creatures/CatchContract.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

const MessageTable* Catcher::messageTable() const {
    static const MessageTable table{{"resetCatcher", &Catcher::resetCatcher}};
    return &table;
}

Color Catcher::DistanceColour(float d) {
    // Each bound belongs to the nearer colour: exactly 1 is still green and exactly 4 still
    // yellow.
    if (d <= 1) return Color(0, 1, 0);
    if (d <= 4) return Color(1, 1, 0);
    if (d <= 8) return Color(1, 0.5f, 0);
    if (d <= 13) return Color(1, 0, 0);
    return Color(1, 1, 1);
}

void Catcher::Awake() {
    // Must be stored before the reset, which moves the object to this point.
    startPosOrigin = transform()->position();
    resetCatcher();
}

void Catcher::OnEnable() {
    CatchContract::startValues(brain.get());
    resetCatcher();
    StartCoroutine(enableWait());
}

Routine Catcher::enableWait() {
    co_await WaitForSeconds(2.0);
    // startValues left the phase at -1; it becomes 0 only after this wait, and the controller is
    // looked up again because it may have gone meanwhile.
    if (Brain* b = brain.get()) b->catchStatus = 0;
    showRunButton = true;
}

void Catcher::resetCatcher() {
    showRunButton = true;
    if (Renderer* r = GetComponent<Renderer>()) r->enabled = true;
    // Without this the speed of the last throw would carry the object away from its rest point.
    if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->velocity = Vector3::zero();
    transform()->setPosition(startPosOrigin);
    xColour = Color::white();
    setMarker(Color::white());
    isThrowing = 0;
    CatchContract::showHitMarker(brain.get(), false);
}

void Catcher::Update() {
    const ColliderPress::Steps steps = press_.poll(Camera::main(), gameObject());
    if (steps.down) OnMouseDown();
    if (steps.up) OnMouseUp();

    if (isThrowing != 1 || throwType == 1 || CatchContract::popupOpen(brain.get())) return;
    Transform* aim = target.get();
    if (!aim) return;
    distanceXTarget = Vector3::Distance(transform()->position(), aim->position());
    xColour = DistanceColour(distanceXTarget);
    // A press right on the target leaves nothing to measure the approach by: the marker takes the
    // distance colour whole.
    const float left = distanceXTargetOrigin > 0 ? distanceXTarget / distanceXTargetOrigin : 0.0f;
    // Blends from the marker's present colour, frame after frame. Half way to the target, with 5
    // left of 10, each frame moves it half the remaining way to the distance colour.
    if (xMat) setMarker(Color::Lerp(xColour, xMat->color, left));
}

Vector3 Catcher::pointerPoint() const {
    const Camera* cam = Camera::main();
    if (!cam) return transform()->position();
    // A difference in world z, which equals the view depth when the camera looks along the z axis.
    const float depth = transform()->position().z - cam->transform()->position().z;
    return cam->ScreenToWorldPoint(Vector3(Input::mousePosition.x, Input::mousePosition.y, depth));
}

void Catcher::OnMouseDown() {
    Brain* b = brain.get();
    if (isThrowing != 0 || CatchContract::popupOpen(b)) return;
    if (b && CatchContract::animalGone(*b)) {
        b->endCatch(0);
        return;
    }
    if (throwType == 1) return;
    if (Transform* aim = target.get())
        distanceXTargetOrigin = Vector3::Distance(transform()->position(), aim->position());
    startPos = pointerPoint();
}

void Catcher::OnMouseUp() {
    Brain* b = brain.get();
    if (isThrowing != 0 || CatchContract::popupOpen(b)) return;
    CatchContract::playSound(b, 25);
    isThrowing = 1;
    // Spent at the release, so throwWait already sees the chances that remain after this throw.
    if (b) b->catchChances -= 1;
    StartCoroutine(throwWait());
    CatchContract::playSound(b, 26);
    if (throwType == 1) return;
    endPos = pointerPoint();
    force = endPos - startPos;
    // The flick's length becomes the forward push: (3, 4, 0) turns into (3, 4, 5), and power 250
    // makes it (750, 1000, 1250).
    force.z = force.magnitude();
    if (Rigidbody* rb = GetComponent<Rigidbody>())
        rb->AddForce(force * static_cast<float>(power), ForceMode::Force);
}

Routine Catcher::throwWait() {
    co_await WaitForSeconds(4.0);
    if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->velocity = Vector3::zero();
    // Leaving state 1 stops Update from measuring, so the distance stays fixed for the verdict
    // below.
    isThrowing = 2;
    co_await WaitForSeconds(0.1);
    Brain* b = brain.get();
    const float d = throwType == 1 ? 0.0f : distanceXTarget;
    CatchContract::playSound(b, d > 4 ? 23 : d > 1 ? 22 : 24);
    // A distance of exactly 1 is a hit. A miss with no chances left ends the catch instead of
    // resetting the object.
    if (d > 1) {
        if (b && b->catchChances <= 0)
            b->endCatch(0);
        else
            resetCatcher();
        co_return;
    }
    showRunButton = false;
    if (Renderer* r = GetComponent<Renderer>()) r->enabled = false;
    CatchContract::showHitMarker(b, true);
    if (b) {
        // With three chances at the start, a hit on the first throw leaves two: catchXP goes from
        // 1 to 3 and catchSE becomes three times the bonus.
        b->catchXP = b->catchXP + b->catchChances;
        // As the older catch had it: the combat bonus times the chances left and one.
        b->catchSE = b->combatSEBonus * (b->catchChances + 1);
    }
    co_await WaitForSeconds(2.0);
    if (Brain* after = brain.get()) after->catchStatus = 1;
}

void Catcher::setMarker(Color c) const {
    if (xMat) xMat->color = c;
}
