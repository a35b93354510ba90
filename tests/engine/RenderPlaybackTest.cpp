#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace {

class RenderPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Engine::instance().tick(0.1);
    }
};

TEST_F(RenderPlaybackTest, AnimationPlaysStopsAndCrossFadesByLayer) {
    auto* anim = GameObject::Create("wolf")->AddComponent<Animation>();
    anim->AddClip(std::make_shared<AnimationClip>("Idle", 2.0f, WrapMode::Loop));
    anim->AddClip(std::make_shared<AnimationClip>("Run", 1.0f, WrapMode::Loop));
    anim->AddClip(std::make_shared<AnimationClip>("Attack", 0.55f));
    anim->GetState("Attack")->layer = 2;
    anim->clip = anim->GetState("Idle")->clip;
    frames(1);  // Start plays the default clip
    EXPECT_TRUE(anim->IsPlaying("Idle"));

    // Another layer plays alongside; a clip that plays once stops at its end.
    EXPECT_TRUE(anim->Play("Attack"));
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    frames(5);
    EXPECT_TRUE(anim->IsPlaying("Attack"));
    frames(1);
    EXPECT_FALSE(anim->IsPlaying("Attack"));

    // Cross-fade on the same layer: the new clip fades in over the fade time, the old one fades out
    // and then stops; the other layer is untouched.
    anim->Play("Attack");
    anim->GetState("Run")->speed = 1.5f;
    anim->CrossFade("Run", 0.3f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    frames(2);
    EXPECT_NEAR(anim->GetState("Run")->weight, 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(anim->GetState("Run")->time, 0.3f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    frames(2);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying("Run"));
    EXPECT_TRUE(anim->IsPlaying("Attack"));
    EXPECT_EQ(anim->GetState("Run")->weight, 1.0f);

    // Playing a clip that is already playing keeps its time; Stop rewinds.
    float t = anim->GetState("Run")->time;
    anim->Play("Run");
    EXPECT_EQ(anim->GetState("Run")->time, t);
    anim->Play("Run", PlayMode::StopAll);
    EXPECT_FALSE(anim->IsPlaying("Attack"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->GetState("Run")->time, 0.0f);

    // A missing clip is a warning, not a failure of the caller.
    EXPECT_FALSE(anim->Play("fly"));
    anim->CrossFade("Glide");
    EXPECT_TRUE(Debug::CapturedContains("fly"));
    EXPECT_TRUE(Debug::CapturedContains("Glide"));
    EXPECT_EQ((*anim)["Glide"], nullptr);
}

TEST_F(RenderPlaybackTest, AnimatorKeepsStatesAndParameters) {
    auto* a = GameObject::Create("bird")->AddComponent<Animator>();
    EXPECT_EQ(a->currentState(), "");
    a->Play("Glide");
    a->CrossFade("Land", 0.25f, 1);
    EXPECT_EQ(a->currentState(0), "Glide");
    EXPECT_EQ(a->currentState(1), "Land");
    EXPECT_EQ(a->transitionDuration(1), 0.25f);
    a->SetFloat("speed", 2.5f);
    a->SetInteger("mode", 3);
    a->SetBool("grounded", true);
    a->SetTrigger("jump");
    EXPECT_EQ(a->GetFloat("speed"), 2.5f);
    EXPECT_EQ(a->GetInteger("mode"), 3);
    EXPECT_TRUE(a->GetBool("grounded"));
    EXPECT_TRUE(a->GetBool("jump"));
    a->ResetTrigger("jump");
    EXPECT_FALSE(a->GetBool("jump"));
    EXPECT_EQ(a->GetFloat("missing"), 0.0f);
}

TEST_F(RenderPlaybackTest, ParticleSystemPlaybackFollowsTheClockAndTheObject) {
    // Plays on activation when asked to.
    GameObject* fx = GameObject::Create("effectTouch2");
    auto* ps = fx->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());

    // One that does not loop stops emitting after its duration and stops after its particles die.
    GameObject* burst = GameObject::Create("burst");
    auto* b = burst->AddComponent<ParticleSystem>();
    b->Stop();
    b->main.loop = false;
    b->main.duration = 0.45f;
    b->main.startLifetime = 0.3f;
    b->Play();
    frames(6);  // the first frame has no time
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FALSE(b->isEmitting());
    frames(3);
    EXPECT_TRUE(b->isStopped());

    // Play/Stop reach child systems; pausing holds the time.
    GameObject* child = GameObject::Create("spark", fx->transform());
    auto* c = child->AddComponent<ParticleSystem>();
    ps->Stop();
    EXPECT_TRUE(c->isStopped());
    ps->Play();
    EXPECT_TRUE(c->isPlaying());
    frames(2);
    ps->Pause();
    float t = c->time();
    frames(2);
    EXPECT_TRUE(c->isPaused());
    EXPECT_EQ(c->time(), t);
    ps->Play(false);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(c->isPaused());

    // Deactivating the object stops it; activating it again restarts it.
    fx->SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    fx->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    ps->main.playOnAwake = false;
    fx->SetActive(false);
    fx->SetActive(true);
    EXPECT_TRUE(ps->isStopped());
}

}  // namespace
