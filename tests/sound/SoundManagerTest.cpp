/*
 * Exercises the sound manager through whole plays: registering clips by name, sharing a few
 * sources per channel, fading music, changing pitch, and loading and freeing clips. Most tests
 * register short made-up clips, then step frames and read volumes and positions from the channel's
 * sources. The loading tests write files into a folder of their own and need real time between
 * frames, since a worker thread reads them. A sound has to be registered, or for music have a file
 * to load, before it can play. The last tests load the game's shipped sounds from both kinds of
 * store.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "../assets/AssetFixture.h"
#include "SoundFixture.h"
#include "framework/AssetBundlePath.h"
#include "framework/Co.h"
#include "framework/PartManager.h"

using Kelvo::eAudioClipType;
using Kelvo::SoundDataPtr;

namespace {

constexpr eAudioClipType BGM = eAudioClipType::BGM;
constexpr eAudioClipType SE = eAudioClipType::SE;

// Volume of the music source that holds `sound`, or −1.
float VolumeOf(Kelvo::SoundPlayer& player, const SoundDataPtr& sound) {
    // A source remembers its last sound after it stops, so a track that has faded out still
    // reports 0 here. The result is −1 only when no source holds the sound.
    for (int i = 0; i < player.sourceCount(); ++i)
        if (player.playingSound(i) == sound) return player.audioSource(i)->volume();
    return -1.0f;
}

// Asks the source itself, so a track that is fading out counts as playing here, while IsPlayingBGM
// already says no.
bool SourcePlaying(Kelvo::SoundPlayer& player, const SoundDataPtr& sound) {
    for (int i = 0; i < player.sourceCount(); ++i)
        if (player.playingSound(i) == sound) return player.audioSource(i)->isPlaying();
    return false;
}

TEST_F(SoundTest, StartsWithThreeChannelsAndIsInitialized) {
    EXPECT_TRUE(sound().isInitialized());
    EXPECT_EQ(channel(BGM).sourceCount(), 2);
    EXPECT_EQ(channel(SE).sourceCount(), 5);
    EXPECT_EQ(channel(eAudioClipType::Voice).sourceCount(), 3);
    // The Invalid type has no player, so code that looks a channel up by type can get null.
    EXPECT_EQ(sound().GetPlayer(eAudioClipType::Invalid), nullptr);
    EXPECT_EQ(sound().GetLastPlayBGMId(), -1);
    EXPECT_FALSE(sound().isLoading());
}

TEST_F(SoundTest, RegistryKeepsFirstOfAnIdAndSkipsBadNames) {
    const SoundDataPtr first = Register("SE_5");
    // The bracketed part of a name is left out when the id is read, so this is id 5 again.
    // Registering it returns the sound already there and keeps the first clip.
    const SoundDataPtr second = Register("SE_[A]5");
    EXPECT_EQ(second, first);
    EXPECT_EQ(sound().GetSoundList(SE)->at(5)->clip->name, "SE_5");
    // "Pop" names no channel, so nothing is registered and null comes back.
    EXPECT_EQ(Register("Pop_5"), nullptr);
    // The same id on another channel is another sound.
    EXPECT_NE(Register("BGM_5"), nullptr);
    EXPECT_TRUE(sound().IsExist(BGM, 5));
    EXPECT_EQ(sound().GetSoundList(SE)->size(), 1u);
}

TEST_F(SoundTest, UnknownIdsDoNothing) {
    sound().PlaySE(42);
    sound().PlayVoice(42);
    sound().Stop(SE, 42, true);
    for (int i = 0; i < channel(SE).sourceCount(); ++i) EXPECT_FALSE(channel(SE).audioSource(i)->isPlaying());
    // −1 marks a sound that no source knows, as distinct from 0, which is a real position.
    EXPECT_FLOAT_EQ(sound().GetProgress(SE, 42), -1.0f);
    EXPECT_FLOAT_EQ(sound().GetLength(SE, 42), -1.0f);
}

TEST_F(SoundTest, SixthEffectReplacesTheEarliestStarted) {
    for (int id = 0; id < 6; ++id) Register("SE_" + std::to_string(id));
    for (int id = 0; id < 5; ++id) {
        // A frame between starts gives each effect a different start frame; without it there would
        // be no single earliest one to replace.
        Frame(0.05f);
        sound().PlaySE(id);
    }
    Frame(0.05f);
    sound().PlaySE(5);
    // Effects 0 to 4 fill the five sources in order, so the sixth takes source 0, where the oldest
    // one is playing.
    EXPECT_EQ(channel(SE).playingSound(0)->id, 5);
    EXPECT_FALSE(sound().IsPlayingSE(0));
    for (int id = 1; id < 6; ++id) EXPECT_TRUE(sound().IsPlayingSE(id)) << id;
}

TEST_F(SoundTest, FinishedEffectFreesItsSource) {
    Register("SE_0", 0.1f);
    Register("SE_1");
    sound().PlaySE(0);
    Seconds(0.2f);
    EXPECT_FALSE(sound().IsPlayingSE(0));
    sound().PlaySE(1);
    // Source 0 is reused once its 0.1 s effect has ended, before any source further on is taken.
    EXPECT_EQ(channel(SE).playingSound(0)->id, 1);
    // A stopped source still remembers its last sound, for progress and length.
    Register("SE_2", 0.1f);
    sound().PlaySE(2);
    sound().Stop(SE, 2, false);
    EXPECT_FLOAT_EQ(sound().GetLength(SE, 2), 0.1f);
}

TEST_F(SoundTest, SingleLoopKeepsPlayingWhereItIs) {
    const SoundDataPtr loop = Register("SE_3", 2.0f);
    sound().Play(loop, true, true);
    Seconds(0.5f);
    // Single and looping together leave a running loop alone, so its position stays at 0.5 s and
    // does not jump back to 0.
    sound().Play(loop, true, true);
    EXPECT_NEAR(sound().GetProgress(loop), 0.5f, 1e-3f);
    // Not single: a second copy on another source.
    sound().Play(loop, true, false);
    int holders = 0;
    // Each comparison adds 0 or 1, so this counts the sources holding the loop.
    for (int i = 0; i < channel(SE).sourceCount(); ++i) holders += channel(SE).playingSound(i) == loop;
    EXPECT_EQ(holders, 2);
    // Single without loop restarts the source that has it.
    const SoundDataPtr shot = Register("SE_4", 2.0f);
    sound().Play(shot, false, true);
    Seconds(0.5f);
    sound().Play(shot, false, true);
    EXPECT_FLOAT_EQ(sound().GetProgress(shot), 0.0f);
}

TEST_F(SoundTest, CrossFadeMovesBothVolumesOverTheFadeTime) {
    const SoundDataPtr a = Register("BGM_0");
    const SoundDataPtr b = Register("BGM_1");
    // The arguments are the id, the fade time in seconds, whether to replay music that is already
    // on, and whether to loop. A fade of 0 starts at full volume at once.
    sound().PlayBGM(0, 0.0f, false, true);
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), a), 1.0f);
    Frame(0.25f);

    sound().PlayBGM(1, 1.0f, false, true);
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), b), 0.0f);
    EXPECT_FALSE(sound().IsPlayingBGM(0));  // fading out counts as not playing
    EXPECT_TRUE(sound().IsPlayingBGM(1));
    EXPECT_EQ(sound().GetLastPlayBGMId(), 1);
    // A one-second fade in quarter-second frames moves each volume by 0.25 a step, and the two
    // always add up to 1.
    const float expectedOld[] = {0.75f, 0.5f, 0.25f};
    for (float old : expectedOld) {
        Frame(0.25f);
        EXPECT_NEAR(VolumeOf(channel(BGM), a), old, 1e-4f);
        EXPECT_NEAR(VolumeOf(channel(BGM), b), 1.0f - old, 1e-4f);
    }
    Frame(0.25f);
    // When the fade is over the old source is really stopped, not left running at volume 0.
    EXPECT_FALSE(SourcePlaying(channel(BGM), a));
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), a), 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), b), 1.0f);
}

TEST_F(SoundTest, CrossFadeFollowsChannelVolumeAndSoundVolume) {
    Register("BGM_0");
    Register("BGM_1");
    sound().SetVolume(BGM, 0.5f);
    sound().ChangeVolume(BGM, 1, 0.8f);
    sound().PlayBGM(0, 0.0f, false, true);
    sound().PlayBGM(1, 1.0f, false, true);
    Frame(0.5f);
    // Halfway through the fade, 0.5 of the channel volume 0.5 is 0.25. The new track also carries
    // its own volume of 0.8, which makes 0.2.
    EXPECT_NEAR(VolumeOf(channel(BGM), channel(BGM).Find(0)), 0.25f, 1e-4f);
    EXPECT_NEAR(VolumeOf(channel(BGM), channel(BGM).Find(1)), 0.5f * 0.8f * 0.5f, 1e-4f);
}

TEST_F(SoundTest, TurningBackMidFadeRisesFromTheLevelReached) {
    const SoundDataPtr a = Register("BGM_0");
    const SoundDataPtr b = Register("BGM_1");
    sound().PlayBGM(0, 0.0f, false, true);
    sound().PlayBGM(1, 1.0f, false, true);
    Frame(0.25f);  // a at 0.75, b at 0.25
    // Music 0 is still fading out, so this turns it round on the source it has and does not start
    // it again from silence.
    sound().PlayBGM(0, 1.0f, false, true);
    EXPECT_TRUE(sound().IsPlayingBGM(0));
    EXPECT_FALSE(sound().IsPlayingBGM(1));
    Frame(0.125f);
    // Both volumes keep the rate of one per second: 0.75 rises to 0.875 and 0.25 falls to 0.125.
    // The turn is over after 0.25 s, not after a full second.
    EXPECT_NEAR(VolumeOf(channel(BGM), a), 0.875f, 1e-4f);
    EXPECT_NEAR(VolumeOf(channel(BGM), b), 0.125f, 1e-4f);
    Frame(0.125f);
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), a), 1.0f);
    EXPECT_FALSE(SourcePlaying(channel(BGM), b));
}

TEST_F(SoundTest, FadesRunInRealTime) {
    Register("BGM_0");
    Register("BGM_1");
    sound().PlayBGM(0, 0.0f, false, true);
    // On scaled time the 1.05 s below would count as about 0.05 s, and the fade would hardly have
    // begun.
    world.time().setTimeScale(0.05f);
    sound().PlayBGM(1, 1.0f, false, true);
    Seconds(1.05f);
    EXPECT_FALSE(SourcePlaying(channel(BGM), channel(BGM).Find(0)));
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), channel(BGM).Find(1)), 1.0f);
}

TEST_F(SoundTest, SameMusicAgainChangesNothingUnlessReplayed) {
    const SoundDataPtr a = Register("BGM_2");
    sound().PlayBGM(2, 1.0f, false, true);
    Seconds(1.5f);
    // The start frame tells a restart from music that simply went on, which the position alone
    // might hide.
    const int64_t started = channel(BGM).playStartFrame(0);
    // Without replay, asking for music that is already on leaves its position, start frame and
    // volume as they were, so callers can repeat the request freely.
    sound().PlayBGM(2, 1.0f, false, true);
    EXPECT_NEAR(sound().GetProgress(a), 1.5f, 1e-3f);
    EXPECT_EQ(channel(BGM).playStartFrame(0), started);
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), a), 1.0f);

    sound().PlayBGM(2, 1.0f, true, true);
    EXPECT_FLOAT_EQ(sound().GetProgress(a), 0.0f);
    EXPECT_GT(channel(BGM).playStartFrame(0), started);
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), a), 0.0f);  // rises again from silence
    EXPECT_TRUE(sound().IsPlayingBGM(2));
}

TEST_F(SoundTest, StopWithFade) {
    const SoundDataPtr a = Register("BGM_0");
    sound().PlayBGM(0, 1.0f, false, true);
    // A fade-in that has not moved yet stops at once.
    sound().Stop(BGM, 0, true);
    EXPECT_FALSE(SourcePlaying(channel(BGM), a));

    sound().PlayBGM(0, 1.0f, false, true);
    Frame(0.5f);
    sound().Stop(a, true);  // from the 0.5 reached, half a second to silence
    Frame(0.25f);
    // Down from 0.5 at one per second: 0.25 is left after a quarter second, and the next 0.3 s
    // goes past silence and stops the source.
    EXPECT_NEAR(VolumeOf(channel(BGM), a), 0.25f, 1e-4f);
    Frame(0.3f);
    EXPECT_FALSE(SourcePlaying(channel(BGM), a));
}

TEST_F(SoundTest, ZeroFadeTimeStopsAtOnceInsteadOfHanging) {
    const SoundDataPtr a = Register("BGM_0");
    sound().PlayBGM(0, 0.0f, false, true);
    // The fade time is 0 here, so there is no rate to fade at. The stop has to complete directly,
    // or a caller waiting for silence would wait for good.
    sound().Stop(a, true);
    Frame(0.05f);
    EXPECT_FALSE(SourcePlaying(channel(BGM), a));
}

TEST_F(SoundTest, LastMusicIdIsTheLatestStarted) {
    Register("BGM_10");
    Register("BGM_11");
    sound().PlayBGM(10, 0.5f, false, true);
    // Puts the two starts on different frames, since the latest start decides the last music id.
    Frame(0.05f);
    sound().PlayBGM(11, 0.3f, false, false);
    EXPECT_EQ(sound().GetLastPlayBGMId(), 11);
    // Stopped sources still count: they remember what they last played.
    sound().Stop(BGM);
    EXPECT_EQ(sound().GetLastPlayBGMId(), 11);
}

TEST_F(SoundTest, MusicOption) {
    bool off = true;
    // The callback is asked again each time the default volume is restored, so changing the local
    // `off` is enough to switch the option.
    sound().setBGMOffSource([&off] { return off; });
    const SoundDataPtr a = Register("BGM_0");
    sound().PlayBGM(0, 0.0f, false, true);

    // Switching off while the music plays silences it at once; it keeps running.
    sound().SetVolume(BGM, 0.0f);
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), a), 0.0f);
    EXPECT_TRUE(sound().IsPlayingBGM(0));
    sound().SetVolumeDefaultBGM();  // e.g. after a full-screen ad
    // Restoring the default volume respects the option: with music off, it stays at 0.
    EXPECT_FLOAT_EQ(sound().GetVolume(BGM), 0.0f);

    off = false;
    sound().SetVolumeDefaultBGM();
    EXPECT_FLOAT_EQ(sound().GetVolume(BGM), Kelvo::SoundManager::_BGM_VOLUME_DEFAULT);
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), a), 1.0f);
}

// Out-of-range values are pulled to the nearest limit, not refused: volumes stay within 0 to 1 and
// fade times within 0 to 10 seconds.
TEST_F(SoundTest, VolumesAndFadeTimesAreClamped) {
    sound().SetVolume(SE, 1.5f);
    EXPECT_FLOAT_EQ(sound().GetVolume(SE), 1.0f);
    sound().SetVolume(SE, -1.0f);
    EXPECT_FLOAT_EQ(sound().GetVolume(SE), 0.0f);
    channel(BGM).setFadeTime(12.0f);
    EXPECT_FLOAT_EQ(channel(BGM).fadeTime(), 10.0f);
    channel(BGM).setFadeTime(-1.0f);
    EXPECT_FLOAT_EQ(channel(BGM).fadeTime(), 0.0f);
}

TEST_F(SoundTest, PauseBGMLeavesEffectsAlone) {
    const SoundDataPtr music = Register("BGM_0");
    Register("SE_0");
    sound().PlayBGM(0, 0.0f, false, true);
    sound().PlaySE(0);
    sound().PauseBGM(true);
    Seconds(0.5f);
    // Paused before its first frame, so the music has not moved at all while the effect plays on.
    EXPECT_FLOAT_EQ(sound().GetProgress(music), 0.0f);
    EXPECT_TRUE(sound().IsPlayingSE(0));
    sound().PauseBGM(false);
    Seconds(0.5f);
    EXPECT_NEAR(sound().GetProgress(music), 0.5f, 1e-3f);
}

TEST_F(SoundTest, PitchReturnsAfterKeepTime) {
    Register("SE_0");
    sound().PlaySE(0);
    // The arguments are the channel, the pitch and the seconds to keep it.
    sound().SetPitch(SE, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(channel(SE).audioSource(0)->pitch(), 0.5f);
    Seconds(0.4f);
    // Source 4 is idle, which shows that the pitch goes to the whole channel and not just to the
    // sources in use. At 0.4 s the keep time of 0.5 s has not run out.
    EXPECT_FLOAT_EQ(channel(SE).audioSource(4)->pitch(), 0.5f);
    Seconds(0.2f);
    for (int i = 0; i < channel(SE).sourceCount(); ++i)
        EXPECT_FLOAT_EQ(channel(SE).audioSource(i)->pitch(), 1.0f);
}

TEST_F(SoundTest, PitchWithoutKeepTimeReturnsWhenThePartChanges) {
    auto* parts = world.CreateObject("PartManager")->AddComponent<Kelvo::PartManager>();
    // A keep time of 0 sets no time limit; the pitch then lasts until the current part changes.
    sound().SetPitch(BGM, 1.5f, 0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(channel(BGM).audioSource(1)->pitch(), 1.5f);
    // The change of part is noticed on the next frame, so one frame has to pass before the pitch
    // is read.
    parts->currentPart = "Main";
    Frame(0.05f);
    EXPECT_FLOAT_EQ(channel(BGM).audioSource(1)->pitch(), 1.0f);
}

TEST_F(SoundTest, UnloadingStopsAndForgets) {
    const SoundDataPtr music = Register("BGM_0");
    const SoundDataPtr pop = Register("SE_1");
    sound().PlayBGM(0, 0.0f, false, true);
    sound().PlaySE(1, true);
    // Unloading by list passes over music, which has to be unloaded by channel and id as further
    // below.
    sound().UnloadSound(std::vector<SoundDataPtr>{music, pop});
    // Music stays registered and playing; the effect goes, with its source's memory of it.
    EXPECT_TRUE(sound().IsExist(BGM, 0));
    EXPECT_TRUE(sound().IsPlayingBGM(0));
    EXPECT_FALSE(sound().IsExist(SE, 1));
    EXPECT_FALSE(channel(SE).audioSource(0)->isPlaying());
    EXPECT_EQ(channel(SE).playingSound(0), nullptr);

    sound().UnloadSound(BGM, 0);
    EXPECT_FALSE(sound().IsExist(BGM, 0));
    // Its source forgets the music too, so no last id is left.
    EXPECT_EQ(sound().GetLastPlayBGMId(), -1);

    Register("SE_2");
    Register("Voice_2");
    // With no arguments it empties the effect and voice registries in one go.
    sound().UnloadSound();
    EXPECT_TRUE(sound().GetSoundList(SE)->empty());
    EXPECT_TRUE(sound().GetSoundList(eAudioClipType::Voice)->empty());
}

// A built-in store with a sound folder of its own.
class SoundLoadingTest : public SoundTest {
protected:
    SoundLoadingTest() {
        // The folder is named after the running test, so tests do not share files, and it is
        // cleared first in case an earlier run left some behind.
        root = std::filesystem::path(PIE_BINARY_DIR) / "tests" / "sound-content" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root);
        folder = root / "AssetBundles/InApp/Sound";
        std::filesystem::create_directories(folder);
        world.paths().contentDir = root.string();
    }
    void Add(const std::string& file, float seconds = 0.5f) {
        // At 1000 Hz the number of frames is simply the seconds times 1000, which keeps the files
        // tiny.
        WriteFile((folder / file).string(), WavBytes(1000, 1, 16, static_cast<int>(seconds * 1000)));
    }
    // Files are read on the store's worker thread: give it real time between frames.
    void FramesUntil(const std::function<bool()>& done) {
        // Gives up quietly after 2000 rounds, at least two seconds of real time, so callers have
        // to check the outcome themselves.
        for (int i = 0; i < 2000 && !done(); ++i) {
            Frame(0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void RunUntilDone(const Kelvo::Routine& routine) {
        FramesUntil([&routine] { return !Kelvo::Co::IsRun(routine); });
    }
    std::filesystem::path root, folder;
};

TEST_F(SoundLoadingTest, LoadSoundRegistersEveryClipOfThePackage) {
    Add("BGM_0001.wav");
    Add("SE_[A]5.wav");
    Add("Voice_2.wav");
    Add("Jingle_1.wav");  // no channel: skipped
    WriteFile((folder / "notes.txt").string(), {'h', 'i'});
    std::vector<SoundDataPtr> got;
    // Only starts the load; it moves on while frames are stepped, and the callback receives the
    // list at the end.
    Kelvo::Routine load = Kelvo::Co::Run(sound().LoadSound(
        "AssetBundles/InApp/Sound", [&got](const std::vector<SoundDataPtr>& s) { got = s; }));
    RunUntilDone(load);
    EXPECT_FALSE(sound().isLoading());
    // With no load running, waiting on this ends at once.
    EXPECT_FALSE(sound().waitLoading.MoveNext());
    // Four clips and a text file are in the folder. The jingle has no channel and the text file is
    // not audio, which leaves three.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(sound().IsExist(BGM, 1));
    EXPECT_TRUE(sound().IsExist(SE, 5));
    EXPECT_TRUE(sound().IsExist(eAudioClipType::Voice, 2));
    EXPECT_NEAR(sound().GetSoundList(SE)->at(5)->clip->length(), 0.5f, 1e-3f);
}

TEST_F(SoundLoadingTest, MissingPackageRegistersNothing) {
    std::filesystem::remove_all(folder);
    // Becomes true only if the callback runs with an empty list, so it also shows that a failed
    // load still reports back.
    bool called = false;
    RunUntilDone(Kelvo::Co::Run(sound().LoadSound(
        "AssetBundles/InApp/Sound", [&called](const std::vector<SoundDataPtr>& s) { called = s.empty(); })));
    EXPECT_TRUE(called);
    EXPECT_FALSE(sound().isLoading());
}

TEST_F(SoundLoadingTest, UnregisteredMusicLoadsFromItsBuiltInFile) {
    Add("BGM_0010.wav", 2.0f);
    // Id 10 is not registered, so its file BGM_0010.wav is loaded first. PlayBGM returns before
    // that is done, hence the wait on the next line.
    sound().PlayBGM(10, 0.5f, false, true);
    FramesUntil([this] { return sound().IsPlayingBGM(10); });
    EXPECT_TRUE(sound().IsExist(BGM, 10));
    EXPECT_TRUE(sound().IsPlayingBGM(10));
    EXPECT_NEAR(sound().GetLength(BGM, 10), 2.0f, 1e-3f);
}

// At exit the routines can outlive the manager: ending a load then leaves the manager's
// counts alone (a sanitizer build sees the freed memory otherwise). The sounds come in a package
// file, so the load waits on the store's worker, which is held: from the built-in folder the load
// would be one quick decode that may well end inside the first frame.
TEST_F(SoundLoadingTest, ALoadEndedAfterTheManagerHasGoneTouchesNothing) {
    const std::string data = (root / "data").string();
    world.paths().dataDir = data;
    const std::vector<uint8_t> wav = WavBytes(1000, 1, 16, 500);
    ASSERT_TRUE(WriteZip(Kelvo::AssetBundlePath::GetStreamingLoadPath("AssetBundles/InApp/Sound", data),
                         {{"SE_0001.wav", std::string(wav.begin(), wav.end())}}));
    // With the worker held the load cannot finish, so it is certain to be under way when the
    // manager is destroyed.
    world.packages().HoldWorker(true);
    Kelvo::Routine load = Kelvo::Co::Run(sound().LoadSound("AssetBundles/InApp/Sound"));
    Frame(0.05f);
    ASSERT_TRUE(sound().isLoading());
    world.Destroy(&sound().sceneObject());
    Frame(0.05f);
    // The manager has to be gone before the routine is ended, or the test would not reach the case
    // it is about.
    ASSERT_FALSE(Kelvo::SoundManager::IsAvailable());
    Kelvo::Co::End(load);
    Frame(0.05f);
    EXPECT_FALSE(Kelvo::Co::IsRun(load));
    // Lets the worker go again, so that nothing waits on it when the fixture is torn down.
    world.packages().HoldWorker(false);
}

// Music is minutes of samples: a package keeps it compressed and only the music heard is decoded.
class MusicMemoryTest : public SoundLoadingTest {
protected:
    // The files must be written before the load starts, as only what is in the folder then gets
    // registered. Each test starts with two pieces of music and one effect loaded and nothing
    // playing.
    MusicMemoryTest() {
        Add("BGM_0001.wav", 2.0f);
        Add("BGM_0002.wav", 2.0f);
        Add("SE_0003.wav");
        RunUntilDone(Kelvo::Co::Run(sound().LoadSound("AssetBundles/InApp/Sound")));
    }
    SoundDataPtr Music(int id) { return channel(BGM).Find(id); }
    // Also false when the music is not registered at all, so tests that rely on a false result
    // check Music first or have played it before.
    bool Decoded(int id) { return Music(id) && Music(id)->isDecoded(); }
    // Music is decoded when it is asked for, so it may start some frames later; this waits until
    // it is really playing. An ASSERT that fails here ends only this helper, not the test that
    // called it.
    void PlayUntilHeard(int id, float fade = 0.0f, bool is_loop = true) {
        sound().PlayBGM(id, fade, false, is_loop);
        FramesUntil([this, id] { return sound().IsPlayingBGM(id); });
        ASSERT_TRUE(sound().IsPlayingBGM(id));
    }
};

TEST_F(MusicMemoryTest, OnlyTheMusicPlayingIsDecoded) {
    ASSERT_TRUE(Music(1) && Music(2));
    EXPECT_FALSE(Decoded(1));
    EXPECT_FALSE(Decoded(2));
    // Effects are decoded as soon as they are loaded, unlike music, so that they can start without
    // a wait.
    EXPECT_TRUE(channel(SE).Find(3)->isDecoded());
    PlayUntilHeard(1);
    EXPECT_TRUE(Decoded(1));
    EXPECT_FALSE(Decoded(2));
    EXPECT_NEAR(sound().GetLength(BGM, 1), 2.0f, 1e-3f);
    // The null device plays nothing: the lengths are in memory, the samples are not.
    EXPECT_TRUE(Music(1)->clip->samples.empty());
    EXPECT_TRUE(channel(SE).Find(3)->clip->samples.empty());
    EXPECT_GT(channel(SE).Find(3)->clip->length(), 0.0f);
}

TEST_F(MusicMemoryTest, StoppedMusicLeavesMemoryAndComesBackWhenPlayedAgain) {
    PlayUntilHeard(1);
    // A weak pointer watches the clip without keeping it alive, so it expires only when the
    // registry and the sources have all let go.
    std::weak_ptr<engine::AudioClip> samples = Music(1)->clip;
    sound().Stop(BGM);
    // The clip is released when the next frame is processed, not inside Stop.
    Frame(0.05f);
    EXPECT_FALSE(Decoded(1));
    EXPECT_TRUE(samples.expired()) << "a source or the registry still holds the samples";
    PlayUntilHeard(1);
    EXPECT_TRUE(Decoded(1));
    EXPECT_NEAR(sound().GetLength(BGM, 1), 2.0f, 1e-3f);
}

TEST_F(MusicMemoryTest, ACrossFadeKeepsBothTracksUntilTheFadeEnds) {
    PlayUntilHeard(1);
    PlayUntilHeard(2, 1.0f);
    Seconds(0.5f);
    // Freeing the old track when the new one starts would cut off the sound that is still fading.
    EXPECT_TRUE(Decoded(1)) << "the track fading out is still heard";
    EXPECT_TRUE(Decoded(2));
    // 1.1 s after the new music started, the one-second fade is over and the old track can go.
    Seconds(0.6f);
    EXPECT_FALSE(Decoded(1));
    EXPECT_TRUE(Decoded(2));
    EXPECT_TRUE(sound().IsPlayingBGM(2));
}

TEST_F(MusicMemoryTest, PausedMusicKeepsItsSamplesAndMusicThatEndsFreesThem) {
    PlayUntilHeard(1);
    sound().PauseBGM(true);
    Seconds(0.5f);
    // A paused track is silent but will go on from where it was, so it must not be taken for a
    // stopped one.
    EXPECT_TRUE(Decoded(1));
    sound().PauseBGM(false);
    Frame(0.05f);
    EXPECT_TRUE(sound().IsPlayingBGM(1));
    PlayUntilHeard(2, 0.0f, false);  // played once, like the drum roll
    // Longer than the 2 s track, which does not loop and so ends by itself. Music 1 was already
    // replaced, without a fade, when music 2 started.
    Seconds(2.5f);
    EXPECT_FALSE(Decoded(2));
    EXPECT_FALSE(Decoded(1));
}

TEST_F(SoundLoadingTest, MissingMusicFileLeavesTheMusicAsItIs) {
    Register("BGM_0");
    sound().PlayBGM(0, 0.0f, false, true);
    // Holding the worker keeps the request for music 7 waiting on its file until the test lets it
    // go.
    world.packages().HoldWorker(true);
    sound().PlayBGM(7, 1.0f, false, true);
    // A second request waits for the first one's file before it looks at anything.
    sound().PlayBGM(0, 1.0f, true, true);
    for (int i = 0; i < 3; ++i) Frame(0.05f);
    // The second request replays music 0 with a fade from silence, so a volume still at 1 shows
    // that it has not begun.
    EXPECT_FLOAT_EQ(VolumeOf(channel(BGM), channel(BGM).Find(0)), 1.0f);
    world.packages().HoldWorker(false);
    // Once the file turns out to be missing, the first request ends without touching the music.
    // The second then runs, and the drop below full volume is the sign of its replay.
    FramesUntil([this] { return VolumeOf(channel(BGM), channel(BGM).Find(0)) < 1.0f; });
    Seconds(1.0f);
    EXPECT_TRUE(sound().IsPlayingBGM(0));
    EXPECT_FALSE(sound().IsExist(BGM, 7));
    EXPECT_EQ(sound().GetLastPlayBGMId(), 0);
}

}  // namespace

namespace {

// The game's own sound content follows the name rule and holds every id the game plays.
class ShippedSoundTest : public SoundTest {
protected:
    // Runs the same checks whichever store the paths point to, so the caller has to set contentDir
    // and dataDir first.
    void LoadAndCheck() {
        bool done = false;
        std::vector<SoundDataPtr> got;
        Kelvo::Co::Run(sound().LoadSound("AssetBundles/InApp/Sound", [&](const std::vector<SoundDataPtr>& s) {
            got = s;
            done = true;
        }));
        // Reading and decoding run beside the frames; a sanitizer build decodes slowly.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The limit is real time and not a number of frames, because how long decoding takes
        // depends on the machine and the build.
        while (!done && std::chrono::steady_clock::now() < give_up) {
            Frame(0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done);
        for (int id : {0, 1, 2, 3, 10, 11}) EXPECT_TRUE(sound().IsExist(BGM, id)) << "music " << id;
        for (int id = 1; id <= 24; ++id) EXPECT_TRUE(sound().IsExist(SE, id)) << "effect " << id;
        // Music stays compressed until it plays; decoded here only to look at it.
        auto decoded = [](const SoundDataPtr& s) { return s->isDecoded() ? s->clip : s->DecodeFile(); };
        for (const auto& s : got) {
            // Decoded on loading exactly when the sound is not music. The clip's name can be read
            // in both cases.
            EXPECT_EQ(s->isDecoded(), s->type != BGM) << s->clip->name;
            const engine::AudioClipPtr clip = decoded(s);
            ASSERT_TRUE(clip) << s->clip->name;
            EXPECT_EQ(clip->frequency, 44100) << clip->name;
            EXPECT_EQ(clip->channels, 2) << clip->name;
            EXPECT_GT(clip->length(), 0.04f) << clip->name;
        }
        // Music that is not playing is decoded anew on each call and is not kept, so a loop over
        // ids holds one track at a time.
        auto music_length = [&](int id) { return decoded(channel(BGM).Find(id))->length(); };
        // A floor's music accompanies minutes of play: long loops, not a few bars.
        for (int id : {0, 1, 2, 3}) {
            EXPECT_GE(music_length(id), 60.0f) << "music " << id;
            EXPECT_LE(music_length(id), 120.0f) << "music " << id;
        }
        // The drum roll waits for the decisive hit through the longest slow motion; the finale
        // loops after the hit through the rest of the slow motion and the hold after it.
        const float slow = SlowMotionSeconds();
        EXPECT_GE(music_length(11), slow);
        EXPECT_GE(music_length(10), slow);
        // With the fallback of 5 seconds, for example, the finale has to last from 5 to 10
        // seconds.
        EXPECT_LE(music_length(10), 2 * slow);
    }
    // Falls back to 5 seconds when the settings file is missing, cannot be parsed or lacks the
    // key. Parsing is told not to throw, so a bad file gives a value that is not an object.
    static float SlowMotionSeconds() {
        std::ifstream in(std::string(PIE_SOURCE_DIR) + "/content/Settings/GameSettings.json");
        const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
        return settings.is_object() ? settings.value("PieHitSlowUnscaledTime", 5.0f) : 5.0f;
    }
};

TEST_F(ShippedSoundTest, FromTheBuiltInStore) {
    world.paths().contentDir = std::string(PIE_SOURCE_DIR) + "/content";
    // Points at a folder meant to hold no packages, so the sounds have to come from the content
    // folder.
    world.paths().dataDir = std::string(PIE_BINARY_DIR) + "/no-packages";
    LoadAndCheck();
}

TEST_F(ShippedSoundTest, FromThePackedPackage) {
    const std::string data = std::string(PIE_BINARY_DIR) + "/data";
    // Packages come from a separate build step, so a tree without them skips this test and does
    // not fail it.
    if (!std::filesystem::exists(data + "/Android/inapp/sound")) GTEST_SKIP() << "packages not built";
    // No content folder is given here, so the loose files cannot stand in for a sound the package
    // lacks.
    world.paths().contentDir = std::string(PIE_BINARY_DIR) + "/no-content";
    world.paths().dataDir = data;
    LoadAndCheck();
}

}  // namespace
