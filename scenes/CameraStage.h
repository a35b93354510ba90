#pragma once
// The stand-alone stage of the camera and display scripts ("StageCamera"): rolling hills (a terrain
// with its collider) under the strategy camera, which may glide to a double-clicked point; a windmill
// whose sails spin; a walker circling the hills with a follower behind it; a sign that always faces the
// camera; two heads on posts, one facing the camera and one the walker (through a map controller that
// only holds them); the device camera's picture in a corner of the screen; a small view in the other
// corner turned by the gyroscope (the arrow keys tilt the simulated phone, as an input script's "gyro"
// lines do); a line of help and a button to the template maker's web site.
//
// While the stage is up the first finger does not stand in for the mouse, so the window's wheel pinch
// neither pans the camera at the screen's edge nor counts as clicks.
class Stratecam;

// The stage's objects; returns the strategy camera.
Stratecam* BuildCameraStage();
void BuildSceneCameraStage();
