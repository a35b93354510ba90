#pragma once
// Device-wide quality switches that the graphics tuning lowers and raises. Reset() restores the
// defaults.
enum class SkinWeights { OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 };

struct QualitySettings {
    static inline int antiAliasing = 0;                              // multisample count: 0 (off), 2, 4 or 8
    static inline SkinWeights skinWeights = SkinWeights::FourBones;  // bones blended per vertex
    static inline SkinWeights& blendWeights = skinWeights;           // the older name of the same switch
    static inline int masterTextureLimit = 0;                        // 0 full size, 1 half, 2 quarter, ...
    static inline int particleRaycastBudget = 4096;
    static inline float shadowDistance = 150;
    static inline int vSyncCount = 1;
    static inline int pixelLightCount = 4;
    static inline float lodBias = 1;

    static void Reset() {
        antiAliasing = 0;
        skinWeights = SkinWeights::FourBones;
        masterTextureLimit = 0;
        particleRaycastBudget = 4096;
        shadowDistance = 150;
        vSyncCount = 1;
        pixelLightCount = 4;
        lodBias = 1;
    }
};
