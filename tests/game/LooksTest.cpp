// Looks: the preset colours, the alpha model on the avatar, the animal and spirit looks with stickers,
// and the copies of materials that keep templates and shared materials untinted.
#include "engine/gui/Screen.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "tests/game/HerdRecordFixture.h"

namespace {

using namespace herdtest;

// Compares red, green and blue only. Alpha is left out, so a test that cares about it has to check
// it separately.
void expectColour(Color c, float r, float g, float b, const std::string& what) {
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
}

TEST_F(HerdFixture, PresetColoursByNumberAndBlackForAnyOtherNumber) {
    // Number 23 is a real preset that happens to be black, and 0, negative and too large numbers
    // give the same black. A black model therefore does not tell whether its number was valid.
    const struct {
        int no;
        float r, g, b;
    } cases[] = {
        {1, 1, 1, 1},         {2, 1, 0, 0},           {3, 1, 0.5f, 0},        {9, 1, 1, 0.5f},
        {10, 0, 1, 0},        {14, 0, 0, 1},          {18, 0.5f, 0.5f, 1},    {19, 0.69f, 0.58f, 0.2f},
        {20, 0.5f, 0.25f, 0}, {21, 0.25f, 0.125f, 0}, {22, 0.5f, 0.5f, 0.5f}, {23, 0, 0, 0},
        {0, 0, 0, 0},         {-4, 0, 0, 0},          {99, 0, 0, 0}};
    for (auto& c : cases) {
        const Color col = brain->presetColours(c.no, 1);
        expectColour(col, c.r, c.g, c.b, "colour " + std::to_string(c.no));
        EXPECT_FLOAT_EQ(col.a, 1);
    }
    // The alpha passed in is also remembered in selectingColourAlpha, so a call changes state
    // besides returning a colour. A value above 1, such as 3, comes back as 1.
    EXPECT_FLOAT_EQ(brain->presetColours(2, 0.4f).a, 0.4f);
    EXPECT_FLOAT_EQ(brain->selectingColourAlpha, 0.4f);
    EXPECT_FLOAT_EQ(brain->presetColours(2, 3).a, 1);
}

TEST_F(HerdFixture, TheAlphaModelStandsOnTheAvatarWithItsClipsOnTheirLayers) {
    setHerd("39|2|0|0||2|0|7|1|1|0|1|1");  // an eagle hovers by its height
    ASSERT_TRUE(brain->playerModel);
    EXPECT_EQ(brain->playerModel->transform()->parent(), player->transform());
    EXPECT_EQ(brain->playerModel->transform()->localPosition, Vector3(0, 1.5f, 0));
    EXPECT_EQ(species->animalNo, 39);
    EXPECT_EQ(species->pm.get(), brain->alphaPlayerModel.get());
    auto* anim = brain->playerModel->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    // The death clip is one layer above the attack clip. By Unity's layer rule the higher layer
    // takes precedence, so dying shows even in the middle of an attack.
    EXPECT_EQ(anim->GetState(species->attackAni)->layer, 2);
    EXPECT_FLOAT_EQ(anim->GetState(species->attackAni)->speed, species->attackSpeedAni);
    EXPECT_EQ(anim->GetState(species->deathAni)->layer, 3);
    EXPECT_FLOAT_EQ(anim->GetState(species->deathAni)->speed, species->deathSpeedAni);
    // The model and the controller must hold the same list of untouched materials, since the looks
    // are built from it.
    EXPECT_EQ(brain->alphaPlayerModel->CurMaterialOrigHerd, brain->CurMaterialOrig);

    // No animal has number 0, so this call removes the current model and puts nothing in its
    // place.
    brain->spawnAlpha(0);
    EXPECT_FALSE(brain->playerModel);
}

TEST_F(HerdFixture, TheAnimalLookTintsTheAlphasOwnCopiesOnly) {
    setHerd("9|1|0|0||3|0|5|2|7|0|3|1");  // a cow in colour 2, red
    SkinnedMeshRenderer* r = alphaRenderer();
    ASSERT_NE(r, nullptr);
    auto slots = r->sharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    expectColour(slots[0]->color, 1, 0, 0, "slot 0");
    expectColour(slots[1]->color, 1, 0, 0, "slot 1");
    EXPECT_TRUE(r->ownsMaterial(slots[0]));
    // The template's shared materials keep the species' colours.
    GameObject* fresh = Instantiate(species->animalAni[9]);
    const Color coat = AnimalModels::CoatColour(9);
    expectColour(fresh->GetComponent<PlayerModel>()->skinMesh->sharedMaterials()[0]->color, coat.r, coat.g,
                 coat.b, "template");
}

TEST_F(HerdFixture, TheSpiritLookWithoutAStickerKeepsTheModelsSlotCount) {
    setHerd("9|1|0|0||3|0|5|2|7|0|3|1");
    // Status 1 puts on the spirit look and 0 returns to the animal look. Both take their colours
    // from the alpha's values, here 7 for the spirit and 2 for the animal.
    brain->becomeSpirit(1);
    EXPECT_TRUE(brain->spiritWalking);
    auto slots = alphaRenderer()->sharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    expectColour(slots[0]->color, 1, 0.5f, 0.5f, "spirit colour 7");
    EXPECT_NE(slots[0], spirit);  // a copy: the shared spirit material stays as it is
    expectColour(spirit->color, 0.6f, 0.85f, 1, "shared spirit material");
    // The controller's current list has to follow the renderer's slots, or later changes would be
    // made to materials that are no longer shown.
    EXPECT_EQ(brain->CurMaterial, slots);

    brain->becomeSpirit(0);
    EXPECT_FALSE(brain->spiritWalking);
    slots = alphaRenderer()->sharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    expectColour(slots[0]->color, 1, 0, 0, "back to colour 2");
}

TEST_F(HerdFixture, AStickerAddsASlotTintedWithTheStickerColour) {
    setHerd("9|1|0|0||3|0|5|2|7|2|3|1");  // sticker 2 in colour 3
    brain->becomeSpirit(1);
    auto slots = alphaRenderer()->sharedMaterials();
    // The cow's two slots both become spirit copies and the sticker is added after them, so its
    // index equals the model's own slot count. The "(Instance)" in the names marks a copy of the
    // shared material.
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[2]->name, "sticker two (Instance)");
    EXPECT_NE(slots[2], brain->stickers[2]);
    expectColour(slots[2]->color, 1, 0.5f, 0, "sticker colour 3");
    expectColour(slots[0]->color, 1, 0.5f, 0.5f, "slot 0 spirit");
    expectColour(slots[1]->color, 1, 0.5f, 0.5f, "slot 1 spirit");
    EXPECT_EQ(slots[1]->name, "spirit (Instance)");
    expectColour(brain->stickers[2]->color, 1, 1, 1, "shared sticker");

    // A sticker index with no material behind it shows no sticker.
    staticV::alphaSpiritSticker = 9;
    // A second call while already a spirit builds the slots afresh, so the third slot left by
    // sticker 2 goes away.
    brain->becomeSpirit(1);
    EXPECT_EQ(alphaRenderer()->sharedMaterials().size(), 2u);

    // Any other status only ends the spirit walk.
    brain->becomeSpirit(5);
    EXPECT_FALSE(brain->spiritWalking);
    EXPECT_EQ(alphaRenderer()->sharedMaterials().size(), 2u);
}

// What the player sees of the alpha in each look: its body drawn flat (no light) from above and
// behind, pixels counted by colour.
TEST_F(HerdFixture, EachLookShowsOnTheAlphasBody) {
    player->transform()->localPosition = Vector3(100, 0, 0);  // clear of the herd stage's models
    setHerd("9|1|0|0||3|0|5|14|2|2|10|1");  // a cow: blue animal look, red spirit, green sticker 2
    GameObject* eye = GameObject::Create("eye");
    eye->transform()->localPosition = Vector3(100, 3, -3);
    eye->transform()->LookAt(Vector3(100, 0.5f, 0));
    eye->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    // The screen is given the target's size so that the camera's picture has matching proportions.
    Screen::SetResolution(160, 120);
    RenderTarget target;
    target.resize(160, 120);
    // Each call draws the scene again, so it counts whatever look is on the alpha at that moment.
    auto pixels = [&](Color c) {
        SceneRenderer().render(target);
        // The wanted colour goes through the same packing as the drawn pixels, so both are rounded
        // alike and can be compared exactly.
        const Color32 want = RenderTarget::Unpack(RenderTarget::Pack(c));
        int n = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                const Color32 p = target.pixel(x, y);
                n += p.r == want.r && p.g == want.g && p.b == want.b;
            }
        return n;
    };
    const Color blue(0, 0, 1), red(1, 0, 0), green(0, 1, 0);

    brain->becomeSpirit(0);
    // This count measures how much of the body the camera sees. The limits below are fractions of
    // it, so they do not depend on the model's exact size.
    const int animal = pixels(blue);
    EXPECT_GT(animal, 200);
    EXPECT_EQ(pixels(red), 0);

    // Sticker 0 means none and overrides the 2 from the record, which lets the spirit colour be
    // counted without a patch on top.
    staticV::alphaSpiritSticker = 0;
    brain->becomeSpirit(1);
    // The spirit colour covers the coat; the markings on the belly keep the animal look's tint.
    EXPECT_GT(pixels(red), animal / 2);
    EXPECT_LT(pixels(blue), animal / 4);
    EXPECT_EQ(pixels(green), 0);

    staticV::alphaSpiritSticker = 2;
    brain->becomeSpirit(1);
    const int sticker = pixels(green);
    EXPECT_GT(sticker, 10);
    EXPECT_GT(pixels(red), 2 * sticker);  // a patch on the back, not the whole body
    // The resolution is set through a static call and would outlast this test, so the usual size
    // is put back.
    Screen::SetResolution(960, 640);
}

TEST_F(HerdFixture, AOneMaterialModelGetsSpiritAndStickerSlotsBothTinted) {
    auto coat = std::make_shared<Material>("Standard", "plain");
    // Replaces species 8 with a model that has a single material slot, unlike the cow's two. The
    // lambda holds its own reference to the coat, so all copies of the model share that one
    // material.
    species->animalAni[8] = Prefab{"Plain", [coat] {
                                       GameObject* root = GameObject::Create("Plain");
                                       auto* pm = root->AddComponent<PlayerModel>();
                                       GameObject* body = GameObject::Create("Body", root->transform());
                                       auto* skin = body->AddComponent<SkinnedMeshRenderer>();
                                       skin->setSharedMaterials({coat});
                                       // The looks are applied through skinMesh, so a hand-made
                                       // model has to set it.
                                       pm->skinMesh = skin;
                                       return root;
                                   }};
    setHerd("8|1|0|0||3|0|5|23|2|1|14|1");
    auto slots = alphaRenderer()->sharedMaterials();
    ASSERT_EQ(slots.size(), 1u);
    expectColour(slots[0]->color, 0, 0, 0, "colour 23 is black");

    brain->becomeSpirit(1);
    slots = alphaRenderer()->sharedMaterials();
    // One spirit slot plus the sticker makes two. The sticker lands at index 1 here and not at 2
    // as on the cow, so its place must come from the model's slot count.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->name, "spirit (Instance)");
    expectColour(slots[0]->color, 1, 0, 0, "spirit colour 2");
    EXPECT_EQ(slots[1]->name, "sticker one (Instance)");
    expectColour(slots[1]->color, 0, 0, 1, "sticker colour 14");
}

TEST_F(HerdFixture, EachHerdMemberShowsTheEditedLookWithItsOwnRecord) {
    // The second record is a sheep with animal colour 10, spirit colour 14 and sticker 3 in colour
    // 2, all different from the alpha's, so a mix-up between members would show.
    setHerd("9|1|0|0||3|0|5|2|7|0|3|1/12|3|1|2|Woolly|4|0|20|10|14|3|2|1");
    auto memberSlots = [&](int i) {
        return brain->herdPlayerModels[i]->GetComponent<PlayerModel>()->skinMesh->sharedMaterials();
    };
    expectColour(memberSlots(1)[0]->color, 0, 1, 0, "animal colour 10");
    EXPECT_FALSE(brain->selectingSpiritForm);

    // The flag is set before the herd is built, because setup reads it to choose the look for
    // every member and must leave it as it was.
    brain->selectingSpiritForm = true;
    brain->setupHerdCharacters();
    EXPECT_TRUE(brain->selectingSpiritForm);
    auto slots = memberSlots(1);
    ASSERT_EQ(slots.size(), 3u);  // sticker 3
    expectColour(slots[0]->color, 0, 0, 1, "spirit colour 14");
    EXPECT_EQ(slots[2]->name, "sticker three (Instance)");
    expectColour(slots[2]->color, 1, 0, 0, "sticker colour 2");
    EXPECT_EQ(memberSlots(0).size(), 2u);  // the alpha has no sticker
    expectColour(memberSlots(0)[0]->color, 1, 0.5f, 0.5f, "alpha spirit colour 7");
    // The selected member's current list is the alpha's (member 1 selected).
    EXPECT_EQ(brain->selectedSpiritColour, 7);

    // Status 2 leaves the spirit form, so the next edit would again concern the animal look.
    brain->becomeSpiritHerd(2);
    EXPECT_FALSE(brain->selectingSpiritForm);
}

}  // namespace
