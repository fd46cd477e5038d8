// The channel language: what each command sets, the errors with their
// positions, the end of a channel file and looping.

#include "audio/chiptune.h"
#include "tests/audio/scorefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// A one-channel pulse tune of `text`, after its first reading pass and frame.
struct OneChannel {
    // Members are destroyed in reverse order, so the tune, which reads its channel file from this
    // directory, goes before the directory does.
    TempDir dir;
    std::unique_ptr<chiptune> tune;
    std::string out;
    // `samples` counts single values, two to a stereo frame: the default 2 plays one frame, and 0
    // leaves the first note whole for the test. Capturing starts after the tune is constructed, so
    // `out` holds just what rendering prints.
    explicit OneChannel(const std::string& text, bool loop = false, int samples = 2) {
        std::string path = writescore(dir, "t", {0}, {text});
        tune.reset(new chiptune(path.c_str(), loop));
        CaptureStdout();
        render(*tune, samples);
        out = GetCapturedStdout();
    }
    const chiptune::notespec& spec() const { return tune->specs[0]; }
};

// One row of the table: a channel text and the checks run on the tune after its first frame.
struct StateCase {
    const char* text;
    std::function<void(const chiptune&)> check;
};

} // namespace

// Reading stops at the first note or rest, so setting commands are followed by r1 and their state
// is inspected during that rest. The number after a note is its length, not its octave: C4 is a c
// four units long in the starting octave 3.
TEST(ChannelLanguage, CommandsSetTheChannelState) {
    // A number wraps at 32 bits as it is read, but the product of unit and count is capped at this
    // value: l4294967297 becomes unit 1 and a5 lasts 5, while l4000000000 a2 would be 8000000000
    // and is cut to the limit.
    const std::uint32_t maxlen = 0xffffffffu;
    const StateCase cases[] = {
        {"o4a4",
         [](const chiptune& t) {
             // The a of octave 4 is 440 Hz, and 44100 / 440 = 100.2 rounds to 100; the last digit
             // is the length in units of 44100 frames.
             EXPECT_EQ(t.specs[0].wavelength, 100);
             EXPECT_EQ(t.notelen[0], 4 * 44100);
             EXPECT_FALSE(t.resting[0]);
         }},
        {"l22050 o4 V200 i.25 a2",
         [](const chiptune& t) {
             EXPECT_EQ(t.lenunit[0], 22050);
             EXPECT_EQ(t.octave[0], 4);
             EXPECT_EQ(t.specs[0].volume, 200);
             EXPECT_FLOAT_EQ(t.specs[0].inflection, 0.25f);
             EXPECT_EQ(t.notelen[0], 44100);
         }},
        {"c#-#4", [](const chiptune& t) { EXPECT_EQ(t.specs[0].wavelength, 318); }},
        {"C4", [](const chiptune& t) { EXPECT_EQ(t.specs[0].wavelength, 337); }},
        {"O6B1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].wavelength, 22); }},
        {"o0e1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].wavelength, 2140); }},
        {"o0c1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].wavelength, 2697); }},
        {"o5g#1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].wavelength, 53); }},
        {"p.25 r1",
         [](const chiptune& t) {
             EXPECT_FLOAT_EQ(t.pan[0], 0.25f);
             EXPECT_TRUE(t.resting[0]);
         }},
        {"p. r1", [](const chiptune& t) { EXPECT_EQ(t.pan[0], 0.0f); }},
        {"i.125 r1", [](const chiptune& t) { EXPECT_FLOAT_EQ(t.specs[0].inflection, 0.125f); }},
        {"I.9999999999 r1", [](const chiptune& t) { EXPECT_LE(t.specs[0].inflection, 1.0f); }},
        {"n-1/100 r1",
         [](const chiptune& t) {
             // The '/' form leaves tremolo off; '~' in the next case turns it on. The rise wraps
             // as a signed 8-bit value, so 300 further down reads as 300 - 256 = 44 and 200 as
             // -56.
             EXPECT_EQ(t.specs[0].volrise, -1);
             EXPECT_EQ(t.specs[0].volrun, 100u);
             EXPECT_FALSE(t.specs[0].tremolo);
         }},
        {"N20~500 r1",
         [](const chiptune& t) {
             EXPECT_EQ(t.specs[0].volrise, 20);
             EXPECT_EQ(t.specs[0].volrun, 500u);
             EXPECT_TRUE(t.specs[0].tremolo);
         }},
        {"n300/1 r1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].volrise, 44); }},
        {"n200/1 r1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].volrise, -56); }},
        {"n-128/1 r1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].volrise, -128); }},
        {"s-5/7 r1",
         [](const chiptune& t) {
             EXPECT_EQ(t.specs[0].freqrise, -5);
             EXPECT_EQ(t.specs[0].freqrun, 7u);
             EXPECT_FALSE(t.specs[0].vibrato);
         }},
        {"S3~9 r1",
         [](const chiptune& t) {
             EXPECT_EQ(t.specs[0].freqrise, 3);
             EXPECT_TRUE(t.specs[0].vibrato);
         }},
        {"v300 r1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].volume, 44); }},
        {"*0 r1", [](const chiptune& t) { EXPECT_EQ(t.ringwith[0], -1); }},
        {"*3 r1", [](const chiptune& t) { EXPECT_EQ(t.ringwith[0], 3); }},
        {"w(150)2",
         [](const chiptune& t) {
             // w takes the wavelength straight from the brackets, with no octave involved; the
             // number after them is the length, 2 units of 44100.
             EXPECT_EQ(t.specs[0].wavelength, 150);
             EXPECT_EQ(t.notelen[0], 2 * 44100);
         }},
        {"l3 a1", [](const chiptune& t) { EXPECT_EQ(t.notelen[0], 3); }},
        {"a ", [](const chiptune& t) { EXPECT_EQ(t.notelen[0], 0); }},
        {"; a comment\nr2", [](const chiptune& t) { EXPECT_EQ(t.notelen[0], 2 * 44100); }},
        // Numbers beyond 32 bits wrap as unsigned.
        {"l4294967297 a5", [](const chiptune& t) { EXPECT_EQ(t.notelen[0], 5); }},
        {"o4294967296a1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].wavelength, 1604); }},
        {"w(4294967396)1", [](const chiptune& t) { EXPECT_EQ(t.specs[0].wavelength, 100); }},
        // A length beyond 32 bits is the longest length, not a wrapped one.
        {"l4000000000 a2",
         [maxlen](const chiptune& t) { EXPECT_EQ(std::uint32_t(t.notelen[0]), maxlen); }},
        {"l4294967295 a4294967295",
         [maxlen](const chiptune& t) { EXPECT_EQ(std::uint32_t(t.notelen[0]), maxlen); }},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.text);
        OneChannel one(c.text);
        EXPECT_EQ(one.out, "");
        c.check(*one.tune);
    }
}

TEST(ChannelLanguage, RingPartnerOwnNumberSwitchesOff) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0, 0, 0}, {"r1", "r1", "*0 r1 *2 r1"});
    chiptune t(path.c_str(), false);
    render(t, 2);
    // The single frame stops at this channel's first r1, so the partner is the 0 set by *0. Here 0
    // is another channel and is stored as it stands, while *0 read in channel 0 gives -1.
    EXPECT_EQ(t.ringwith[2], 0);
    EXPECT_EQ(t.ringwith[1], -1);
}

TEST(ChannelLanguage, NoteTimingFollowsTheLengthUnit) {
    OneChannel one("l22050 o4 V200 i.25 a2 r1 c#1", false, 0);
    chiptune& t = *one.tune;
    std::vector<short> pcm = render(t, 2 * 44100);
    EXPECT_EQ(t.specs[0].wavelength, 100);
    EXPECT_FALSE(t.resting[0]);
    // One frame past the a, the rest begins. Its 22050 frames are this one plus the 22049 rendered
    // next, so the frame after those is the first of c#.
    render(t, 2);
    EXPECT_TRUE(t.resting[0]);
    EXPECT_EQ(t.notelen[0], 22050);
    render(t, 2 * 22049);
    EXPECT_TRUE(t.resting[0]);
    render(t, 2);
    EXPECT_FALSE(t.resting[0]);
    EXPECT_EQ(t.specs[0].wavelength, 159);
}

TEST(ChannelLanguage, CarriageReturnIsInvalidSyntax) {
    OneChannel one("a1\r\nb1");
    EXPECT_EQ(one.out, "");
    CaptureStdout();
    // OneChannel already played the first of the 44100 frames of a1, so another 44100 reach the
    // point where reading goes on and meets the carriage return at position 2.
    render(*one.tune, 2 * 44100);
    EXPECT_EQ(GetCapturedStdout(), "ERROR: invalid syntax at character 2 of line 0 of channel 0\n");
}

struct ErrorCase {
    const char* text;
    const char* line; // expected console line without the channel part
};

// An error names the character the reader is looking at when it gives up, counting characters and
// lines from 0. In o6b#1 the accidental is read first, so the range error falls on the 1 at
// position 4; in o0c--#1 the three signs net to one flat below the lowest c, and the position is
// 6.
TEST(ChannelLanguage, ErrorsAreReportedAtTheLookAheadCharacter) {
    const std::string envelope =
        "use '/' to separate volume envelope rise/run or '~' to separate depth/width for "
        "tremolo; no spaces allowed between specifer and value";
    const std::string sweep =
        "use '/' to separate frequency sweep rise/run or '~' to separate depth/width for "
        "vibrato; no spaces allowed between specifer and value";
    const std::string pan = "panning should be a decimal value between 0 and 1 with a leading "
                            "decimal point, e.g. '.25' or '.5'";
    const std::string inflection =
        "inflection should be a decimal value between 0 and 1 with a leading decimal point, "
        "e.g. '.25' or '.5'; no spaces allowed between specifer and value";
    const struct {
        std::string text, msg;
        int chr, line;
    } cases[] = {
        {"o6b#1", "pitch out of range", 4, 0},
        {"o0c-1", "pitch out of range", 4, 0},
        {"o0c--#1", "pitch out of range", 6, 0},
        {"o2147483647 a1", "pitch out of range", 13, 0},
        {"o9999999999a", "pitch out of range", 12, 0},
        {"w150", "w takes positive int argument in ()s", 1, 0},
        {"w (1)1", "w takes positive int argument in ()s", 1, 0},
        {"w(150x", "must close w ()s", 5, 0},
        {"w(150 )", "must close w ()s", 5, 0},
        {"n5x", envelope, 2, 0},
        {"n-5 /3", envelope, 3, 0},
        {"s-5 3", sweep, 3, 0},
        {"S5", sweep, 2, 0},
        {"p25", pan, 1, 0},
        {"p .5", pan, 1, 0},
        {"i5", inflection, 1, 0},
        {"c 4", "invalid syntax", 2, 0},
        {"x", "invalid syntax", 0, 0},
        {"5", "invalid syntax", 0, 0},
        {"\ta1", "invalid syntax", 0, 0},
        {"a1\n  ;comment\n\nq", "invalid syntax", 0, 3},
        {"a1\nr1 ;x\n l1 t", "invalid syntax", 4, 2},
        {"a1#", "invalid syntax", 2, 0},
        {"h", "invalid syntax", 0, 0},
        {"J", "invalid syntax", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The error in channel 1, so the channel number is checked too.
        TempDir dir;
        // r9 keeps channel 0 resting for nine seconds, longer than the eight rendered, so it
        // prints nothing and the tune does not end early.
        std::string path = writescore(dir, "t", {0, 0}, {"r9", c.text});
        chiptune t(path.c_str(), false);
        CaptureStdout();
        for (int i = 0; i < 8; i++) render(t, 2 * 44100);
        EXPECT_EQ(GetCapturedStdout(), "ERROR: " + c.msg + " at character " +
                                           std::to_string(c.chr) + " of line " +
                                           std::to_string(c.line) + " of channel 1\n");
        EXPECT_FALSE(t.alive[1]);
        // An error closes the file, whereas a normal end without looping leaves it open.
        EXPECT_FALSE(t.channelfile[1].is_open());
    }
}

TEST(ChannelLanguage, FileEndingInsideWGivesNoError) {
    OneChannel bare("w");
    EXPECT_EQ(bare.out, "");
    // The end of the file is not treated as a wrong character, so the missing bracket passes
    // silently; the 150 already read stays in the channel, but no length follows and the note is 0
    // frames long.
    OneChannel open("w(150");
    EXPECT_EQ(open.out, "");
    EXPECT_EQ(open.spec().wavelength, 150);
    EXPECT_EQ(open.tune->notelen[0], 0);
    EXPECT_FALSE(open.tune->alive[0]);
    EXPECT_FALSE(open.tune->resting[0]);
}

TEST(ChannelLanguage, FileEndingBeforeASeparatorIsAnError) {
    // Here the end of the file does count as an error: the missing '/' or '~' is looked for at
    // position 2, one past the text.
    OneChannel envelope("n5");
    EXPECT_NE(envelope.out.find("ERROR: use '/' to separate volume envelope"), std::string::npos);
    EXPECT_NE(envelope.out.find("at character 2 of line 0 of channel 0"), std::string::npos);
    OneChannel panning("p");
    EXPECT_NE(panning.out.find("ERROR: panning should be"), std::string::npos);
}

TEST(ChannelLanguage, CommentAtTheEndOfTheFileEndsItNormally) {
    // At l1 the a lasts one frame, so four samples, two frames, take the reader through the
    // comment to the end of the file.
    OneChannel one("l1 a1 ;the end", false, 4);
    EXPECT_EQ(one.out, "");
    EXPECT_FALSE(one.tune->alive[0]);
    EXPECT_TRUE(one.tune->channelfile[0].is_open());
}

// An abandoned note leaves the channel as it was: after a rest it stays silent.
TEST(ChannelLanguage, AbandonedNoteChangesNothing) {
    OneChannel one("l10 o4 a1 r1 o6 b#1");
    chiptune& t = *one.tune;
    CaptureStdout();
    std::vector<short> pcm = render(t, 200);
    EXPECT_EQ(GetCapturedStdout(),
              "ERROR: pitch out of range at character 18 of line 0 of channel 0\n");
    EXPECT_TRUE(t.resting[0]);
    EXPECT_EQ(t.specs[0].wavelength, 100);
    // OneChannel used one of the 20 frames of a1 and r1, leaving 38 samples; from 40 on a b# that
    // had been started would be heard.
    for (int i = 40; i < 200; i++) EXPECT_EQ(pcm[i], 0) << i;
}

TEST(ChannelLanguage, LoopingChannelRestartsWithItsSettings) {
    OneChannel one("l100 a1 o4", true, 0);
    chiptune& t = *one.tune;
    render(t, 2);
    EXPECT_EQ(t.specs[0].wavelength, 200);
    render(t, 2 * 99);
    // The first frame after the note reopens the file; the next one reads it.
    render(t, 2);
    EXPECT_EQ(t.specs[0].wavelength, 200);
    render(t, 2);
    // The second pass plays in octave 4, set at the end of the first.
    EXPECT_EQ(t.specs[0].wavelength, 100);
    EXPECT_TRUE(t.alive[0]);
    EXPECT_TRUE(t.playing);
}

TEST(ChannelLanguage, ErrorOnALaterPassCountsLinesFromTheTop) {
    OneChannel one("l10\nb#1\no6", true, 0);
    CaptureStdout();
    int count = 0;
    render(*one.tune, 200, 1.0f, &count);
    EXPECT_EQ(GetCapturedStdout(),
              "ERROR: pitch out of range at character 2 of line 1 of channel 0\n");
    // Ten frames of the first pass, the frame that reopens the file, and the
    // frame in which the tune ends after the error.
    EXPECT_EQ(count, 24);
}

TEST(ChannelLanguage, SyntaxErrorEndsOneChannelWhileOthersLoop) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0, -1}, {"l100 a1 r1 x", "l100 a1"});
    chiptune t(path.c_str(), true);
    CaptureStdout();
    std::vector<short> pcm;
    for (int block = 0; block < 10; block++) {
        int count = 0;
        std::vector<short> b = render(t, 2000, 1.0f, &count);
        EXPECT_EQ(count, 2000);
        pcm.insert(pcm.end(), b.begin(), b.end());
    }
    EXPECT_EQ(GetCapturedStdout(),
              "ERROR: invalid syntax at character 11 of line 0 of channel 0\n");
    EXPECT_NE(pcm[0], 0);
    // The 100 frames of a1 and 100 of r1 are 400 samples. ASSERT stops at the first wrong sample
    // instead of reporting thousands; the zeros also mean that channel 1, made with -1, loops
    // unheard.
    for (size_t i = 400; i < pcm.size(); i++) ASSERT_EQ(pcm[i], 0) << i;
    EXPECT_TRUE(t.playing);
    EXPECT_TRUE(t.alive[1]);
}

TEST(ChannelLanguage, LoopingFileWithoutNotesEndsInsteadOfReopening) {
    // The text is eight characters long, so position 8 in the warning is the end of the file.
    OneChannel one("l100 o4 ", true, 0);
    chiptune& t = *one.tune;
    CaptureStdout();
    int count = 0;
    render(t, 2000, 1.0f, &count);
    EXPECT_EQ(GetCapturedStdout(),
              "WARNING: channel file starts no note or rest, so it is not repeated at character 8 "
              "of line 0 of channel 0\n");
    EXPECT_FALSE(t.channelfile[0].is_open());
    EXPECT_FALSE(t.alive[0]);
    EXPECT_FALSE(t.anyalive);
    // The channel's initial rest runs out and the tune ends.
    CaptureStdout();
    int total = count;
    // 88200 samples in blocks of 2000 need 45 calls, the last one partial; the limit of 50 keeps
    // the test finite if the tune never ends.
    for (int i = 0; i < 50 && count > 0; i++) {
        render(t, 2000, 1.0f, &count);
        total += count;
    }
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_FALSE(t.playing);
    EXPECT_EQ(total, 2 * 44100);
}

TEST(ChannelLanguage, LoopingEmptyFileEndsQuietly) {
    TempDir dir;
    std::string path = writescore(dir, "t", {0, 0}, {"", "l10 a1"});
    chiptune t(path.c_str(), true);
    CaptureStdout();
    int count = 0;
    render(t, 200, 1.0f, &count);
    EXPECT_EQ(GetCapturedStdout(), "");
    // Channel 1 still plays, so the block is full although channel 0 has closed its file. Unlike a
    // file with commands but no note, an empty one gives no warning.
    EXPECT_EQ(count, 200);
    EXPECT_FALSE(t.channelfile[0].is_open());
    EXPECT_TRUE(t.alive[1]);
}
