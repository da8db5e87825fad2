/*
 * Runs the sound manager on a real engine with audio and tweens and checks mute flags, track
 * changes and effects through what they leave behind: mixer levels, source states, active voices
 * and stored preferences. Each test starts an application, builds the manager object as a scene
 * load would, and then steps frames by hand. The memory store outlives a restart of the engine,
 * which is how saved settings are tested. Singleton, mixer and voices all belong to the running
 * engine, so the rig of an earlier application must not be used after a restart.
 */
#include <gtest/gtest.h>

#include "framework/Framework.h"
#include "framework/Sound.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/Engine.h"
#include "platform/object/FieldContext.h"
#include "platform/object/Scene.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Vellicor::SoundManager;

// With this step a fade of 2 seconds takes 120 frames, the number on which the frame counts in the
// fade tests rest.
constexpr float kDt = 1.0f / 60.0f;

std::shared_ptr<engine::AudioClip> Clip(std::string_view name) {
    auto clip = engine::Resources::Load<engine::AudioClip>(name);
    // This check does not stop the test, so a missing asset is reported by name and the null
    // pointer is still returned.
    EXPECT_TRUE(clip) << "assets/audio/" << name << ".wav";
    return clip;
}

// The game scene's sound manager object: the manager with its two sources as children, configured
// by path while inactive, then activated as a scene load does.
struct SoundRig {
    engine::GameObject* root = nullptr;
    SoundManager* sound = nullptr;
    engine::AudioSource* efx = nullptr;
    engine::AudioSource* music = nullptr;
};

SoundRig LoadSoundManager(std::string_view name = "SoundManager") {
    SoundRig rig;
    rig.root = engine::GameObject::Create(name);
    // Kept inactive until the end, so that the manager does not start up before its two sources
    // have been assigned.
    rig.root->SetActive(false);
    rig.sound = rig.root->AddComponent<SoundManager>();
    rig.efx = engine::GameObject::Create("Efx", &rig.root->transform())->AddComponent<engine::AudioSource>();
    rig.efx->outputGroup = "SFX";
    rig.efx->playOnAwake = false;
    rig.music = engine::GameObject::Create("Music", &rig.root->transform())->AddComponent<engine::AudioSource>();
    rig.music->outputGroup = "Music";
    rig.music->loop = true;

    engine::FieldContext ctx("scenes/CycleTest.json");
    ctx.SetRoot(rig.root);
    // The sources are given as paths relative to the root, as in a scene file.
    const auto json = engine::Json::parse(R"({"efxSource": "Efx", "musicSource": "Music", "lowPitchRange": 0.9})");
    const int errors = engine::TypeRegistry::ReadFields(*rig.sound, json, ctx, "SoundManager.SoundManager");
    // Paths are resolved in a second pass, after the children exist. Errors of both passes are
    // added up, so one check covers field reading and references.
    EXPECT_EQ(errors + ctx.ResolveDeferred(), 0);
    rig.root->SetActive(true);
    return rig;
}

float MixerValue(std::string_view parameter) {
    // An unlikely start value, so that a parameter the mixer does not know cannot pass for a level
    // of 0 or -80.
    float value = 12345.0f;
    EXPECT_TRUE(engine::AudioSystem::Instance()->mixer().GetFloat(parameter, value)) << parameter;
    return value;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<engine::MemoryStore>();
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
        StartApplication();
    }
    // The engine goes first, while the store that its objects may use is still installed.
    void TearDown() override {
        app.reset();
        engine::Prefs::Reset();
        engine::Time::Reset();
    }

    // A fresh engine with the services the sound manager uses; the preferences store stays.
    void StartApplication() {
        // The old engine is destroyed before the next one is built, so two engines do not exist at
        // the same time.
        app.reset();
        app.emplace();
        app->AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        app->AddSystem<engine::AudioSystem>(engine::SystemOrder::Audio);
        engine::RegisterAudioTypes();
        Vellicor::RegisterFrameworkTypes();
    }

    void Frames(int n) { app->StepFrames(n, kDt); }

    // Owned by Prefs, not by the fixture; the pointer stays valid across StartApplication and ends
    // with the reset in TearDown.
    engine::MemoryStore* store = nullptr;
    std::optional<engine::Engine> app;
};

TEST_F(SoundManagerTest, FreshInstallPlaysEverythingAndWritesNothing) {
    const SoundRig rig = LoadSoundManager();
    EXPECT_EQ(SoundManager::Instance(), rig.sound);
    EXPECT_EQ(rig.sound->mixer, &engine::AudioSystem::Instance()->mixer());
    EXPECT_FLOAT_EQ(rig.sound->lowPitchRange, 0.9f);
    // The manager moves its object to the persistent scene, so it is not tied to the scene that
    // loaded it.
    EXPECT_EQ(rig.root->scene(), engine::Engine::Current().world().persistentScene());

    EXPECT_FALSE(rig.sound->soundMuted());
    EXPECT_FALSE(rig.sound->musicMuted());
    EXPECT_TRUE(rig.efx->enabled());
    EXPECT_TRUE(rig.music->enabled());
    EXPECT_FLOAT_EQ(MixerValue("SoundVolume"), 0.0f);
    EXPECT_FLOAT_EQ(MixerValue("MusicVolume"), 0.0f);
    // Applying the stored (absent) settings writes nothing back.
    EXPECT_FALSE(store->HasKey(SoundManager::PREFS_SOUND_MUTED));
    EXPECT_FALSE(store->HasKey(SoundManager::PREFS_MUSIC_MUTED));
}

TEST_F(SoundManagerTest, EachMuteFlagSilencesItsGroupDisablesItsSourceAndIsWrittenUnflushed) {
    // Member pointers let one body test both flags. Each row names the flag's own source, mixer
    // parameter and key, and the other flag's, which must not change.
    struct Case {
        const char* name;
        void (SoundManager::*set)(bool);
        bool (SoundManager::*get)() const;
        engine::AudioSource* SoundRig::*source;
        engine::AudioSource* SoundRig::*other;
        std::string_view parameter;
        std::string_view otherParameter;
        std::string_view key;
        std::string_view otherKey;
    };
    const Case cases[] = {
        {"sound", &SoundManager::SetSoundMuted, &SoundManager::soundMuted, &SoundRig::efx, &SoundRig::music,
         "SoundVolume", "MusicVolume", SoundManager::PREFS_SOUND_MUTED, SoundManager::PREFS_MUSIC_MUTED},
        {"music", &SoundManager::SetMusicMuted, &SoundManager::musicMuted, &SoundRig::music, &SoundRig::efx,
         "MusicVolume", "SoundVolume", SoundManager::PREFS_MUSIC_MUTED, SoundManager::PREFS_SOUND_MUTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartApplication();
        // The store survives the restart above. The first pass leaves both keys at 0, and such an
        // old 0 would satisfy the check of the other key even if nothing had been written.
        engine::Prefs::Store().DeleteAll();
        SoundRig rig = LoadSoundManager();
        SoundManager& sound = *rig.sound;

        (sound.*c.set)(true);
        EXPECT_TRUE((sound.*c.get)());
        EXPECT_FALSE((rig.*c.source)->enabled());
        EXPECT_TRUE((rig.*c.other)->enabled()) << "the flags are independent";
        // A muted group is held at -80 on the mixer, and an audible one at 0. Muting acts twice,
        // on the group and on the source itself.
        EXPECT_FLOAT_EQ(MixerValue(c.parameter), -80.0f);
        EXPECT_FLOAT_EQ(MixerValue(c.otherParameter), 0.0f);
        EXPECT_EQ(store->GetInt(c.key, -1), 1);
        EXPECT_EQ(store->GetInt(c.otherKey, -1), 0) << "both keys are written on every change";

        (sound.*c.set)(false);
        EXPECT_FALSE((sound.*c.get)());
        EXPECT_TRUE((rig.*c.source)->enabled());
        EXPECT_FLOAT_EQ(MixerValue(c.parameter), 0.0f);
        EXPECT_EQ(store->GetInt(c.key, -1), 0);
    }
    EXPECT_EQ(store->FlushCount(), 0) << "a mute change becomes durable with the next save, not by itself";
}

TEST_F(SoundManagerTest, MusicMutedSurvivesARestartAndApplyingItWritesNothingBack) {
    // The first application saves a muted flag and is then torn down. The second gets altered
    // stored values, which show whether loading reads the settings without writing them.
    SoundRig first = LoadSoundManager();
    first.music->clip = Clip("menu_theme");
    first.sound->SetMusicMuted(true);
    store->Flush();  // the next save of the game

    StartApplication();
    EXPECT_EQ(SoundManager::Instance(), nullptr) << "the old manager went with its engine";
    // Any non-zero value reads as muted; a write-back would turn it into 1.
    store->SetInt(SoundManager::PREFS_MUSIC_MUTED, 7);
    // With this key removed, a write during the load would show up as a key that exists again.
    store->DeleteKey(SoundManager::PREFS_SOUND_MUTED);

    SoundRig second = LoadSoundManager();
    second.music->clip = Clip("menu_theme");
    EXPECT_TRUE(second.sound->musicMuted());
    EXPECT_FALSE(second.music->enabled());
    EXPECT_FLOAT_EQ(MixerValue("MusicVolume"), -80.0f);
    EXPECT_FALSE(second.sound->soundMuted());
    // Still 7, so the flag was read as muted and left as stored.
    EXPECT_EQ(store->GetInt(SoundManager::PREFS_MUSIC_MUTED, -1), 7);
    EXPECT_FALSE(store->HasKey(SoundManager::PREFS_SOUND_MUTED));

    // A muted source stays silent when asked to play, and unmuting starts it.
    second.sound->PlayTrack(Clip("menu_theme"), 0.0f);
    Frames(2);
    EXPECT_FALSE(second.music->isPlaying());
    // The clip was assigned while the source was disabled, so enabling the source is enough to
    // start it and no second PlayTrack is needed.
    second.sound->SetMusicMuted(false);
    EXPECT_TRUE(second.music->isPlaying());
}

TEST_F(SoundManagerTest, ADuplicateLogsAndRemovesItselfKeepingTheFirst) {
    const SoundRig first = LoadSoundManager();
    // Gives the first manager a state that differs from the defaults, so that a copy that applied
    // or stored its own settings would be noticed.
    first.sound->SetSoundMuted(true);

    engine::LogCapture log;
    const SoundRig copy = LoadSoundManager("SoundManager (copy)");
    EXPECT_TRUE(log.Contains("A SoundManager instance already exists in the scene"));
    // The copy has already been activated here. Its object still exists until the end of the
    // frame, but the singleton has not moved to it.
    EXPECT_EQ(SoundManager::Instance(), first.sound);
    EXPECT_EQ(copy.sound->mixer, nullptr) << "the copy stops before it takes the mixer";
    EXPECT_EQ(store->GetInt(SoundManager::PREFS_SOUND_MUTED, -1), 1);

    // Held through a Ref because the object is destroyed during the next frame: the Ref then tests
    // as false, where the raw pointer in the rig would dangle.
    const engine::Ref<engine::GameObject> copyRoot = copy.root;
    Frames(1);
    EXPECT_FALSE(copyRoot) << "the copy's whole object is removed";
    EXPECT_EQ(SoundManager::Instance(), first.sound);
    EXPECT_TRUE(first.sound->soundMuted());
}

TEST_F(SoundManagerTest, TheFirstTrackStartsAtOnceAndAskingForItAgainChangesNothing) {
    const SoundRig rig = LoadSoundManager();
    const auto menu = Clip("menu_theme");
    rig.sound->PlayTrack(menu, 2.0f);  // no track before: no fade
    Frames(1);
    EXPECT_EQ(rig.music->clip, menu);
    EXPECT_TRUE(rig.music->isPlaying());
    EXPECT_FLOAT_EQ(rig.music->volume, 1.0f);

    // Brings the track to about one second, so that a restart can be recognised from its position.
    Frames(60);
    const float before = rig.music->time();
    EXPECT_GT(before, 0.9f);
    rig.sound->PlayTrack(menu, 2.0f);
    EXPECT_FALSE(rig.sound->isSwitchingTrack());
    Frames(30);
    // A restart would leave the position near 0.5 seconds after these 30 frames, below the 0.9 or
    // more measured before.
    EXPECT_GT(rig.music->time(), before) << "not restarted";
    EXPECT_FLOAT_EQ(rig.music->volume, 1.0f) << "not faded";
}

TEST_F(SoundManagerTest, ANewTrackFadesTheOldOneOutOnRealTimeThenStartsAtFullVolume) {
    // The second pass stops game time after the old track has started. The fade must take the same
    // number of frames in both, which shows that it runs on unscaled time.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
        StartApplication();
        const SoundRig rig = LoadSoundManager();
        const auto menu = Clip("menu_theme");
        const auto run = Clip("run_theme");
        rig.sound->PlayTrack(menu, 0.0f);
        Frames(1);
        engine::Time::SetTimeScale(timeScale);

        rig.sound->PlayTrack(run, 2.0f);
        EXPECT_EQ(rig.sound->nextTrack(), run);
        float last = rig.music->volume;
        // Stops one frame short of the 120 that the fade takes, so the old clip must still be in
        // place on each of these frames, with a volume that does not rise.
        for (int frame = 1; frame <= 119; ++frame) {
            Frames(1);
            ASSERT_EQ(rig.music->clip, menu) << "frame " << frame;
            ASSERT_LE(rig.music->volume, last) << "frame " << frame;
            last = rig.music->volume;
            // Halfway through, the volume must lie clearly between full and silent. The wide
            // limits leave the exact shape of the fade open.
            if (frame == 60) {
                EXPECT_GT(rig.music->volume, 0.05f);
                EXPECT_LT(rig.music->volume, 0.95f);
            }
        }
        EXPECT_LT(last, 0.01f) << "all but silent at the end of the fade";
        EXPECT_TRUE(rig.music->isPlaying()) << "the old track plays on while it fades";

        // Passes frame 120, where the switch happens, with one frame to spare; the new track has
        // therefore played for well under 0.1 seconds.
        Frames(2);
        EXPECT_EQ(rig.music->clip, run);
        EXPECT_TRUE(rig.music->isPlaying());
        EXPECT_LT(rig.music->time(), 0.1f) << "from its start";
        EXPECT_FLOAT_EQ(rig.music->volume, 1.0f) << "no fade-in";
        EXPECT_FALSE(rig.sound->isSwitchingTrack());
        // Puts game time back to normal speed before the next pass or the end of the test.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(SoundManagerTest, AFadeOfZeroSwitchesAtOnce) {
    const SoundRig rig = LoadSoundManager();
    const auto run = Clip("run_theme");
    rig.sound->PlayTrack(Clip("menu_theme"), 0.0f);
    Frames(10);
    // Even with no fade the switch is checked after one frame, not straight after the call.
    rig.sound->PlayTrack(run, 0.0f);
    Frames(1);
    EXPECT_EQ(rig.music->clip, run);
    EXPECT_TRUE(rig.music->isPlaying());
    EXPECT_FLOAT_EQ(rig.music->volume, 1.0f);
}

TEST_F(SoundManagerTest, ANewerRequestStopsARunningFadeWithoutCompletingIt) {
    const SoundRig rig = LoadSoundManager();
    const auto menu = Clip("menu_theme");
    const auto run = Clip("run_theme");
    const auto start = Clip("start_run");
    rig.sound->PlayTrack(menu, 0.0f);
    Frames(1);
    rig.sound->PlayTrack(run, 2.0f);
    // Half of the 2 second fade, which leaves about one more second in which the old switch could
    // still fire.
    Frames(60);
    const float halfway = rig.music->volume;
    ASSERT_LT(halfway, 0.95f);

    // The running fade is dropped where it stands: the volume does not jump to its end value and
    // the run theme is not started. The new switch takes effect in the following frame and brings
    // the volume back to 1.
    rig.sound->PlayTrack(start, 0.0f);
    EXPECT_FLOAT_EQ(rig.music->volume, halfway) << "left where it was";
    EXPECT_EQ(rig.music->clip, menu) << "the killed switch did not complete";
    Frames(1);
    EXPECT_EQ(rig.music->clip, start);
    EXPECT_FLOAT_EQ(rig.music->volume, 1.0f);
    // Waits 2.5 seconds, well past the moment at which the dropped fade would have ended.
    Frames(150);
    EXPECT_EQ(rig.music->clip, start) << "the killed switch never comes back";
}

// Counts the voices that belong to one source. Clip names are added to the given set without
// clearing it, so a caller can collect them over several calls.
int VoicesOf(const engine::AudioSource& source, std::set<std::string>* clips = nullptr) {
    std::vector<engine::AudioSystem::VoiceInfo> voices;
    engine::AudioSystem::Instance()->CollectVoices(voices);
    int count = 0;
    for (const auto& v : voices) {
        if (v.source != &source) continue;
        ++count;
        if (clips) clips->insert(v.clip->name());
    }
    return count;
}

TEST_F(SoundManagerTest, EffectsPlayAsOverlappingOneShots) {
    const SoundRig rig = LoadSoundManager();
    const auto coin = Clip("coin");
    rig.efx->pitch = 1.4f;
    // PlaySingle sets the pitch back to 1, whatever was there before, and the second call adds a
    // voice instead of cutting off the first.
    rig.sound->PlaySingle(coin);
    rig.sound->PlaySingle(coin);
    EXPECT_FLOAT_EQ(rig.efx->pitch, 1.0f);
    EXPECT_EQ(VoicesOf(*rig.efx), 2);
    rig.sound->Stop();
    EXPECT_EQ(VoicesOf(*rig.efx), 0);

    // A random pick keeps the pitch it finds, and over many draws reaches every clip.
    engine::Random::InitState(99);
    const std::vector<std::shared_ptr<engine::AudioClip>> jumps = {Clip("jump"), Clip("jump_2")};
    // A value other than 1 shows that PlayRandom, unlike PlaySingle, leaves the pitch alone.
    rig.efx->pitch = 0.8f;
    std::set<std::string> played;
    // Stopping after each draw keeps the count at one voice per pick, while the set gathers the
    // names of all twenty. The fixed seed makes the picks repeatable.
    for (int i = 0; i < 20; ++i) {
        rig.sound->PlayRandom(jumps);
        EXPECT_EQ(VoicesOf(*rig.efx, &played), 1);
        rig.sound->Stop();
    }
    EXPECT_EQ(played, (std::set<std::string>{"jump", "jump_2"}));
    EXPECT_FLOAT_EQ(rig.efx->pitch, 0.8f);

    engine::LogCapture log;
    rig.sound->PlayRandom({});
    EXPECT_EQ(VoicesOf(*rig.efx), 0);
    EXPECT_TRUE(log.Entries().empty()) << "an empty list plays nothing, quietly";

    // Muting disables the effects source, so the request adds no voice.
    rig.sound->SetSoundMuted(true);
    rig.sound->PlaySingle(coin);
    EXPECT_EQ(VoicesOf(*rig.efx), 0) << "muted effects stay silent";
}

TEST_F(SoundManagerTest, AnAnimationEventPlaysAClipByItsAssetName) {
    const SoundRig rig = LoadSoundManager();
    auto* player = engine::GameObject::Create("Curtain")->AddComponent<Vellicor::AnimationAudioPlayer>();
    // The method is looked up by name in the type registry and called with a string argument, the
    // way an animation event reaches it, so the test also covers its registration.
    const auto* type = engine::TypeRegistry::Instance().Find("AnimationAudioPlayer");
    ASSERT_NE(type, nullptr);
    const auto* method = type->FindMethod("PlaySound");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->arg, engine::MethodInfo::Arg::String);

    // The player holds no reference to the rig; the sound comes out of the manager's effects
    // source.
    method->call(static_cast<engine::Component*>(player), engine::EventArg(std::string("whoosh")));
    std::set<std::string> played;
    EXPECT_EQ(VoicesOf(*rig.efx, &played), 1);
    EXPECT_EQ(played, (std::set<std::string>{"whoosh"}));

    engine::LogCapture log;
    method->call(static_cast<engine::Component*>(player), engine::EventArg(std::string("no_such_clip")));
    EXPECT_TRUE(log.Contains("no_such_clip"));
    // Still the one voice of the first call: an unknown name is logged and plays nothing. No frame
    // has been stepped, so that voice has not run out.
    EXPECT_EQ(VoicesOf(*rig.efx), 1);

    // The overload that takes a clip directly skips the lookup by name and adds a second voice on
    // the same source.
    player->PlaySound(Clip("pop"));
    EXPECT_EQ(VoicesOf(*rig.efx), 2);
}

}  // namespace
