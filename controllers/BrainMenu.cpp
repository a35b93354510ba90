// Menu and settings: the menu screen, the graphics switches and their tuning by frame rate, the seasons
// and the volume.
#include <cstdio>
#include <string>

#include "controllers/Brain.h"
#include "controllers/GraphicsTuning.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"
#include "services/Volume.h"

namespace {

// Draws the menu and carries out its settings. Most buttons change a value in staticV or Brain and
// then call the method that applies it, such as setSettings, setSeason or setVolume, so the value
// has to be written first. Switches hold 1 or 2 and are flipped between them. Buttons that lead to
// a popup or the tutorial also set guiStatus to 2, which leaves the menu for the map.
int flipped(int v) {
    return v == 1 ? 2 : 1;
}

}  // namespace

void Brain::menuGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    GUI::Label(Rect(0, 0, W, H), "", "blackFader");
    // a counts leftward from the right edge and b down from the top, both in unscaled units. Cells
    // are 40 wide at steps of 50, which leaves gaps of 10.
    auto cell = [&](float a, float b) { return Rect(W - a * hs - notchMargin, b * hs, 40 * hs, 40 * hs); };
    auto button = [&](float a, float b, const std::string& caption) {
        return GUI::Button(cell(a, b), caption, "frame1by1");
    };

    // Pointers and captions share one order, so index i flips the setting whose caption was
    // pressed. The captions are built before the press is handled and show a change on the next
    // pass.
    int* switches[4] = {&staticV::bloom, &staticV::ssao, &staticV::dof, &staticV::aa};
    const std::string captions[4] = {"bloom\n" + bloom, "ssao\n" + ssao, "dof\n" + dof, "aa\n" + aa};
    for (int i = 0; i < 4; ++i) {
        if (button(40.0f + 50.0f * static_cast<float>(i), 40, captions[i])) {
            playSound(0);
            *switches[i] = flipped(*switches[i]);
            setSettings();
        }
    }

    if (button(40, 90, "fps: " + fpsStatus)) {
        playSound(0);
        GameObject* display = fps.get();
        // fpsStatus is both the caption and the state. It changes even when there is no display
        // object.
        if (fpsStatus == "on") {
            if (display) display->SetActive(false);
            fpsStatus = "off";
        } else {
            if (display) display->SetActive(true);
            fpsStatus = "on";
        }
    }
    if (button(90, 90, "Den")) {
        playSound(0);
        denStatus = flipped(denStatus);
        spawnDen(denStatus);
    }
    if (button(140, 90, "Season:\n" + seasonName)) {
        playSound(0);
        ++staticV::season;
        // Seasons start at 1, as slot 0 of the material lists is not used by this button. With 6
        // entries, season 5 goes to 6, which is out of range, and so back to 1.
        if (staticV::season >= static_cast<int>(seasonsFloor.size())) staticV::season = 1;
        setSeason();
    }
    if (button(190, 90, "Re-Check Graphics")) {
        playSound(0);
        // Tuning starts from the defaults, not from what an earlier run left behind. The menu and
        // popups are closed and the display is switched on before it begins.
        setGraphicsDefault();
        if (GameObject* display = fps.get()) display->SetActive(true);
        fpsStatus = "on";
        setGuiStatus(2);
        setMessageStatus(0);
        // The same object is hidden when sticker picking starts on the herd screen, so it is
        // brought back here.
        if (herdObjects.size() > 2)
            if (GameObject* name = herdObjects[2].get()) name->SetActive(true);
        touchWait(0.2f);
        startGraphicsTuning();
    }

    if (button(40, 140,
               "Energy:\n" + std::to_string(staticV::spiritEnergy) + "/" +
                   std::to_string(staticV::spiritEnergyMax))) {
        playSound(0);
        // mapStep needs status 2 and no popup, so the map shows behind the popup but takes no
        // input until it is closed.
        setGuiStatus(2);
        setMessageStatus(1);
    }
    if (button(90, 140,
               "Spirit storage:\n" + std::to_string(staticV::herdMax) + "/" +
                   std::to_string(staticV::herdMaxOverall))) {
        playSound(0);
        setGuiStatus(2);
        setMessageStatus(3);
    }
    if (button(140, 140, "Map Tiles:\n" + std::to_string(staticV::totalTiles) + "/50")) {
        playSound(0);
        openLimitPopup();
    }
    char mb[32];
    // Counts a megabyte as 1,000,000 bytes, so 2,345,678 bytes read 2.35. snprintf is bounded by
    // the buffer and cuts off a longer text.
    std::snprintf(mb, sizeof mb, "%.2f", static_cast<double>(totalBytes) / 1000000.0);
    GUI::Label(cell(190, 140), std::string("Data:\n") + mb + " mb", "frame1by1");

    // Each pair holds a caption and a settings key. The address is looked up only when the button
    // is pressed.
    static const char* const links[5][2] = {{"Website", "link.website"},
                                            {"Facebook", "link.facebook"},
                                            {"Twitter", "link.twitter"},
                                            {"Youtube", "link.youtube"},
                                            {"Fan Art", "link.fanArt"}};
    for (int i = 0; i < 5; ++i)
        if (button(40.0f + 50.0f * static_cast<float>(i), 190, links[i][0]))
            Application::OpenURL(Settings::Get(links[i][1]));

    if (button(40, 240, "Volume: " + std::to_string(staticV::volumeStatus))) {
        playSound(0);
        const int v = staticV::volumeStatus;
        // Steps down and round: 3, 2, 1, 0, then 3 again. A value outside 0 to 3 also becomes 3.
        staticV::volumeStatus = v >= 1 && v <= 3 ? v - 1 : 3;
        setVolume();
    }
    if (GameObject* music = soundBG.get()) {
        if (button(90, 240, "Pause/Play\nBG Sound")) {
            playSound(0);
            if (AudioSource* a = music->GetComponent<AudioSource>()) {
                // One button serves for both: what is playing is paused, anything else is played.
                // Looping is set after either choice.
                if (a->isPlaying())
                    a->Pause();
                else
                    a->Play();
                a->loop = true;
            }
        }
    }
    if (button(140, 240, "tutorial")) {
        playSound(0);
        setMessageStatus(4);
        setGuiStatus(2);
        // The tutorial popup starts from step 1 at each press, wherever it was left before.
        tutorialStatus = 1;
    }
    if (button(190, 240, "Interactive tutorial")) {
        playSound(0);
        setMessageStatus(12);
        setGuiStatus(2);
    }

    GUI::Label(Rect(10 * hs + notchMargin, 40 * hs, 200 * hs, 140 * hs),
               "Fenwisp!  V " + std::to_string(staticV::displayedVersion) +
                   "\n\n- Report any problems or features you would like to see or change.\n\nEnjoy!",
               "defaultTextWhiteSmall");
    GUI::Label(Rect(10 * hs + notchMargin, 180 * hs, 200 * hs, 140 * hs), staticV::news,
               "defaultTextWhiteSmall");
}

// Applies the switches as they stand in staticV. The menu and setGraphicsDefault both come through
// here after changing them.
void Brain::setSettings() {
    GraphicsTuning::Apply(*this);
}

// Resets view distance, skin weights, texture and particle limits, and the ssao and bloom
// switches. dof and aa keep the player's choice. setSettings comes last so that it sees the new
// switch values.
void Brain::setGraphicsDefault() {
    GraphicsTuning::SetFarClip(mainCamera.get(), 60);
    QualitySettings::skinWeights = SkinWeights::TwoBones;
    QualitySettings::masterTextureLimit = 0;
    QualitySettings::particleRaycastBudget = 100;
    staticV::ssao = 1;
    staticV::bloom = 1;
    setSettings();
}

void Brain::startGraphicsTuning() {
    // A run still in progress is stopped first; otherwise two would change the same settings side
    // by side.
    StopCoroutine(graphicsTuning_);
    graphicsTuning_ = StartCoroutine(setGraphics());
}

Routine Brain::setGraphics() {
    return GraphicsTuning::StepDown(*this);
}

// Switches the world to staticV::season in one pass: effects, materials, sky, fog and light. It
// can be called again for the same season without adding anything up.
void Brain::setSeason() {
    // All five lists go off first, so no effect of the former season stays on, whichever it was.
    for (auto* list :
         {&seasonsEffects1, &seasonsEffects2, &seasonsEffects3, &seasonsEffects4, &seasonsEffects5})
        for (auto& e : *list)
            if (GameObject* o = e.get()) o->SetActive(false);

    const int s = staticV::season;
    // Gives null for a season outside the list or an empty slot; the part concerned then keeps its
    // present look.
    auto entry = [s](const std::vector<std::shared_ptr<Material>>& list) -> Material* {
        return s >= 0 && s < static_cast<int>(list.size()) ? list[s].get() : nullptr;
    };
    // Values are copied into the season materials in place, so whatever already uses them changes
    // too. Each part takes only what it needs: buildings the texture, water the colour, and the
    // floor also its texture scale.
    if (Material* from = entry(seasonsBuildings); from && seasonBuildings)
        seasonBuildings->mainTexture = from->mainTexture;
    if (Material* from = entry(seasonsFloor); from && seasonFloor) {
        seasonFloor->mainTexture = from->mainTexture;
        seasonFloor->mainTextureScale = from->mainTextureScale;
        seasonFloor->color = from->color;
    }
    if (Material* from = entry(seasonsRoad); from && seasonRoad) {
        seasonRoad->mainTexture = from->mainTexture;
        seasonRoad->color = from->color;
    }
    if (Material* from = entry(seasonsWater); from && seasonWater) seasonWater->color = from->color;
    if (s >= 0 && s < static_cast<int>(seasonsSkybox.size())) RenderSettings::skybox = seasonsSkybox[s];

    struct Season {
        const char* name;
        unsigned char r, g, b;
        float light;
        std::vector<ObjectRef<GameObject>>* effects;
    };
    // This table starts with season 1, while the material lists are indexed by the season number
    // itself: season 3 uses seasons[2] but seasonsFloor[3].
    const Season seasons[5] = {{"FrostByte", 226, 239, 255, 0.8f, &seasonsEffects1},
                               {"ScorchVue", 32, 34, 36, 1.0f, &seasonsEffects2},
                               {"BayDos", 251, 253, 247, 0.8f, &seasonsEffects3},
                               {"ShrubSide", 58, 98, 65, 0.9f, &seasonsEffects4},
                               {"UrbanVesk", 142, 133, 129, 0.9f, &seasonsEffects5}};
    // A season outside 1 to 5 keeps the former fog, name and light value, with all effects off.
    if (s >= 1 && s <= 5) {
        const Season& season = seasons[s - 1];
        RenderSettings::fogColor = Color::FromBytes(season.r, season.g, season.b, 255);
        for (auto& e : *season.effects)
            if (GameObject* o = e.get()) o->SetActive(true);
        directLightSeason = season.light;
        seasonName = season.name;
    }
    // The light is set from directLightSeason even when no table row matched, so it then gets the
    // value last stored. A missing object or Light component is passed over.
    if (mapObjects.size() > 2)
        if (GameObject* o = mapObjects[2].get())
            if (Light* light = o->GetComponent<Light>()) light->intensity = directLightSeason;
}

void Brain::setVolume() {
    // The volume is applied before the save step, and still takes effect when there is no
    // SaveLoad.
    Volume::ApplySaved();
    if (SaveLoad* save = sl.get()) save->crypt(13);
}
