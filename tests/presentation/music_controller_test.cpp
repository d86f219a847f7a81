/*
 * Checks how music contexts are read from JSON and how MusicController plays them: choosing a
 * track, crossfading to the next, following volume and mute, and retrying music that could not be
 * loaded. Tests that need track lengths or another config set them before start(), then mostly act
 * through sound() and read the state through music(). The engine of the fixture records each voice
 * with its fades, and virtual time moves the schedule, so fade targets and delays can be compared
 * exactly.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sound_fixture.h"

namespace quorvane {
namespace {

using testing::runFor;
using testing::runTask;

TEST(MusicContextTest, ReadsDefaultsAndConvertsNumbers) {
    MusicContext plain = MusicContext::fromJson("battle", Json::parse(R"({"tracks": ["a.ogg", "b.ogg"]})"));
    EXPECT_EQ(plain.name, "battle");
    EXPECT_EQ(plain.tracks, (std::vector<std::string>{"a.ogg", "b.ogg"}));
    EXPECT_TRUE(plain.loop);
    EXPECT_EQ(plain.volume, 0.5);
    EXPECT_EQ(plain.crossfadeMs, 2000);
    EXPECT_TRUE(plain.layers.empty());

    // A null loop counts as absent and keeps the default true. The fraction of 1500.9 is cut off,
    // not rounded, and the integer 1 is accepted as a volume. A layer without a volume gets 0.4,
    // which is not the 0.5 of a context.
    MusicContext tuned = MusicContext::fromJson("x", Json::parse(R"({"crossfade_ms": 1500.9, "volume": 1, "loop": null,
                             "layers": {"drums": {"fade_in_ms": 300}, "pads": {"volume": 0.2}}})"));
    EXPECT_EQ(tuned.crossfadeMs, 1500);
    EXPECT_EQ(tuned.volume, 1.0);
    EXPECT_TRUE(tuned.loop);
    EXPECT_EQ(tuned.layers.at("drums").volume, 0.4);
    EXPECT_EQ(tuned.layers.at("pads").volume, 0.2);

    // A value of the wrong type raises an error instead of falling back to the default, also
    // inside the track list and inside a layer.
    EXPECT_THROW(MusicContext::fromJson("x", Json::parse(R"({"loop": "yes"})")), JsonFormatError);
    EXPECT_THROW(MusicContext::fromJson("x", Json::parse(R"({"tracks": ["a", 2]})")), JsonFormatError);
    EXPECT_THROW(MusicContext::fromJson("x", Json::parse(R"({"layers": {"d": {"fade_out_ms": "soon"}}})")),
                 JsonFormatError);

    // A bare file name gets the music folder put in front, while a key that already starts with
    // assets/ stays as it is.
    EXPECT_EQ(MusicContext::trackAssetKey("calm.wav"), "assets/audio/music/calm.wav");
    EXPECT_EQ(MusicContext::trackAssetKey("assets/story/theme.wav"), "assets/story/theme.wav");
}

class MusicControllerTest : public testing::SoundFixture {
protected:
    // The fade-in of the voice's start: (target volume, ms).
    std::pair<double, std::int64_t> fadeIn(VoiceHandle voice) { return engine->at(voice).fades.front(); }
};

TEST_F(MusicControllerTest, BrokenConfigKeepsTheContextsBeforeTheFault) {
    // Contexts are taken in the order of the text: menu is stored, battle fails on its loop value,
    // and late is not reached. The fault is logged and the controller still counts as initialized.
    write("assets/audio/music_config.json",
          R"({"contexts": {"menu": {"tracks": ["m.wav"]}, "battle": {"loop": "yes"}, "late": {}}})");
    start();
    EXPECT_TRUE(music().isInitialized());
    EXPECT_EQ(music().contexts().size(), 1u);
    EXPECT_TRUE(log.containsPrefix("[MusicController] Failed to load music config: "));

    // Drops the stored menu context, so that the empty result below comes from the second config.
    // That one is valid JSON but an array, which holds no contexts.
    MusicController::resetForTesting();
    write("assets/audio/music_config.json", R"([])");
    runTask(music().init());
    EXPECT_TRUE(music().contexts().empty());
    EXPECT_TRUE(music().isInitialized());
}

TEST_F(MusicControllerTest, SingleTrackContextLoopsOneVoiceAndSchedulesNothing) {
    start();
    runTask(sound().setMusicContext("menu"));
    ASSERT_EQ(engine->playing().size(), 1u);
    VoiceHandle voice = engine->playing().front();
    EXPECT_EQ(engine->at(voice).key, "assets/audio/music/menu.wav");
    EXPECT_TRUE(engine->at(voice).loop);
    // The target is the context's volume times the music volume, 0.5 x 0.6 = 0.3; the duration is
    // the default crossfade.
    EXPECT_EQ(fadeIn(voice), (std::pair<double, std::int64_t>{0.5 * 0.6, 2000}));
    EXPECT_TRUE(log.contains("[MusicController] Playing music: targetVol=0.3, fadeMs=2000, loop=true, tracks=1"));
    // Repeating is left to the engine's loop flag, so no timer for a next track may be pending.
    EXPECT_EQ(time.clock().pendingTimers(), 0u);
    EXPECT_EQ(music().currentTrack(), "menu.wav");
}

TEST_F(MusicControllerTest, TracksFollowEachOtherWithATwoSecondCrossfade) {
    engine->lengths = {{"assets/audio/music/a.wav", 10000}, {"assets/audio/music/b.wav", 10000}};
    start();
    std::int64_t started = time.clock().nowMs();
    runTask(sound().setMusicContext("gameplay_battle"));
    ASSERT_EQ(engine->playing().size(), 1u);
    VoiceHandle first = engine->playing().front();
    EXPECT_FALSE(engine->at(first).loop);
    EXPECT_EQ(fadeIn(first).second, 1000);  // the context's own crossfade time
    EXPECT_TRUE(log.contains("[MusicController] Track length: 10000ms, scheduling next track in 8000ms"));
    std::string firstTrack = *music().currentTrack();

    // Starting the context may already have used some virtual time, so the elapsed part is taken
    // off. This lands exactly 8000 ms after the start, which is the length of 10000 minus the 2000
    // of the crossfade.
    runFor(8000 - (time.clock().nowMs() - started));
    ASSERT_EQ(engine->voices.size(), 2u);
    // The last key of the map is taken as the newest voice.
    VoiceHandle second = engine->voices.rbegin()->first;
    EXPECT_NE(*music().currentTrack(), firstTrack);  // never the same track twice in a row
    EXPECT_EQ(fadeIn(second), (std::pair<double, std::int64_t>{0.5 * 0.6, 2000}));
    EXPECT_EQ(engine->at(first).fades.back(), (std::pair<double, std::int64_t>{0.0, 2000}));
    EXPECT_FALSE(engine->at(first).stopped);  // the two overlap for the crossfade
    runFor(2000);
    EXPECT_TRUE(engine->at(first).stopped);
    EXPECT_EQ(music().currentVoice(), second);
}

TEST_F(MusicControllerTest, ShortOrUnmeasurableTracksAreFollowedAtTheirEnd) {
    // At 1500 ms the tracks are shorter than the 2000 ms crossfade, so there is no room to start
    // early. The next one begins when the track ends, and the line about scheduling is not logged.
    engine->lengths = {{"assets/audio/music/a.wav", 1500}, {"assets/audio/music/b.wav", 1500}};
    start();
    runTask(sound().setMusicContext("gameplay_battle"));
    EXPECT_FALSE(log.containsPrefix("[MusicController] Track length"));
    runFor(1500);
    EXPECT_EQ(engine->voices.size(), 2u);

    // Without a known length the player polls every second for the voice's end.
    engine->lengths.clear();
    runTask(music().stop());
    runTask(sound().setMusicContext("gameplay_battle"));
    EXPECT_TRUE(log.contains("[MusicController] Could not get track length, falling back to poll: length unknown"));
    // Voices from before the stop remain in the engine's record, so the checks below compare with
    // this count instead of a fixed number.
    std::size_t voices = engine->voices.size();
    runFor(3000);
    EXPECT_EQ(engine->voices.size(), voices);
    engine->at(*music().currentVoice()).stopped = true;  // the track ended
    runFor(1000);
    EXPECT_EQ(engine->voices.size(), voices + 1);
}

TEST_F(MusicControllerTest, TrackWithoutLengthIsPolledNotFollowedAtOnce) {
    // A length of zero is handled like an unknown one. Taken literally, the end of the track would
    // be reached at once and a new voice would start without any pause.
    engine->lengths = {{"assets/audio/music/a.wav", 0}, {"assets/audio/music/b.wav", 0}};
    engine->voiceLimit = 50;
    start();
    runTask(sound().setMusicContext("gameplay_battle"));
    runFor(5000);
    EXPECT_EQ(engine->voices.size(), 1u);
    EXPECT_TRUE(log.contains("[MusicController] Could not get track length, falling back to poll: track length 0ms"));
    // The engine ends such a voice at once: the next track follows at the next poll, one a second.
    engine->at(*music().currentVoice()).stopped = true;
    runFor(1000);
    EXPECT_EQ(engine->voices.size(), 2u);
}

TEST_F(MusicControllerTest, MutedMusicStartsSilentAndFollowsVolumeChanges) {
    engine->lengths = {{"assets/audio/music/a.wav", 10000}, {"assets/audio/music/b.wav", 10000}};
    start();
    runTask(sound().toggleMusicMute());
    runTask(sound().setMusicContext("gameplay_battle"));
    VoiceHandle voice = *music().currentVoice();
    // Mute sets the fade target to zero but does not hold back the voice, so the music can come
    // back in place when mute is lifted.
    EXPECT_EQ(fadeIn(voice).first, 0.0);
    EXPECT_TRUE(log.containsPrefix("[MusicController] Track length"));  // still scheduled

    runTask(sound().setMusicVolume(0.8));
    // The new volume is remembered but not heard while muted; it shows up in the product after the
    // second toggle.
    EXPECT_EQ(engine->at(voice).volume, 0.0);
    runTask(sound().setSfxVolume(0.1));
    runTask(sound().toggleMusicMute());
    // Context volume times music volume times master volume: 0.4 here, then 0.2 once the master is
    // halved. The sound effect volume of 0.1 has no part in it.
    EXPECT_DOUBLE_EQ(engine->at(voice).volume, 0.5 * 0.8 * 1.0);
    runTask(sound().setMasterVolume(0.5));
    EXPECT_DOUBLE_EQ(engine->at(voice).volume, 0.5 * 0.8 * 0.5);
}

TEST_F(MusicControllerTest, ChangingContextFadesTheOldTrackOutFirst) {
    start();
    runTask(sound().setMusicContext("menu"));
    VoiceHandle menu = *music().currentVoice();
    runTask(sound().setMusicContext("gameplay_battle"));
    // Already stopped when the call completes, so the old track is gone before the new context
    // counts as set. It fades over 1000 ms, not over the 2000 that menu uses for its own fade-in.
    EXPECT_TRUE(engine->at(menu).stopped);
    EXPECT_EQ(engine->at(menu).fades.back(), (std::pair<double, std::int64_t>{0.0, 1000}));
    EXPECT_EQ(music().currentContext(), "gameplay_battle");

    runTask(sound().setMusicContext("quiet"));
    EXPECT_TRUE(log.contains("[MusicController] No tracks for context quiet, stopping music"));
    EXPECT_TRUE(engine->playing().empty());
    EXPECT_EQ(music().currentVoice(), std::nullopt);
}

TEST_F(MusicControllerTest, UnloadableTrackStaysPendingUntilASoundEffectPlays) {
    start();
    // The decoding failure leaves no voice behind, but the context is kept as pending so that it
    // can be tried again.
    runTask(sound().setMusicContext("unreadable"));
    EXPECT_EQ(music().pendingContext(), "unreadable");
    EXPECT_TRUE(engine->voices.empty());
    EXPECT_TRUE(
        log.contains("[MusicController] Failed to load music source: assets/audio/music/missing.wav "
                     "(cannot decode assets/audio/music/missing.wav)"));

    // Setting the current context again does nothing, even though its music never started.
    log.lines.clear();
    runTask(sound().setMusicContext("unreadable"));
    EXPECT_TRUE(log.lines.empty());

    // stop() keeps the pending context; the next sound effect that plays brings it back.
    runTask(sound().stopMusic());
    EXPECT_EQ(music().pendingContext(), "unreadable");
    // Lets the same asset load from now on, so the retry can succeed with the track that failed
    // before.
    engine->failingAssets.clear();
    runTask(sound().playSfx("ping"));
    // The retry is not part of the awaited playSfx call, so it gets a turn of its own before the
    // results are read.
    runFor(0);
    EXPECT_TRUE(log.contains("[MusicController] Retrying pending music context: unreadable"));
    EXPECT_EQ(music().pendingContext(), std::nullopt);
    ASSERT_TRUE(music().currentVoice());
    EXPECT_EQ(engine->at(*music().currentVoice()).key, "assets/audio/music/missing.wav");
}

TEST_F(MusicControllerTest, StopFadesOutOverOneAndAHalfSeconds) {
    start();
    runTask(sound().setMusicContext("menu"));
    VoiceHandle voice = *music().currentVoice();
    std::int64_t before = time.clock().nowMs();
    runTask(sound().stopMusic());
    // The task completes only after the fade, so the clock has moved by its full length when
    // runTask returns.
    EXPECT_EQ(time.clock().nowMs() - before, 1500);
    EXPECT_TRUE(engine->at(voice).stopped);
    EXPECT_EQ(music().currentContext(), std::nullopt);
    EXPECT_EQ(music().currentTrack(), std::nullopt);
}

}  // namespace
}  // namespace quorvane
