/*
 * Stores where the first touch began and, when it ends, reduces the offset to a sign per axis,
 * kept until the next touch ends.
 */
#include "controllers/SwipeDetector.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

void SwipeDetector::Update() {
    if (Input::touchCount <= 0) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        startPos = touch.position;
    } else if (touch.phase == TouchPhase::Ended) {
        const Vector2 d = touch.position - startPos;
        // The comparison is strict: with a minimum of 50, an offset of -60 gives -1 and one of 50
        // gives 0.
        swipeY = Mathf::Abs(d.y) > minSwipeDistY ? (d.y > 0 ? 1 : -1) : 0;
        swipeX = Mathf::Abs(d.x) > minSwipeDistX ? (d.x > 0 ? 1 : -1) : 0;
    }
}
