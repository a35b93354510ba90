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
using Materials = std::vector<std::shared_ptr<Material>>;

namespace {

// Slots past the end and empty slots are ignored, so callers can name a slot without knowing how
// many materials the model has.
void tint(Materials& list, size_t slot, Color c) {
    if (slot < list.size() && list[slot]) list[slot]->color = c;
}

}  // namespace

// Colour numbers start at 1, so 2 reads row 1, pure red. A number outside 1 to 22 gives black.
// Alpha is capped at 1, and each call also stores it in selectingColourAlpha, so even a plain
// lookup changes that field.
Color Brain::presetColours(int colour, float alpha) {
    const float a = alpha < 1 ? alpha : 1;
    selectingColourAlpha = a;
    // clang-format off
    static const float table[22][3] = {
        {1, 1, 1},      {1, 0, 0},     {1, 0.5f, 0},     {1, 1, 0},       {1, 0, 0.5f},   {1, 0, 1},
        {1, 0.5f, 0.5f}, {1, 0.5f, 1}, {1, 1, 0.5f},     {0, 1, 0},       {0, 1, 0.5f},   {0.5f, 1, 0.5f},
        {0.5f, 1, 0},   {0, 0, 1},     {0, 0.5f, 1},     {0, 1, 1},       {0.5f, 0, 1},   {0.5f, 0.5f, 1},
        {0.69f, 0.58f, 0.2f}, {0.5f, 0.25f, 0}, {0.25f, 0.125f, 0}, {0.5f, 0.5f, 0.5f},
    };
    // clang-format on
    if (colour < 1 || colour > 22) return Color(0, 0, 0, a);
    const float* c = table[colour - 1];
    return Color(c[0], c[1], c[2], a);
}

// Status 0 destroys the current model and forgets it. Other values build a new one without
// removing the old, so call with 0 first when replacing the alpha.
void Brain::spawnAlpha(int status) {
    if (status == 0) {
        if (GameObject* old = playerModel.get()) Destroy(old);
        playerModel.reset();
        return;
    }
    AnimalStats* master = animalStats.get();
    GameObject* player = playerObject.get();
    if (!master || !player) return;
    // Member 0 is the alpha. It has to be selected before the species is read, because herdField
    // works on the selected record.
    getHerdStringArraySelected(0);
    master->animalNo = herdField(R::Species);
    const int n = master->animalNo;
    // A species with no template stops here, before anything is created, though animalNo has
    // already been changed.
    if (n < 0 || n >= static_cast<int>(master->animalAni.size()) || !master->animalAni[n]) return;

    GameObject* model =
        Instantiate(master->animalAni[n], player->transform()->position(), player->transform()->rotation());
    if (!model) return;
    // As a child of the avatar, the model follows it when movePlayer moves the controller.
    model->transform()->SetParent(player->transform());
    PlayerModel* pm = MapControls::SeatAlphaModel(master, model, n);
    playerModel = model;

    if (Animation* anim = model->GetComponent<Animation>()) {
        if (AnimationState* attack = anim->GetState(master->attackAni)) {
            // Attack and death get layers of their own, death above attack, apart from the idle
            // and run clips that movePlayer fades between.
            attack->layer = 2;
            attack->speed = master->attackSpeedAni;
        }
        if (AnimationState* death = anim->GetState(master->deathAni)) {
            death->layer = 3;
            death->speed = master->deathSpeedAni;
        }
    }

    alphaPlayerModel = pm;
    // Cleared before the early return, so a model without a PlayerModel cannot leave the previous
    // alpha's materials behind for becomeSpirit.
    CurMaterialOrig.clear();
    if (!pm) return;
    // The renderer's own copies: tinting the alpha never tints the template's shared materials.
    if (SkinnedMeshRenderer* r = pm->skinMesh.get()) CurMaterialOrig = r->materials();
    pm->CurMaterialOrigHerd = CurMaterialOrig;
    for (auto& part : pm->bonusObjs)
        if (GameObject* o = part.get()) o->SetActive(true);
}

namespace {

// Putting the model's own list back first removes any spirit material or sticker left by
// spiritLook. Slots 0 and 1 then take the same colour, and the tinted list is handed back to the
// renderer.
void animalLook(Brain& b, SkinnedMeshRenderer* r, const Materials& own, Materials& current, int colour) {
    if (!r) return;
    r->setMaterials(own);
    current = r->materials();
    const Color c = b.presetColours(colour, 1);
    tint(current, 0, c);
    if (current.size() >= 2) tint(current, 1, c);
    r->setMaterials(current);
}

// Builds the list from the model's own materials each time, so repeated calls do not pile up
// stickers. Sticker 0 means none.
void spiritLook(Brain& b, SkinnedMeshRenderer* r, const Materials& own, Materials& current, int sticker,
                int spiritColour, int stickerColour) {
    if (!r) return;
    // An index with no sticker material behind it shows no sticker.
    const bool withSticker =
        sticker > 0 && sticker < static_cast<int>(b.stickers.size()) && b.stickers[sticker];
    Materials list = own;
    if (withSticker) list.push_back(b.stickers[sticker]);
    if (!list.empty()) list[0] = b.spiritMaterial;
    // The sticker is last, so slot 1 is body only when there are more than two entries. One own
    // material plus a sticker gives spirit, sticker; two plus a sticker give spirit, spirit,
    // sticker. Replacing slot 1 in the first case would lose the sticker.
    if (list.size() > 2) list[1] = b.spiritMaterial;
    r->setMaterials(list);
    // Colours go on the list read back from the renderer, not on the one built above, which holds
    // the spiritMaterial and sticker entries that other models use too.
    current = r->materials();
    const Color spirit = b.presetColours(spiritColour, 1);
    tint(current, 0, spirit);
    if (withSticker) tint(current, current.size() - 1, b.presetColours(stickerColour, 1));
    if (current.size() >= 3) tint(current, 1, spirit);
    r->setMaterials(current);
}

}  // namespace

// Needs the materials that spawnAlpha collected in CurMaterialOrig. Without a renderer no look
// changes, but spiritWalking is still set. A status other than 0 or 1 clears the flag and leaves
// the materials alone.
void Brain::becomeSpirit(int status) {
    SkinnedMeshRenderer* r = alphaPlayerModel ? alphaPlayerModel->skinMesh.get() : nullptr;
    if (status == 0) {
        animalLook(*this, r, CurMaterialOrig, CurMaterial, staticV::alphaAnimalColour);
        spiritWalking = false;
    } else if (status == 1) {
        spiritLook(*this, r, CurMaterialOrig, CurMaterial, staticV::alphaSpiritSticker,
                   staticV::alphaSpiritColour, staticV::alphaSpiritStickerColour);
        spiritWalking = true;
    } else {
        spiritWalking = false;
    }
}

// The same switch for the herd member on show, with colours and sticker taken from the selected
// record, so that record must be loaded first. The resulting selectingSpiritForm decides what
// herdSwipe's vertical steps change.
void Brain::becomeSpiritHerd(int status) {
    SkinnedMeshRenderer* r = herdPlayerModel ? herdPlayerModel->skinMesh.get() : nullptr;
    if (status == 0) {
        animalLook(*this, r, CurMaterialOrigHerd, CurMaterialHerd, herdField(R::AnimalColour));
        selectingSpiritForm = false;
    } else if (status == 1) {
        spiritLook(*this, r, CurMaterialOrigHerd, CurMaterialHerd, herdField(R::Sticker),
                   herdField(R::SpiritColour), herdField(R::StickerColour));
        selectingSpiritForm = true;
    } else {
        selectingSpiritForm = false;
    }
}
