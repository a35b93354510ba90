/*
 * Lays out a landscape in code and wires the camera and display scripts into it. hills() fills a
 * height grid, the terrain is rebuilt from it, and standOn() then reads ground heights to place
 * the objects, so the terrain has to be finished before anything is put on it. After that the
 * walker recomputes its own place each frame, while a disabled Brain only holds the camera and the
 * walker as references for the heads. The HUD's buttons call the strategy camera and the web
 * button directly.
 */
#include "scenes/CameraStage.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controllers/Billboard.h"
#include "controllers/Brain.h"
#include "controllers/CameraAsBackground.h"
#include "controllers/FollowTargetKel.h"
#include "controllers/GyroControl.h"
#include "controllers/LookAtTarget.h"
#include "controllers/ParvelButtonScript.h"
#include "controllers/RotateTransform.h"
#include "controllers/Stratecam.h"
#include "controllers/SwipeDetector.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/AspectRatioFitter.h"
#include "engine/gui/GUI.h"
#include "engine/gui/RawImage.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Terrain.h"
#include "scenes/ScenePieces.h"

namespace {

constexpr float kSide = 1200;  // the terrain's width and length, centred on the origin
constexpr float kHills = 100;  // its highest point
constexpr int kSamples = 97;

std::shared_ptr<TerrainData> hills() {
    auto data = std::make_shared<TerrainData>();
    data->heightmapResolution = kSamples;
    data->size = Vector3(kSide, kHills, kSide);
    data->heights.resize(static_cast<size_t>(kSamples) * kSamples);
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x) {
            const float u = static_cast<float>(x) / (kSamples - 1),
                        v = static_cast<float>(z) / (kSamples - 1);
            // The waves add at most 0.25 + 0.2 to the middle value 0.5, so h stays between 0.05
            // and 0.95. After the factor 0.8 the stored height is 0.04 to 0.76, which over a full
            // height of 100 gives ground between 4 and 76. The clamp only matters if the waves are
            // made stronger.
            const float h =
                0.5f + 0.25f * std::sin(u * 18.0f) * std::cos(v * 14.0f) + 0.2f * std::sin(u * 6 + v * 10);
            data->heights[static_cast<size_t>(z) * kSamples + x] = std::fmax(0.0f, std::fmin(1.0f, h * 0.8f));
        }
    return data;
}

// Stands an object on the terrain at (x, z), `lift` above the ground.
void standOn(Terrain* ground, Transform* t, float x, float z, float lift) {
    // The sampled height is relative to the terrain object, so that object's y is added to get a
    // world height. The lift goes to the pivot: a cube 30 tall needs a lift of 15 to rest its base
    // on the ground.
    const float y = ground->SampleHeight(Vector3(x, 0, z)) + ground->transform()->position().y;
    t->setPosition(Vector3(x, y + lift, z));
}

// Walks its object round a circle over the terrain.
class StageWalker : public Behaviour {
  public:
    ObjectRef<Terrain> ground;
    Vector3 centre;
    float radius = 70;
    float secondsPerRound = 30;
    void Update() override {
        Terrain* t = ground.get();
        if (!t) return;
        // The angle comes from the absolute time and not from added steps, so uneven frames cannot
        // make the walker drift. At 7.5 s of a 30 s round it has made a quarter turn and stands at
        // (centre.x, centre.z + 70). secondsPerRound must not be 0.
        const float a = Time::time / secondsPerRound * 6.2831853f;
        standOn(t, transform(), centre.x + radius * std::cos(a), centre.z + radius * std::sin(a), 3);
    }
};

// The arrow keys tilt the simulated phone, as a person would turn a real one.
class StageGyroKeys : public Behaviour {
  public:
    Vector3 angles{90, 0, 0};  // held upright, so the view starts level
    static constexpr float kDegreesPerSecond = 45;
    void Start() override { InputInjector::setGyroAttitude(Quaternion::Euler(angles)); }
    void Update() override {
        Vector3 turn;
        if (Input::GetKey(KeyCode::UpArrow)) turn.x += 1;
        if (Input::GetKey(KeyCode::DownArrow)) turn.x -= 1;
        if (Input::GetKey(KeyCode::LeftArrow)) turn.y -= 1;
        if (Input::GetKey(KeyCode::RightArrow)) turn.y += 1;
        // With no key held, or with opposite keys cancelling out, nothing is written, so an
        // attitude injected from elsewhere is left alone. The next key press replaces it with
        // angles kept here, which never read the injected value back.
        if (turn == Vector3::zero()) return;
        angles += turn * kDegreesPerSecond * Time::deltaTime;
        InputInjector::setGyroAttitude(Quaternion::Euler(angles));
    }
};

// The help line, the web button, and the pointer rules of the stage.
class CameraStageHud : public Behaviour {
  public:
    ObjectRef<Stratecam> camera;
    ObjectRef<GameObject> walker;
    ObjectRef<ParvelButtonScript> webButton;
    bool mouseFromTouches = true;

    void OnEnable() override {
        // The setting belongs to Input as a whole and outlives this object, so the value found
        // here is kept for OnDisable to put back.
        mouseFromTouches = Input::simulateMouseWithTouches;
        Input::simulateMouseWithTouches = false;
    }
    void OnDisable() override { Input::simulateMouseWithTouches = mouseFromTouches; }
    void OnGUI() override {
        const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
        GUI::Box(Rect(8, H - 78, 628, 70), "");
        GUI::Label(Rect(16, H - 74, 612, 22), "W A S D or the screen edges: pan    Q E, middle button: turn");
        GUI::Label(Rect(16, H - 52, 612, 22),
                   "R F or the wheel: zoom    shift + middle button: drag    double click: glide");
        GUI::Label(Rect(16, H - 30, 612, 22), "arrow keys: tilt the phone of the small view");
        // The two buttons take 116 + 8 + 116 = 240 and leave 10 at the right edge, the same span
        // as the camera picture, which ends just above them at y = 190.
        if (GUI::Button(Rect(W - 250, 200, 116, 28), "Follow walker"))
            if (Stratecam* c = camera.get()) c->Follow(walker.get());
        if (GUI::Button(Rect(W - 126, 200, 116, 28), "Template site"))
            if (ParvelButtonScript* b = webButton.get()) b->OnParvelButtonClick();
    }
};

GameObject* block(const std::string& name, Color c, Vector3 size, Transform* parent = nullptr) {
    GameObject* o = ScenePieces::Shape(name, PrimitiveType::Cube, ScenePieces::Flat(name, c), parent);
    o->transform()->localScale = size;
    return o;
}

// A head on a post that faces what its status names.
void head(Terrain* ground, float x, float z, int status, Color colour) {
    GameObject* post = block("Post", Color::FromBytes(120, 90, 60), Vector3(1.2f, 12, 1.2f));
    standOn(ground, post->transform(), x, z, 6);
    GameObject* h = ScenePieces::Shape("Head", PrimitiveType::Sphere, ScenePieces::Flat("head", colour));
    h->transform()->localScale = Vector3::one() * 6;
    standOn(ground, h->transform(), x, z, 15);
    GameObject* nose =
        block("Nose", Color::FromBytes(250, 210, 60), Vector3(0.3f, 0.3f, 0.6f), h->transform());
    // Under the head's scale of 6 the nose is 3.6 long and centred 3.6 ahead of the middle, so it
    // reaches from 1.8 to 5.4 and sticks out of the sphere of radius 3. It sits on +z, the forward
    // axis.
    nose->transform()->localPosition = Vector3(0, 0, 0.6f);
    h->AddComponent<LookAtTarget>()->status = status;
}

}  // namespace

Stratecam* BuildCameraStage() {
    ScenePieces::Sun();

    GameObject* land = GameObject::Create("Terrain");
    // A terrain extends from its corner toward +x and +z, so moving it back by half its side puts
    // the origin in its middle.
    land->transform()->setPosition(Vector3(-kSide / 2, 0, -kSide / 2));
    land->AddComponent<TerrainCollider>();
    auto* ground = land->AddComponent<Terrain>();
    ground->terrainData = hills();
    ground->material = ScenePieces::Flat("hills", Color::FromBytes(110, 160, 85));
    ground->Rebuild();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->farClipPlane = 1500;
    cameraObject->AddComponent<AudioListener>();
    cameraObject->transform()->setRotation(Quaternion::Euler(35, 0, 0));
    auto* strategy = cameraObject->AddComponent<Stratecam>();
    strategy->terrain = ground;
    strategy->allowDoubleClickMovement = true;
    // The sampled height serves as a world height here only because the land lies at y = 0;
    // elsewhere its y would have to be added.
    strategy->cameraTarget = Vector3(0, ground->SampleHeight(Vector3(0, 0, 40)), 40);

    // A windmill: a tower with sails that spin about its facing axis.
    GameObject* tower = block("Windmill", Color::FromBytes(230, 225, 210), Vector3(8, 30, 8));
    standOn(ground, tower->transform(), -70, 70, 15);
    GameObject* hub = GameObject::Create("Sails");
    // The tower's front face is at z = 70 - 4 = 66 and the sails are 0.6 thick, so a hub at 65.5
    // leaves a gap of 0.2. The hub is not a child of the tower, whose scale of (8, 30, 8) would
    // distort the sails.
    standOn(ground, hub->transform(), -70, 65.5f, 27);
    hub->AddComponent<RotateTransform>()->YAmount = 0;
    hub->GetComponent<RotateTransform>()->ZAmount = 2;
    block("Sail", Color::FromBytes(200, 70, 60), Vector3(33, 3, 0.6f), hub->transform());
    block("Sail", Color::FromBytes(200, 70, 60), Vector3(3, 33, 0.6f), hub->transform());

    // A walker on its round and a follower behind it.
    GameObject* walker = ScenePieces::Shape("Walker", PrimitiveType::Sphere,
                                            ScenePieces::Flat("walker", Color::FromBytes(70, 120, 230)));
    walker->transform()->localScale = Vector3::one() * 6;
    auto* walk = walker->AddComponent<StageWalker>();
    walk->ground = ground;
    walk->centre = Vector3(20, 0, 40);
    GameObject* follower = block("Follower", Color::FromBytes(240, 200, 60), Vector3(3.5f, 3.5f, 3.5f));
    // At time 0 the walker's circle is at x = 20 + 70 = 90, z = 40, so the follower is placed at
    // that starting point.
    standOn(ground, follower->transform(), 90, 40, 3);
    auto* follow = follower->AddComponent<FollowTargetKel>();
    follow->target = walker->transform();
    follow->smoothTime = 0.8f;

    // A sign that always faces the camera.
    GameObject* sign = block("Sign", Color::FromBytes(250, 250, 245), Vector3(18, 9, 0.6f));
    standOn(ground, sign->transform(), 10, 120, 10);
    sign->AddComponent<Billboard>();

    // The heads find their targets through the map controller's fields.
    GameObject* brainObject = GameObject::Create("Brain");
    auto* brain = brainObject->AddComponent<Brain>();
    brain->enabled = false;
    brain->mainCamera = cameraObject;
    brain->playerObject = walker;
    head(ground, 50, 20, 0, Color::FromBytes(240, 150, 140));
    head(ground, -20, 5, 1, Color::FromBytes(150, 200, 240));

    // The device camera's picture in the top right corner.
    GameObject* picture = GameObject::Create("Camera Picture");
    auto* image = picture->AddComponent<RawImage>();
    auto* fitter = picture->AddComponent<AspectRatioFitter>();
    fitter->mode = FitMode::Inside;
    fitter->frame = Rect(Screen::width - 250.0f, 10, 240, 180);
    image->rect = fitter->frame;
    picture->AddComponent<CameraAsBackground>();

    // A small view in the lower right corner, turned by the gyroscope.
    GameObject* gyroView = GameObject::Create("Gyro Camera");
    auto* small = gyroView->AddComponent<Camera>();
    // A higher depth draws later, so this view lies over the main one. Its rect is in fractions of
    // the screen and ends at 0.98 across and 0.31 up.
    small->depth = 1;
    small->rect = Rect(0.72f, 0.05f, 0.26f, 0.26f);
    small->farClipPlane = 1500;
    // At y = 100 the camera is clear of the ground, which hills() keeps at 76 or lower.
    gyroView->transform()->setPosition(Vector3(260, kHills, 0));
    gyroView->AddComponent<GyroControl>();
    gyroView->AddComponent<StageGyroKeys>();

    GameObject* hud = GameObject::Create("Stage HUD");
    hud->AddComponent<SwipeDetector>();
    auto* panel = hud->AddComponent<CameraStageHud>();
    panel->camera = strategy;
    panel->walker = walker;
    panel->webButton = hud->AddComponent<ParvelButtonScript>();
    return strategy;
}

void BuildSceneCameraStage() {
    BuildCameraStage();
    // The pointer starts in the middle of the screen, not on an edge that would pan.
    InputInjector::mouseMove(Vector2(Screen::width * 0.5f, Screen::height * 0.5f));
}
