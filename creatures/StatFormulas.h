#pragma once
// The star-scaled stats every animal shares (wild animals, bots, the alpha, caught animals).
//
// Gold stars s scale a stat by s / 10 + 0.75, which is (2 s + 15) / 20 exactly. Worked in whole
// numbers, so that a product such as 20 x 1.05 gives 21 and not the 20 a single-precision factor
// rounds it down to.
class StatFormulas {
  public:
    StatFormulas() = delete;

    // truncate(amount x (stars / 10 + 0.75)), exact; saturates at the int range.
    static int starScaled(int amount, int stars);
    // ((base health + level) x (2 x stars + 15)) div 20.
    static int maxHealth(int baseHealth, int level, int stars);
    // ((level div 4 + 1) x (2 x stars + 15)) div 20, at least 1.
    static int attackMax(int level, int stars);
};
