// Opening score directories: channels.txt, the channel files, the messages.

#include "audio/chiptune.h"
#include "tests/audio/scorefixture.h"

#include <gtest/gtest.h>

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Nothing is rendered here, so these are the values the constructor leaves before any score
// command has run.
TEST(ScoreDirectory, OpensChannelsWithDefaults) {
    TempDir dir;
    std::string path = writescore(dir, "tune", {0, 3}, {"a1", "c1"});
    chiptune t(path.c_str(), true);
    ASSERT_TRUE(t.hasData());
    EXPECT_EQ(t.numchannels, 2);
    EXPECT_STREQ(t.path, path.c_str());
    // The second number after the count in channels.txt is 3, which the constructor stores
    // unchanged as the wave of channel 1.
    EXPECT_EQ(t.waves[1], wavesine);
    EXPECT_TRUE(t.loop);
    EXPECT_TRUE(t.playing);
    EXPECT_TRUE(t.anyalive);
    EXPECT_FALSE(t.done());
    for (int i = 0; i < 2; i++) {
        EXPECT_TRUE(t.alive[i]);
        // The constructor has already read one character ahead from each file: 'a' of "a1" and 'c'
        // of "c1". The note itself is not yet played, hence resting and not sounding.
        EXPECT_EQ(t.current[i], i == 0 ? 'a' : 'c');
        EXPECT_EQ(t.lenunit[i], 44100);
        EXPECT_EQ(t.pan[i], 0.5f);
        EXPECT_EQ(t.octave[i], 3);
        EXPECT_EQ(t.notelen[i], 44100);
        EXPECT_FALSE(t.sounding[i]);
        EXPECT_TRUE(t.resting[i]);
        EXPECT_EQ(t.ringwith[i], -1);
        const chiptune::notespec& s = t.specs[i];
        EXPECT_EQ(s.wavelength, 100);
        EXPECT_EQ(s.cyclelen, 100u);
        EXPECT_EQ(s.volume, 128);
        EXPECT_EQ(s.amplitude, 128);
        EXPECT_EQ(s.inflection, 0.5f);
        EXPECT_EQ(s.noisebit, 1);
    }
}

TEST(ScoreDirectory, PathOf256CharactersIsAcceptedAnd257Refused) {
    TempDir dir;
    // Directory strings dir/<name>/ of exactly 256 and 257 characters.
    auto scoreof = [&](size_t len) {
        // The directory string is the temporary path, a '/', the name and a closing '/', so the
        // name gets len minus the path minus 2. The temporary path must be shorter than that, or
        // the unsigned subtraction wraps.
        std::string name(len - dir.path().size() - 2, 'n');
        return writescore(dir, name, {0}, {"a1"});
    };
    std::string ok = scoreof(256), tooLong = scoreof(257);
    ASSERT_EQ(ok.size(), 256u);
    ASSERT_EQ(tooLong.size(), 257u);

    CaptureStdout();
    chiptune good(ok.c_str(), false);
    chiptune bad(tooLong.c_str(), false);
    // Both tunes are built under one capture, so a single message also shows that the path of 256
    // characters was accepted silently.
    EXPECT_EQ(GetCapturedStdout(),
              "Directory path too long.  Please restrict to 256 characters or fewer.\n");
    EXPECT_TRUE(good.hasData());
    EXPECT_TRUE(good.alive[0]); // its channel file name is longer still
    EXPECT_FALSE(bad.hasData());
    EXPECT_FALSE(bad.playing);
}

TEST(ScoreDirectory, MissingChannelsFileNamesTheFormedPath) {
    TempDir dir;
    std::string path = dir.path() + "/none/";
    CaptureStderr();
    chiptune t(path.c_str(), true);
    // The constructor adds "/channels.txt" to a path that already ends in '/', so the message
    // carries a double slash.
    EXPECT_EQ(GetCapturedStderr(), "ERROR- Failed to find file " + path + "/channels.txt\n");
    EXPECT_FALSE(t.hasData());
    EXPECT_FALSE(t.playing);
    EXPECT_TRUE(t.done());
    // The buffer starts with ones so that the zeros below prove parse16 wrote silence, even though
    // it returns 0 for a tune without data.
    short buf[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(t.parse16(buf, 8, 8.0f), 0);
    for (short s : buf) EXPECT_EQ(s, 0);
}

TEST(ScoreDirectory, TooManyChannelsUsesTheFirstEight) {
    TempDir dir;
    // Ten files match the ten codes, so no missing-file message can mix with the one expected
    // here.
    std::vector<std::string> files(10, "a1");
    std::string path = writescore(dir, "t", {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}, files);
    CaptureStderr();
    chiptune t(path.c_str(), false);
    EXPECT_EQ(GetCapturedStderr(), "Too many channels- 10 requested, 8supported.\n");
    EXPECT_EQ(t.numchannels, 8);
    // The eighth code of the list is 2; the ninth and tenth are dropped.
    EXPECT_EQ(t.waves[7], 2);
    for (int i = 0; i < 8; i++) EXPECT_TRUE(t.channelfile[i].is_open());
}

TEST(ScoreDirectory, WaveCodesAboveFourBecomePulse) {
    TempDir dir;
    std::string path = writescore(dir, "t", {7, 4, -2}, {"a1", "a1", "a1"});
    CaptureStderr();
    chiptune t(path.c_str(), false);
    // Only the 7 is replaced and reported. 4 is the highest defined code, and a negative code is
    // kept as it is.
    EXPECT_EQ(GetCapturedStderr(), "Requested wave type undefined.  Substituting square wave.\n");
    EXPECT_EQ(t.waves[0], wavesquare);
    EXPECT_EQ(t.waves[1], waveptri);
    EXPECT_EQ(t.waves[2], -2);
}

TEST(ScoreDirectory, MissingChannelFileIsReportedAndSilent) {
    TempDir dir;
    // Two wave codes but one file: channel1.ctc is never written. One live channel is enough to
    // keep the tune playing.
    std::string path = writescore(dir, "t", {0, 0}, {"a1"});
    CaptureStderr();
    chiptune t(path.c_str(), false);
    EXPECT_EQ(GetCapturedStderr(), "ERROR- Failed to find file " + path + "/channel1.ctc\n");
    EXPECT_TRUE(t.alive[0]);
    EXPECT_FALSE(t.alive[1]);
    EXPECT_TRUE(t.playing);
}

TEST(ScoreDirectory, AllChannelFilesMissingOrEmptyNeverPlays) {
    TempDir dir;
    // Channel 0 has an empty file and channel 1 has none, so neither yields a first character. The
    // tune still has data because channels.txt was read.
    std::string path = writescore(dir, "t", {0, 0}, {""});
    CaptureStderr();
    chiptune t(path.c_str(), true);
    GetCapturedStderr();
    EXPECT_TRUE(t.hasData());
    EXPECT_FALSE(t.anyalive);
    EXPECT_FALSE(t.playing);
}

TEST(ScoreDirectory, TwoTunesOfOneDirectoryAreIndependent) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0}, {"l10 a1 b1 c1"});
    chiptune a(path.c_str(), false), b(path.c_str(), false);
    // Samples are interleaved stereo, so 40 samples are 20 frames: with l10, the ten frames of a1
    // and the ten of b1. The wavelength is then that of b in octave 3, 44100 / 246.9 = 179 frames.
    std::vector<short> first = render(a, 40);
    std::vector<short> again = render(b, 40);
    EXPECT_EQ(first, again);
    EXPECT_EQ(a.specs[0].wavelength, 179);
    // Ten more frames of tune a alone move it on to c1, 44100 / 130.8 = 337, while b must stay at
    // 179. State shared between the tunes, such as a file position, would break this.
    render(a, 20);
    EXPECT_EQ(a.specs[0].wavelength, 337);
    EXPECT_EQ(b.specs[0].wavelength, 179);
}

// channels.txt that cannot be read as the format says: the count must be a
// number of 0 or more, and every channel needs its wave code.
TEST(ScoreDirectory, UnreadableOrNegativeCountGivesAnEmptyTune) {
    for (const char* text : {"abc", "-3 0 0", "", "  \n", "+x"}) {
        SCOPED_TRACE(text);
        TempDir dir;
        dir.write("t/channels.txt", text);
        // A valid channel file is present, so only the count can be what leaves the tune empty.
        dir.write("t/channel0.ctc", "a1");
        std::string path = dir.file("t") + "/";
        CaptureStderr();
        chiptune t(path.c_str(), false);
        EXPECT_EQ(GetCapturedStderr(),
                  "ERROR- No channel count in file " + path + "/channels.txt\n");
        EXPECT_EQ(t.numchannels, 0);
        EXPECT_FALSE(t.hasData());
        EXPECT_FALSE(t.playing);
    }
}

TEST(ScoreDirectory, MissingWaveCodeIsPulse) {
    TempDir dir;
    dir.write("t/channels.txt", "3 1\n");
    for (int i = 0; i < 3; i++) dir.write("t/channel" + std::to_string(i) + ".ctc", "a1");
    std::string path = dir.file("t") + "/";
    CaptureStderr();
    chiptune t(path.c_str(), false);
    // The message comes once for each channel without a code: the list holds only the 1 for
    // channel 0, so channels 1 and 2 each report.
    EXPECT_EQ(GetCapturedStderr(), "Missing wave type.  Substituting square wave.\n"
                                   "Missing wave type.  Substituting square wave.\n");
    ASSERT_EQ(t.numchannels, 3);
    EXPECT_EQ(t.waves[0], wavetri);
    EXPECT_EQ(t.waves[1], wavesquare);
    EXPECT_EQ(t.waves[2], wavesquare);
}

TEST(ScoreDirectory, HugeNumbersInChannelsTxtDoNotOverflow) {
    TempDir dir;
    // Stream extraction clamps a number that does not fit an int to the nearest limit, so the
    // count reads as 2147483647 and is then cut to 8. The first code clamps high and becomes a
    // square wave; the second clamps low and stays negative.
    dir.write("t/channels.txt", "99999999999999999999 99999999999999 -99999999999999");
    CaptureStderr();
    chiptune t((dir.file("t") + "/").c_str(), false);
    std::string err = GetCapturedStderr();
    // The text is searched, not compared whole, because no channel files were written and other
    // messages may surround this one.
    EXPECT_NE(err.find("Too many channels- 2147483647 requested, 8supported.\n"),
              std::string::npos);
    ASSERT_EQ(t.numchannels, 8);
    EXPECT_EQ(t.waves[0], wavesquare);
    EXPECT_LT(t.waves[1], 0);
}

TEST(ScoreDirectory, LowerCase) {
    EXPECT_EQ(lcase('A'), 'a');
    EXPECT_EQ(lcase('Z'), 'z');
    EXPECT_EQ(lcase('a'), 'a');
    EXPECT_EQ(lcase('#'), '#');
    // '[' follows 'Z' directly in ASCII, so it catches an upper bound that is one too far.
    EXPECT_EQ(lcase('['), '[');
    // Values outside 0 to 255 are clamped to the nearer end; a plain cast would turn -1 into 255
    // and 256 into 0.
    EXPECT_EQ(chiptune::tobyte(-1), 0);
    EXPECT_EQ(chiptune::tobyte(0), 0);
    EXPECT_EQ(chiptune::tobyte(255), 255);
    EXPECT_EQ(chiptune::tobyte(256), 255);
}

TEST(ScoreDirectory, ReportersPrintTheirLines) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0, 0}, {"a1", "a1"});
    chiptune t(path.c_str(), false);
    CaptureStdout();
    // The arguments are text, line, character, channel, but the message prints the character
    // before the line. A warning leaves the channel's file open.
    t.whine("odd", 3, 7, 1);
    EXPECT_EQ(GetCapturedStdout(), "WARNING: odd at character 7 of line 3 of channel 1\n");
    EXPECT_TRUE(t.channelfile[1].is_open());
    CaptureStdout();
    // Unlike the warning, an error also closes the channel's file and marks it dead; channel 0
    // must not be touched.
    t.bitch("bad", 3, 7, 1);
    EXPECT_EQ(GetCapturedStdout(), "ERROR: bad at character 7 of line 3 of channel 1\n");
    EXPECT_FALSE(t.channelfile[1].is_open());
    EXPECT_FALSE(t.alive[1]);
    EXPECT_TRUE(t.channelfile[0].is_open());
}

TEST(ScoreDirectory, OpenChannelReopensAndReportsMissingFiles) {
    TempDir dir;
    dir.write("f.ctc", "xyz");
    std::ifstream files[2];
    chiptune::openchannel(files, 1, dir.file("f.ctc").c_str());
    EXPECT_EQ(files[1].get(), 'x');
    // The first 'x' has been consumed and the stream is still open. Getting 'x' again shows that
    // the call starts the file from its beginning, where a bare open() on an open ifstream would
    // fail.
    chiptune::openchannel(files, 1, dir.file("f.ctc").c_str());
    EXPECT_EQ(files[1].get(), 'x');
    CaptureStderr();
    std::string gone = dir.file("gone.ctc");
    chiptune::openchannel(files, 1, gone.c_str());
    EXPECT_EQ(GetCapturedStderr(), "ERROR- Failed to find file " + gone + "\n");
    // The stream was usable before this call, so the failure state comes from the missing file,
    // and a caller can test for it.
    EXPECT_TRUE(files[1].fail());
}
