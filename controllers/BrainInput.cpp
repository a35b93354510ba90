// The per-frame step: the ground check under the walk target, taps, camera drags, pinch zoom, the herd
// screen's swipes and keys, and the avatar's walk toward the walk target.
#include <cmath>

#include "controllers/Brain.h"
#include "controllers/MapStep.h"
#include "controllers/SmoothDamp.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "services/staticV.h"

namespace {

// Runs the input of each frame: Update settles the status, checks for ground under the walk target
// and then hands the frame to either the herd screen or the map. On the herd screen, touches and
// keys both end in herdSwipe, which changes the member, sticker or colour. guiStatus and
// messageStatus choose the path, and touchWaited spaces out repeated swipes. The map's own input
// and walking are passed on to MapStep.
void turnAboutVertical(GameObject* pivot, float degrees) {
    if (pivot && degrees != 0) pivot->transform()->Rotate(Vector3::up(), degrees, Space::World);
}

}  // namespace

void Brain::Update() {
    syncStatus();
    // A tile limit notice that had to wait is tried again each frame until limitPopupMustWait lets
    // it through.
    if (maxTilesPending && !limitPopupMustWait()) TotalTiles(staticV::totalTiles);
    // This can change guiStatus, so it comes before the branches: when ground is lost, the map
    // step is left out in the same frame.
    groundCheck();
    if (guiStatus == 4) {
        herdInput();
        return;
    }
    // An open popup holds the map still. The herd screen is handled earlier because its camera
    // goes on moving behind a popup.
    if (guiStatus != 2 || messageStatus != 0) return;
    mapStep();
}

void Brain::groundCheck() {
    if (!playerModel) return;
    // Checks on the map, and in status 0 while no ground has been found. On other screens a miss
    // would throw the player out to status 0.
    if (!(guiStatus == 2 || (guiStatus == 0 && !mapDetected))) return;
    GameObject* guider = playerGuider.get();
    if (!guider) return;
    const Vector3 g = guider->transform()->position();
    // The ray starts 5 units off the target in x and z at height 40 and is 50 long, so with an
    // upright transform it ends at height -10. A target at (20, 0, 30) is tested from (25, 40,
    // 35).
    if (Physics::Raycast(Vector3(g.x + 5, 40, g.z + 5), -transform()->up(), 50.0f)) {
        if (!mapDetected && guiStatus == 0) setGuiStatus(2);
        mapDetected = true;
        return;
    }
    // Status 0 with mapDetected false keeps the check running in later frames, so the first hit
    // brings the map back.
    mapDetected = false;
    setGuiStatus(0);
    // Offline, the target and the avatar both return to the origin, so the avatar has no way left
    // to walk, and popup 11 opens.
    if (staticV::playOffline) {
        guider->transform()->setPosition(Vector3(0, 0, 0));
        if (GameObject* player = playerObject.get()) player->transform()->setPosition(Vector3(0, 0.5f, 0));
        setMessageStatus(11);
    }
}

void Brain::mapStep() {
    if (staticV::season > 1 && RenderSettings::skybox)
        RenderSettings::skybox->SetFloat("_Rotation", Time::time * -0.4f);
    // The top band belongs to the HUD buttons.
    MapStep::Run(*this, 290 * heightScale);
}

void Brain::herdInput() {
    if (RenderSettings::skybox) RenderSettings::skybox->SetFloat("_Rotation", Time::time * -0.4f);

    if (inputFieldActive == 0 && messageStatus == 0) {
        if (Input::touchCount == 1) {
            touch0 = Input::GetTouch(0);
            turnAboutVertical(cameraHolder.get(), horizontalSpeed * touch0.deltaPosition.x);
            const Vector3 pos(touch0.position.x, touch0.position.y, 0);
            if (touch0.phase == TouchPhase::Began) {
                firstTouch = pos;
                lastTouch = pos;
            } else if (touch0.phase == TouchPhase::Moved) {
                lastTouch = pos;
                // The distance is measured from where the finger came down. The larger axis wins
                // and a tie counts as vertical: dx -80 with dy 20 is a swipe to the left,
                // direction 1, if 80 passes touchDistanceMin.
                const float dx = lastTouch.x - firstTouch.x, dy = lastTouch.y - firstTouch.y;
                if ((Mathf::Abs(dx) > touchDistanceMin || Mathf::Abs(dy) > touchDistanceMin) && touchWaited) {
                    // firstTouch stays: a finger that keeps moving swipes again when the lock ends.
                    playSound(0);
                    touchWait(0.35f);
                    if (Mathf::Abs(dx) > Mathf::Abs(dy))
                        herdSwipe(dx < 0 ? 1 : 0);
                    else
                        herdSwipe(dy < 0 ? 3 : 2);
                }
            }
        } else if (touchWaited) {
            // The order matches herdSwipe's directions 0 to 3. A held key keeps reporting, so the
            // wait of 0.2 seconds sets its repeat rate, and the break allows one direction per
            // frame.
            static const KeyCode keys[4] = {KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::UpArrow,
                                            KeyCode::DownArrow};
            for (int d = 0; d < 4; ++d)
                if (Input::GetKey(keys[d])) {
                    playSound(0);
                    touchWait(0.2f);
                    herdSwipe(d);
                    break;
                }
        }
    }

    GameObject* herdCam = herdObjects.size() > 1 ? herdObjects[1].get() : nullptr;
    const int sel = herdNoSelected - 1;
    GameObject* model =
        sel >= 0 && sel < static_cast<int>(herdPlayerModels.size()) ? herdPlayerModels[sel].get() : nullptr;
    if (herdCam) {
        Transform* t = herdCam->transform();
        // The height is set at once and read back into the target below, so the smoothing moves
        // the camera in x and z only.
        t->localPosition.y = selectingSticker ? 1.8f : 2.0f;
        if (model) {
            const Vector3 m = model->transform()->position();
            // For a model at x 10 and z 20 the camera heads for x 9 and z 12, or z 14.5 when
            // picking stickers, which is closer.
            targetPosition = Vector3(m.x - 1, t->position().y, m.z - (selectingSticker ? 5.5f : 8.0f));
            t->setPosition(
                SmoothDamp::Step(t->position(), targetPosition, velocityHerdCam, 0.3f, Time::deltaTime));
        }
    }
}

// With stickers, left and right choose the sticker and up and down its colour. Otherwise left and
// right change the member, and up and down recolour the spirit form; in animal form they change no
// colour but still save and redraw.
void Brain::herdSwipe(int direction) {
    const int stickerCount = static_cast<int>(stickers.size());
    // becomeSpiritHerd takes sticker and colours from the record, not from the selected fields, so
    // saving has to come first.
    auto saveAndRedraw = [this] {
        saveHerdCharacter();
        becomeSpiritHerd(selectingSpiritForm ? 1 : 0);
    };
    auto selectMember = [this] {
        getHerdStringArraySelected(herdNoSelected - 1);
        setHerdSelected(herdNoSelected - 1);
    };
    switch (direction) {
        case 0:  // right
            if (selectingSticker) {
                // Wraps past the last index: with 6 stickers, 5 is followed by 0, which stands for
                // no sticker.
                if (++selectedStickerType > stickerCount - 1) selectedStickerType = 0;
                saveAndRedraw();
            } else {
                if (++herdNoSelected > herdSize) herdNoSelected = 1;
                selectMember();
            }
            break;
        case 1:  // left
            if (selectingSticker) {
                // With an empty sticker list the index stays at 0 instead of becoming -1.
                if (--selectedStickerType < 0) selectedStickerType = Mathf::Max(stickerCount - 1, 0);
                saveAndRedraw();
            } else {
                // Going back from member 1 leads to the last one. An empty herd keeps the number
                // at 1, so the index passed on is never negative.
                if (--herdNoSelected < 1) herdNoSelected = Mathf::Max(herdSize, 1);
                selectMember();
            }
            break;
        case 2:  // up
            if (selectingSticker) {
                // Colour numbers run from 1 to 23 and wrap at both ends; 0 is not reachable by
                // swiping.
                if (++selectedStickerColour > 23) selectedStickerColour = 1;
            } else if (selectingSpiritForm) {
                if (++selectedSpiritColour > 23) selectedSpiritColour = 1;
            }
            saveAndRedraw();
            break;
        case 3:  // down
            if (selectingSticker) {
                if (--selectedStickerColour < 1) selectedStickerColour = 23;
            } else if (selectingSpiritForm) {
                if (--selectedSpiritColour < 1) selectedSpiritColour = 23;
            }
            saveAndRedraw();
            break;
        default:
            break;
    }
}

void Brain::movePlayer(Vector3 target) {
    MapStep::MovePlayer(*this, target);
}

void Brain::gpsOff() {
    locationStatus = 0;
    if (GameObject* bridge = brainC.get()) bridge->SendMessage("gpsLocation", 0);
}

// Ends the walk by putting the target under the avatar, keeping the target's own height. Location
// updates are switched off first, even if either object is gone. A target at (30, 0, 40) with the
// avatar at (12, 0.5, 9) moves to (12, 0, 9).
void Brain::cancelLocationMoving() {
    gpsOff();
    GameObject* guider = playerGuider.get();
    GameObject* player = playerObject.get();
    if (!guider || !player) return;
    Vector3 g = guider->transform()->position();
    const Vector3 p = player->transform()->position();
    guider->transform()->setPosition(Vector3(p.x, g.y, p.z));
}
