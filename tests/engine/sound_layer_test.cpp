// The engine's own sound layer: off, every operation gives nothing; on, effects, tracker music,
// streams and channels play through the layer's mixer, which these tests pump themselves.
#include <gtest/gtest.h>

#include <cstring>

#include "sound_layer_fixture.h"

namespace mvtest {
namespace {

// A RIFF WAVE file of `frames` frames of a square wave, 16-bit (or 8-bit) PCM.
std::string Wav(int channels, int rate, int bits, int frames) {
  // Sample i belongs to frame i / channels, so both sides of a stereo frame get the same value.
  // The wave is high for frames 0 to 49 and low for 50 to 99; at 22050 Hz that gives 220.5 Hz.
  std::string pcm;
  for (int i = 0; i < frames * channels; ++i) {
    const bool high = (i / channels / 50) % 2 == 0;
    if (bits == 16) {
      const int16_t v = high ? 12000 : -12000;
      pcm.append(reinterpret_cast<const char*>(&v), 2);
    } else {
      // 8-bit WAVE samples are unsigned with silence at 128, so 200 and 56 lie 72 above and below
      // it.
      pcm.push_back(char(high ? 200 : 56));
    }
  }
  // RIFF numbers are little-endian, so the low byte goes first whatever the byte order of the
  // machine.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Format tag 1 is plain PCM. The rest is channels, rate, bytes per second, bytes per frame and
  // bits: mono, 22050 Hz and 16 bits give 44100 bytes per second and 2 bytes per frame.
  std::string fmt = u16(1) + u16(uint16_t(channels)) + u32(uint32_t(rate)) +
                    u32(uint32_t(rate * channels * bits / 8)) + u16(uint16_t(channels * bits / 8)) + u16(uint16_t(bits));
  // The outer size counts from "WAVE" on, without the eight bytes before it: 36 bytes of headers
  // plus the samples.
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(uint32_t(pcm.size())) + pcm;
  return "RIFF" + u32(uint32_t(body.size())) + body;
}

// With the layer off there is no mixer behind the calls, so each must answer with 0 or false
// instead of reaching for one. Handle 1 is used because no load here gives out a real one.
TEST_F(EngineTest, SoundLayerOffGivesNothingFromEverySlot) {
  ASSERT_TRUE(Initiate());  // state 4 off
  EXPECT_EQ(impl().SoundMixer(), nullptr);
  const std::string chime = GameFile("sound/layer/chime.ogg");
  const std::string tune = GameFile("sound/layer/tune.mod");
  ASSERT_FALSE(chime.empty());
  EXPECT_EQ(g_qor->Effect_Load(chime.data(), uint32_t(chime.size())), 0u);
  EXPECT_EQ(g_qor->Effect_Play(1), 0u);
  EXPECT_EQ(g_qor->Effect_PlayEx(1, 100, 0, 1, true), 0u);
  EXPECT_EQ(g_qor->Music_Load(tune.data(), uint32_t(tune.size())), 0u);
  EXPECT_EQ(g_qor->Music_Play(1, true, 100, 0, 0), 0u);
  EXPECT_EQ(g_qor->Music_GetLength(1), 0);
  EXPECT_EQ(g_qor->Music_GetAmplification(1), 0);
  // A failed position query must leave the caller's variables as they were; 7 would be overwritten
  // by a call that clears them first.
  int order = 7, row = 7;
  EXPECT_FALSE(g_qor->Music_GetPos(1, &order, &row));
  EXPECT_EQ(order, 7);
  EXPECT_EQ(g_qor->Music_GetChannelVolume(1, 0), 0);
  EXPECT_EQ(g_qor->Stream_Load(chime.data(), uint32_t(chime.size())), 0u);
  EXPECT_EQ(g_qor->Stream_Play(1, false, 100), 0u);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(1));
  EXPECT_FALSE(g_qor->Channel_IsSliding(1));
  EXPECT_EQ(g_qor->Channel_GetLength(1), 0.0f);
  EXPECT_EQ(g_qor->Channel_GetPos(1), 0.0f);
  // Returns nothing to compare; the point is that it can run without a mixer.
  g_qor->Channel_StopAll();
}

// Turning sound off destroys the mixer and with it the loaded effects. Turning it on builds a new
// mixer at the rate set in between, which is the time when a new rate takes hold.
TEST_F(SoundLayerTest, StateFourStartsAndStopsTheLayerWithTheRateOfStateTwenty) {
  const QorEffect fx = g_qor->Effect_Load(chime.data(), Size(chime));
  ASSERT_NE(fx, 0u);
  g_qor->System_SetStateBool(QOR_USESOUND, false);
  EXPECT_EQ(impl().SoundMixer(), nullptr);
  EXPECT_EQ(g_qor->Effect_Play(fx), 0u);
  g_qor->System_SetStateInt(QOR_SAMPLERATE, 22050);
  g_qor->System_SetStateBool(QOR_USESOUND, true);
  ASSERT_NE(impl().SoundMixer(), nullptr);
  EXPECT_EQ(impl().SoundMixer()->OutputRate(), 22050);
  // The handle dates from the first mixer. It must be dead in the second one, so a program has to
  // load its sounds again after switching sound off and on.
  EXPECT_EQ(g_qor->Effect_Play(fx), 0u) << "stopping the layer freed every effect";
  g_qor->System_SetStateInt(QOR_SAMPLERATE, 48000);  // ignored while the layer runs
  EXPECT_EQ(impl().SoundMixer()->OutputRate(), 22050);
  EXPECT_EQ(g_qor->System_GetStateInt(QOR_SAMPLERATE), 22050);
}

TEST_F(SoundLayerTest, AnEffectPlaysWithVolumePanPitchAndLoop) {
  const QorEffect fx = g_qor->Effect_Load(chime.data(), Size(chime));
  ASSERT_NE(fx, 0u);
  const QorChannel plain = g_qor->Effect_Play(fx);
  ASSERT_NE(plain, 0u);
  EXPECT_TRUE(g_qor->Channel_IsPlaying(plain));
  EXPECT_NEAR(g_qor->Channel_GetLength(plain), 0.4, 0.01);
  // This half of the chime at full volume is the yardstick for the quieter effect below, which is
  // measured over the same first 0.2 s.
  const double full = Rms(Play(0.2));
  EXPECT_GT(full, 0.05);
  // 0.2 + 0.3 = 0.5 s rendered, which is past the chime's end at about 0.4 s.
  Play(0.3);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(plain)) << "a one-shot effect ends";
  EXPECT_LT(Rms(Play(0.1)), 0.001);

  const QorChannel quiet = g_qor->Effect_PlayEx(fx, 25, -100, 1.0f, false);
  const std::vector<int16_t> left = Play(0.2);
  EXPECT_LT(Rms(left, 1), 0.0005) << "pan -100 leaves the right side silent";
  // Volume 25 gives a quarter of the full level. Panning hard to one side silences the other but
  // does not make the remaining one louder.
  EXPECT_NEAR(Rms(left, 0), full * 0.25, full * 0.05);
  g_qor->Channel_Stop(quiet);

  // 0.1 s of output moves the position by 0.2 s. The position thus counts time in the sound, not
  // time spent playing.
  const QorChannel fast = g_qor->Effect_PlayEx(fx, 100, 0, 2.0f, false);
  Play(0.1);
  EXPECT_NEAR(g_qor->Channel_GetPos(fast), 0.2, 0.02) << "pitch 2 plays twice as fast";

  const QorChannel looped = g_qor->Effect_PlayEx(fx, 100, 0, 1.0f, true);
  // One second is about two and a half passes of the chime, so a channel that ignored the loop
  // flag would have ended. It also lets the fast channel run out.
  Play(1.0);
  EXPECT_TRUE(g_qor->Channel_IsPlaying(looped));
  EXPECT_GT(Rms(Play(0.2)), 0.02);
  g_qor->Effect_Free(fx);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(looped)) << "freeing an effect ends its channels";
  // By now the channels of all four plays must be gone: two ran out, one was stopped and the
  // looped one went with its effect.
  EXPECT_EQ(impl().SoundMixer()->ChannelCount(), 0);
}

TEST_F(SoundLayerTest, WavEffectsLoadFromMemoryAndByName) {
  for (int bits : {8, 16}) {
    // 11025 frames at 22050 Hz last 0.5 s, the length checked below.
    const std::string wav = Wav(1, 22050, bits, 11025);
    const QorEffect fx = g_qor->Effect_Load(wav.data(), Size(wav));
    ASSERT_NE(fx, 0u) << bits;
    const QorChannel ch = g_qor->Effect_Play(fx);
    EXPECT_NEAR(g_qor->Channel_GetLength(ch), 0.5, 0.001);
    EXPECT_GT(Rms(Play(0.2)), 0.2) << bits;
    // Stopped so that the next bit depth is measured alone.
    g_qor->Channel_Stop(ch);
  }
  const std::string good = Wav(2, 44100, 16, 100);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string compressed = good;
  // Offset 20 holds the low byte of the format tag: 12 bytes of RIFF header and 8 of chunk header
  // come before it.
  compressed[20] = 2;  // ADPCM
  // 36 bytes end right after the format fields, just before "data". The outer size still speaks of
  // the full file, so the loader must notice the absence by itself.
  std::string noData = good.substr(0, 36);
  std::string hugeChunk = good;
  hugeChunk[16] = char(0xFF);  // "fmt " longer than the file
  for (const Case& c : {Case{"compressed", compressed}, Case{"no data chunk", noData}, Case{"fmt past the end", hugeChunk},
                        Case{"noise", std::string(200, 'x')}}) {
    EXPECT_EQ(g_qor->Effect_Load(c.bytes.data(), Size(c.bytes)), 0u) << c.what;
    EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Can't create sound effect") << c.what;
  }
  // A size of 0 makes the first argument a resource name instead of a block of memory.
  EXPECT_EQ(g_qor->Effect_Load("sound\\layer\\missing.ogg", 0), 0u);
  // By name through the resource files, as the other loads do.
  EXPECT_NE(g_qor->Effect_Load("sound\\layer\\chime.ogg", 0), 0u);
  EXPECT_NE(g_qor->Music_Load("sound\\layer\\tune.mod", 0), 0u);
  const QorStream stream = g_qor->Stream_Load("sound\\layer\\chime.ogg", 0);
  ASSERT_NE(stream, 0u);
  g_qor->Stream_Play(stream, false, 100);
  EXPECT_GT(Rms(Play(0.2)), 0.05);
  EXPECT_EQ(g_qor->Stream_Load("sound\\layer\\missing.ogg", 0), 0u);
}

// The music handle is also its channel handle, which is why Channel_ calls accept it before and
// after Music_Play. Orders count from 0, so this song of four has orders 0 to 3.
TEST_F(SoundLayerTest, TrackerMusicPlaysFromAnOrderAndReportsItsPosition) {
  const QorMusic music = g_qor->Music_Load(tune.data(), Size(tune));
  ASSERT_NE(music, 0u);
  EXPECT_EQ(g_qor->Music_GetLength(music), 4);
  // Four orders of 1.28 s each make 5.12 s.
  EXPECT_NEAR(g_qor->Channel_GetLength(music), 5.12, 0.05);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(music)) << "loading does not play";
  const QorChannel ch = g_qor->Music_Play(music, false, 100, 0, 0);
  ASSERT_EQ(ch, music);
  EXPECT_GT(Rms(Play(0.5)), 0.02);
  // 0.5 + 1.0 = 1.5 s lies between 1.28 and 2.56 s, so the song is in order 1.
  Play(1.0);  // each order lasts 1.28 s
  int order = -1, row = -1;
  ASSERT_TRUE(g_qor->Music_GetPos(music, &order, &row));
  EXPECT_EQ(order, 1);
  EXPECT_NEAR(g_qor->Channel_GetPos(ch), 1.5, 0.05);

  // Playing again moves the same channel to the new place. The position is reported at once,
  // before anything has been rendered.
  g_qor->Music_Play(music, false, 100, 3, 8);
  ASSERT_TRUE(g_qor->Music_GetPos(music, &order, &row));
  EXPECT_EQ(order, 3);
  EXPECT_EQ(row, 8);
  // Order 3 is the last one and row 8 is already some way into it, so what is left ends within
  // this second.
  Play(1.0);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(ch)) << "without loop the song ends after its last order";

  g_qor->Music_Play(music, true, 100, 3, 0);
  // 2 s are longer than the 1.28 s of the last order, so the song must have wrapped round to be
  // still playing.
  Play(2.0);
  EXPECT_TRUE(g_qor->Channel_IsPlaying(ch)) << "a looped song goes on";
  EXPECT_GT(Rms(Play(0.3)), 0.02);
  g_qor->Music_SetPos(music, 2, 0);
  ASSERT_TRUE(g_qor->Music_GetPos(music, &order, &row));
  EXPECT_EQ(order, 2);
  g_qor->Music_Free(music);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(ch));
  // A freed handle answers with 0, as an unknown one does.
  EXPECT_EQ(g_qor->Music_GetLength(music), 0);
}

TEST_F(SoundLayerTest, MusicAmplificationInstrumentAndChannelVolumes) {
  const QorMusic music = g_qor->Music_Load(tune.data(), Size(tune));
  ASSERT_NE(music, 0u);
  EXPECT_EQ(g_qor->Music_GetAmplification(music), 50);
  // Each measurement starts the song again from order 0, so that the same notes are compared and
  // the levels differ through the setting alone.
  g_qor->Music_Play(music, true, 100, 0, 0);
  const double normal = Rms(Play(1.0));
  g_qor->Music_Play(music, true, 100, 0, 0);
  // Set after Music_Play, so the change must reach a song that is already playing. 25 is half the
  // default of 50 and halves the level.
  g_qor->Music_SetAmplification(music, 25);
  EXPECT_EQ(g_qor->Music_GetAmplification(music), 25);
  EXPECT_NEAR(Rms(Play(1.0)), normal / 2, normal * 0.1);
  g_qor->Music_SetAmplification(music, 50);

  // Channel volumes start at 64. Channels count from 0, so index 4 below is the first one past the
  // end and gives 0 rather than an error.
  EXPECT_EQ(g_qor->Music_GetChannelVolume(music, 0), 64);
  g_qor->Music_SetChannelVolume(music, 0, 32);
  EXPECT_EQ(g_qor->Music_GetChannelVolume(music, 0), 32);
  EXPECT_EQ(g_qor->Music_GetChannelVolume(music, 4), 0) << "the module has four channels";

  // Its one instrument at volume 0 is muted, and so is the song.
  EXPECT_EQ(g_qor->Music_GetInstrVolume(music, 0), 64);
  g_qor->Music_SetInstrVolume(music, 0, 0);
  EXPECT_EQ(g_qor->Music_GetInstrVolume(music, 0), 0);
  g_qor->Music_Play(music, true, 100, 0, 0);
  EXPECT_LT(Rms(Play(0.5)), 0.001);
  // The song is not started again here: the new volume has to bring back the sound of a song that
  // is already under way. Channel 0 is still at 32 from above, which keeps the level lower than at
  // the start.
  g_qor->Music_SetInstrVolume(music, 0, 40);
  EXPECT_EQ(g_qor->Music_GetInstrVolume(music, 0), 40);
  EXPECT_GT(Rms(Play(0.5)), 0.01);
}

// A stream handle, like a music handle, is also its channel. The stream can be played again after
// it has ended, without another load.
TEST_F(SoundLayerTest, AStreamDecodesWhilePlayingLoopsAndSeeks) {
  const QorStream stream = g_qor->Stream_Load(chime.data(), Size(chime));
  ASSERT_NE(stream, 0u);
  chime.assign(chime.size(), '\0');  // the layer keeps its own copy of the file
  EXPECT_NEAR(g_qor->Channel_GetLength(stream), 0.4, 0.01);
  const QorChannel ch = g_qor->Stream_Play(stream, false, 100);
  ASSERT_EQ(ch, stream);
  EXPECT_GT(Rms(Play(0.2)), 0.05);
  EXPECT_NEAR(g_qor->Channel_GetPos(ch), 0.2, 0.01);
  // 0.5 s in all, past the end of the 0.4 s file.
  Play(0.3);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(ch));
  g_qor->Stream_Play(stream, true, 100);
  Play(1.0);
  EXPECT_TRUE(g_qor->Channel_IsPlaying(ch));
  // The seek shows in the position at once. The 0.05 s rendered next lead to 0.35 s, still short
  // of the end at 0.4 s, so the loop does not wrap and disturb the check.
  g_qor->Channel_SetPos(ch, 0.3f);
  EXPECT_NEAR(g_qor->Channel_GetPos(ch), 0.3, 0.01);
  Play(0.05);
  EXPECT_NEAR(g_qor->Channel_GetPos(ch), 0.35, 0.01);
  g_qor->Stream_Free(stream);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(ch));
}

TEST_F(SoundLayerTest, AVolumeSlideLowersTheLevelOverItsTime) {
  const QorStream stream = g_qor->Stream_Load(chime.data(), Size(chime));
  const QorChannel ch = g_qor->Stream_Play(stream, true, 100);
  Play(0.1);
  // Volume goes from 100 to 0 over 0.8 s. Pan runs from -100 to 100, so -101 names no position to
  // slide to.
  g_qor->Channel_SlideTo(ch, 0.8f, 0, -101, -1);
  EXPECT_TRUE(g_qor->Channel_IsSliding(ch));
  const std::vector<int16_t> slide = Play(0.8);
  // An eighth of 0.8 s is a tenth of a second. The check compares 0 to 0.1 s with 0.6 to 0.7 s,
  // both within the slide.
  const size_t tenth = slide.size() / 8;
  EXPECT_GT(Rms(slide, -1, 0, tenth), 2 * Rms(slide, -1, 6 * tenth, 7 * tenth));
  // A little more output takes the channel clearly past the end of the slide, so the flag is not
  // read right on the boundary.
  Play(0.05);
  EXPECT_FALSE(g_qor->Channel_IsSliding(ch));
  EXPECT_TRUE(g_qor->Channel_IsPlaying(ch)) << "a channel slid to silence plays on";
  EXPECT_LT(Rms(Play(0.2)), 0.0005);
  // Pan and pitch slide too, and a slide of no time sets at once.
  g_qor->Channel_SlideTo(ch, 0, 100, -100, -1);
  // Checked before any output is rendered: with a time of 0 the new volume and pan must not wait
  // for the mixer to run.
  EXPECT_FALSE(g_qor->Channel_IsSliding(ch));
  const std::vector<int16_t> left = Play(0.2);
  // The channel was silent a moment ago, so sound on the left proves the volume is back at 100,
  // and silence on the right proves the pan.
  EXPECT_GT(Rms(left, 0), 0.05);
  EXPECT_LT(Rms(left, 1), 0.0005);
}

TEST_F(SoundLayerTest, PauseResumeAndStopOfOneChannelOrAll) {
  const QorEffect fx = g_qor->Effect_Load(chime.data(), Size(chime));
  const QorMusic music = g_qor->Music_Load(tune.data(), Size(tune));
  const QorChannel a = g_qor->Effect_PlayEx(fx, 100, 0, 1, true);
  const QorChannel m = g_qor->Music_Play(music, true, 100, 0, 0);
  Play(0.3);
  g_qor->Channel_Pause(m);
  // A paused channel does not count as playing, although it keeps its handle and can be resumed.
  // Code that polls this call cannot tell a pause from an end.
  EXPECT_FALSE(g_qor->Channel_IsPlaying(m));
  const float at = g_qor->Channel_GetPos(m);
  Play(0.3);
  EXPECT_FLOAT_EQ(g_qor->Channel_GetPos(m), at) << "a paused channel keeps its place";
  g_qor->Channel_Resume(m);
  Play(0.3);
  EXPECT_GT(g_qor->Channel_GetPos(m), at + 0.2f);

  // Reaches the effect and the music alike, so the output falls silent as a whole.
  g_qor->Channel_PauseAll();
  EXPECT_FALSE(g_qor->Channel_IsPlaying(a));
  EXPECT_LT(Rms(Play(0.2)), 0.0005);
  g_qor->Channel_ResumeAll();
  EXPECT_TRUE(g_qor->Channel_IsPlaying(a));
  EXPECT_TRUE(g_qor->Channel_IsPlaying(m));
  EXPECT_GT(Rms(Play(0.2)), 0.02);

  g_qor->Channel_Stop(a);
  EXPECT_FALSE(g_qor->Channel_IsPlaying(a));
  // Unlike a pause, a stop gives up the place: the position reads 0 afterwards.
  EXPECT_EQ(g_qor->Channel_GetPos(a), 0.0f);
  g_qor->Channel_StopAll();
  EXPECT_FALSE(g_qor->Channel_IsPlaying(m));
  EXPECT_LT(Rms(Play(0.2)), 0.0005);
}

// Hard panning gives each kind its own side of the output, so one rendering shows at the same time
// that one volume changed and that the other did not.
TEST_F(SoundLayerTest, GlobalVolumesScaleTheirKindAtOnce) {
  const QorEffect fx = g_qor->Effect_Load(chime.data(), Size(chime));
  const QorStream stream = g_qor->Stream_Load(chime.data(), Size(chime));
  g_qor->Effect_PlayEx(fx, 100, -100, 1, true);  // the effect on the left, the stream on the right
  const QorChannel s = g_qor->Stream_Play(stream, true, 100);
  g_qor->Channel_SetPanning(s, 100);
  // 0.4 s is about one whole pass of the looped chime. Each measurement therefore covers the same
  // sound wherever in the loop it begins, and the levels can be compared.
  const std::vector<int16_t> both = Play(0.4);
  // Nothing is played again after the change, so the new volume has to act on channels that are
  // already running.
  g_qor->System_SetStateInt(QOR_FXVOLUME, 0);
  std::vector<int16_t> out = Play(0.4);
  EXPECT_LT(Rms(out, 0), 0.0005);
  EXPECT_NEAR(Rms(out, 1), Rms(both, 1), 0.02);
  // Effects go back to 100 before the streams are halved, so that the left side must return to its
  // first level.
  g_qor->System_SetStateInt(QOR_FXVOLUME, 100);
  g_qor->System_SetStateInt(QOR_STREAMVOLUME, 50);
  out = Play(0.4);
  EXPECT_NEAR(Rms(out, 0), Rms(both, 0), 0.02);
  EXPECT_NEAR(Rms(out, 1), Rms(both, 1) / 2, 0.02);
}

TEST_F(SoundLayerTest, CorruptFilesFailTheirLoadWithTheLayersText) {
  const std::string header = chime.substr(0, 60);
  std::string garbled = tune;
  // The signature of a MOD file sits at offset 1080, behind the title, the sample headers and the
  // order list.
  std::memset(garbled.data() + 1080, 'x', 4);  // no "M.K." signature: no module
  garbled.resize(1200);
  struct Case {
    const char* what;
    std::string bytes;
  };
  for (const Case& c : {Case{"noise", std::string(3000, 'q')}, Case{"a cut module", garbled}}) {
    EXPECT_EQ(g_qor->Music_Load(c.bytes.data(), Size(c.bytes)), 0u) << c.what;
    EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Can't load music") << c.what;
  }
  // The tune is a valid module, yet it must be refused here: streams and effects do not take
  // tracker files.
  for (const Case& c : {Case{"noise", std::string(3000, 'q')}, Case{"a cut header", header}, Case{"a module", tune}}) {
    EXPECT_EQ(g_qor->Stream_Load(c.bytes.data(), Size(c.bytes)), 0u) << c.what;
    EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Can't load stream") << c.what;
    EXPECT_EQ(g_qor->Effect_Load(c.bytes.data(), Size(c.bytes)), 0u) << c.what;
    EXPECT_STREQ(g_qor->System_GetErrorMessage(), "Can't create sound effect") << c.what;
  }
  // A stream cut in the middle plays what it has and ends.
  const std::string half = chime.substr(0, chime.size() / 2);
  // Whether half a file still opens is left to the decoder, so both outcomes pass. If it opens, it
  // must end by itself within the second rendered below.
  const QorStream cut = g_qor->Stream_Load(half.data(), Size(half));
  if (cut) {
    g_qor->Stream_Play(cut, false, 100);
    Play(1.0);
    EXPECT_FALSE(g_qor->Channel_IsPlaying(cut));
  }
  // A loaded stream holds its channel even after it has ended, so it counts as 1. A higher number
  // would mean that one of the failed loads left a channel behind.
  EXPECT_EQ(impl().SoundMixer()->ChannelCount(), cut ? 1 : 0);
}

}  // namespace
}  // namespace mvtest
