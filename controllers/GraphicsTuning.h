#pragma once
// The graphics switches and their step-down by frame rate, shared by the map controller and the
// tutorial's, whose fields carry the same names.
//
// Apply: the bloom, ambient-occlusion and depth-of-field labels and the location bridge's
// "setBloom", "setSSAO", "setDOF" messages from the saved switches (1 on, 2 off), antialiasing 2 samples
// or none, and the four switches saved (15 to 18).
//
// StepDown: a routine that reads the frame-rate meter at 5, 8 and 11 s and lowers quality while the rate
// stays low (below 25: effects but bloom off; below 23: bloom off too; below 21: a nearer far clip, one
// bone, half textures, a smaller particle budget), shows "Graphics adjusted." beside the alpha when it
// lowered anything, and switches the rate's display off at its end. Without a meter nothing is lowered.
#include <string>

#include "controllers/FPS.h"
#include "creatures/PlayerModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

class GraphicsTuning {
  public:
    template <class Controller>
    static void Apply(Controller& c);
    template <class Controller>
    static Routine StepDown(Controller& c);
    static void SetFarClip(GameObject* camera, float distance) {
        if (camera)
            if (Camera* cam = camera->GetComponent<Camera>()) cam->farClipPlane = distance;
    }

  private:
    static const char* OnOff(int v) { return v == 1 ? "On" : "Off"; }
};

template <class Controller>
void GraphicsTuning::Apply(Controller& c) {
    GameObject* bridge = c.brainC.get();
    c.bloom = OnOff(staticV::bloom);
    if (bridge) bridge->SendMessage("setBloom", staticV::bloom);
    c.ssao = OnOff(staticV::ssao);
    if (bridge) bridge->SendMessage("setSSAO", staticV::ssao);
    c.dof = OnOff(staticV::dof);
    if (bridge) bridge->SendMessage("setDOF", staticV::dof);
    c.aa = OnOff(staticV::aa);
    QualitySettings::antiAliasing = staticV::aa == 1 ? 2 : 0;
    if (SaveLoad* save = c.sl.get())
        for (int index = 15; index <= 18; ++index) save->crypt(index);
}

template <class Controller>
Routine GraphicsTuning::StepDown(Controller& c) {
    auto rate = [&c] {
        FPS* meter = c.FPSscript.get();
        return meter ? meter->fps : 1000.0f;
    };
    bool adjusted = false;
    co_await WaitForSeconds(5);
    if (rate() < 25) {
        adjusted = true;
        staticV::ssao = staticV::dof = staticV::aa = 2;
        c.setSettings();
        co_await WaitForSeconds(3);
        if (rate() < 23) {
            staticV::bloom = staticV::ssao = staticV::dof = staticV::aa = 2;
            c.setSettings();
            co_await WaitForSeconds(3);
            if (rate() < 21) {
                SetFarClip(c.mainCamera.get(), 41);
                QualitySettings::skinWeights = SkinWeights::OneBone;
                QualitySettings::masterTextureLimit = 1;
                QualitySettings::particleRaycastBudget = 50;
            }
        }
    }
    if (adjusted) {
        if (PlayerModel* model = c.alphaPlayerModel.get())
            if (GameObject* anchor = model->heightObj.get())
                c.floatingText("Graphics adjusted.", anchor->transform()->position() + Vector3(2, 0, 0));
    }
    if (GameObject* display = c.fps.get()) display->SetActive(false);
    c.fpsStatus = "off";
}
