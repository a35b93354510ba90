#pragma once
// What a thrower of the catch reads and writes in the map controller, shared by the game's thrower and
// the flick catcher: both switch the hit marker (catchObjects[3]), stop for a popup, and end the catch
// when the animal is no longer there.
class Brain;

struct CatchContract {
    // A popup is open: presses, releases and the frame step wait.
    static bool popupOpen(const Brain* brain);
    // The defeated animal or its object is gone.
    static bool animalGone(const Brain& brain);
    static void showHitMarker(Brain* brain, bool on);
    static void playSound(Brain* brain, int index);
    // A new catch: phase -1, every chance back, one experience and one energy.
    static void startValues(Brain* brain);
};
