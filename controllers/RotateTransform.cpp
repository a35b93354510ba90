/*
 * Accumulates three wrapped angles each frame and rebuilds the whole local rotation from them, so
 * a rotation set elsewhere is overwritten.
 */
#include "controllers/RotateTransform.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void RotateTransform::Update() {
    tempXAmount = Mathf::Repeat(tempXAmount + XAmount, 360);
    tempYAmount = Mathf::Repeat(tempYAmount + YAmount, 360);
    tempZAmount = Mathf::Repeat(tempZAmount + ZAmount, 360);
    transform()->localRotation = Quaternion::Euler(tempXAmount, tempYAmount, tempZAmount);
}
