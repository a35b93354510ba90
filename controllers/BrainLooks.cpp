// The alpha's model on the avatar, the animal and spirit looks of the alpha and of herd members, and
// the preset colour table behind every colour number.
#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "controllers/MapControls.h"
#include "creatures/AnimalStats.h"
#include "creatures/PlayerModel.h"
#include "engine/render/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "services/staticV.h"

using R = HerdMemberRecord;

// Builds the alpha's model on the avatar and switches the alpha or the shown herd member between
// animal and spirit look. spawnAlpha keeps the untinted materials in CurMaterialOrig, and each
// later look is made from those, so looks can be changed back and forth without tints adding up.
// The alpha's colours come from staticV and a herd member's from its loaded record. Colour numbers
// are resolved through presetColours, which also notes the requested alpha, capped at 1, in
// selectingColourAlpha.
Color Brain::presetColours(int colour, float alpha) {
    selectingColourAlpha = alpha < 1 ? alpha : 1;
    return MapControls::PresetColour(colour, alpha);
}

// Status 0 removes the model, any other status builds one. Building does not remove a model
// already there, so replacing one takes a call with 0 first.
void Brain::spawnAlpha(int status) {
    if (status == 0) {
        if (GameObject* old = playerModel.get()) Destroy(old);
        // groundCheck does nothing without playerModel, so clearing the reference also stops the
        // ground check until a new model exists.
        playerModel.reset();
        return;
    }
    AnimalStats* master = animalStats.get();
    GameObject* player = playerObject.get();
    if (!master || !player) return;
    // Loads the first record, the alpha's, so that herdField below reads its species and not that
    // of another selected member.
    getHerdStringArraySelected(0);
    master->animalNo = herdField(R::Species);
    const int n = master->animalNo;
    // A species outside the table or an empty slot ends here, before anything is created.
    if (n < 0 || n >= static_cast<int>(master->animalAni.size()) || !master->animalAni[n]) return;

    GameObject* model =
        Instantiate(master->animalAni[n], player->transform()->position(), player->transform()->rotation());
    if (!model) return;
    model->transform()->SetParent(player->transform());
    PlayerModel* pm = MapControls::SeatAlphaModel(master, model, n);
    playerModel = model;

    // Death sits on a higher layer than attack, so it takes precedence when both play. A model
    // without the component or without one of the clips just keeps its defaults.
    if (Animation* anim = model->GetComponent<Animation>()) {
        if (AnimationState* attack = anim->GetState(master->attackAni)) {
            attack->layer = 2;
            attack->speed = master->attackSpeedAni;
        }
        if (AnimationState* death = anim->GetState(master->deathAni)) {
            death->layer = 3;
            death->speed = master->deathSpeedAni;
        }
    }

    // Both are replaced even when the model has no PlayerModel, so becomeSpirit can't go on using
    // the renderer or materials of the former alpha.
    alphaPlayerModel = pm;
    CurMaterialOrig.clear();
    if (!pm) return;
    // The renderer's own copies: tinting the alpha never tints the template's shared materials.
    if (SkinnedMeshRenderer* r = pm->skinMesh.get()) CurMaterialOrig = r->materials();
    pm->CurMaterialOrigHerd = CurMaterialOrig;
    for (auto& part : pm->bonusObjs)
        if (GameObject* o = part.get()) o->SetActive(true);
}

namespace {

// Index 0 means no sticker, so a list of 6 offers stickers 1 to 5.
std::shared_ptr<Material> stickerOf(const Brain& b, int sticker) {
    // An index with no sticker material behind it shows no sticker.
    return sticker > 0 && sticker < static_cast<int>(b.stickers.size()) ? b.stickers[sticker] : nullptr;
}

}  // namespace

// Status 0 gives the animal look and 1 the spirit look. Other values clear spiritWalking but leave
// the materials as they are.
void Brain::becomeSpirit(int status) {
    SkinnedMeshRenderer* r = alphaPlayerModel ? alphaPlayerModel->skinMesh.get() : nullptr;
    if (status == 0) {
        MapControls::AnimalLook(r, CurMaterialOrig, CurMaterial,
                                presetColours(staticV::alphaAnimalColour, 1));
        spiritWalking = false;
    } else if (status == 1) {
        MapControls::SpiritLook(r, CurMaterialOrig, CurMaterial, spiritMaterial,
                                stickerOf(*this, staticV::alphaSpiritSticker),
                                presetColours(staticV::alphaSpiritColour, 1),
                                presetColours(staticV::alphaSpiritStickerColour, 1));
        spiritWalking = true;
    } else {
        spiritWalking = false;
    }
}

// The counterpart of becomeSpirit for the herd screen, with its own materials and
// selectingSpiritForm as its flag. The wanted member's record must be loaded before the call,
// since herdField supplies the colours and the sticker.
void Brain::becomeSpiritHerd(int status) {
    SkinnedMeshRenderer* r = herdPlayerModel ? herdPlayerModel->skinMesh.get() : nullptr;
    if (status == 0) {
        MapControls::AnimalLook(r, CurMaterialOrigHerd, CurMaterialHerd,
                                presetColours(herdField(R::AnimalColour), 1));
        selectingSpiritForm = false;
    } else if (status == 1) {
        MapControls::SpiritLook(
            r, CurMaterialOrigHerd, CurMaterialHerd, spiritMaterial, stickerOf(*this, herdField(R::Sticker)),
            presetColours(herdField(R::SpiritColour), 1), presetColours(herdField(R::StickerColour), 1));
        selectingSpiritForm = true;
    } else {
        selectingSpiritForm = false;
    }
}
