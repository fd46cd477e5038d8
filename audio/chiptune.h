#pragma once
// One score being played: a score directory (channels.txt and one channel file
// per channel in the chiptune language), read a few characters at a time while
// it renders into 16-bit interleaved stereo PCM at 44100 frames a second.
//
// A tune is never rewound: its owner deletes it and builds a new one.  It keeps
// every bit of its state in its own fields, so two tunes of one directory are
// independent.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace synth {
class sinememory;
class panweights;
} // namespace synth

// Wave codes of channels.txt: the generator that sounds a channel.
enum { wavesquare = 0, wavetri = 1, wavenoise = 2, wavesine = 3, waveptri = 4 };

constexpr int maxchannels = 8;
// Longest accepted directory string.
constexpr int maxpathlen = 256;
// Frames a second of everything the synthesiser renders.
constexpr int samplerate = 44100;

// 'A' to 'Z' become 'a' to 'z'; everything else is returned unchanged.
char lcase(char c);

class chiptune {
  public:
    // The synthesis state of one channel.
    struct notespec {
        std::uint32_t notetime = 0;    // frames since the note or rest began
        std::int32_t wavelength = 100; // base period of the note in frames
        std::uint32_t volrun = 1;      // envelope run or tremolo width (0 counts as 1)
        std::uint32_t freqrun = 1;     // sweep run or vibrato width (0 counts as 1)
        std::uint32_t cyclepos = 0;    // frames into the current waveform cycle
        std::uint32_t cyclelen = 100;  // frames of the current waveform cycle
        float inflection = 0.5f;       // pulse duty, triangle peak, sine split
        std::int32_t freqrise = 0;     // sweep rise or vibrato depth in frames
        std::int8_t volrise = 0;       // envelope rise or tremolo depth
        std::uint8_t volume = 128;     // base amplitude
        std::uint8_t amplitude = 128;  // amplitude after the envelope
        bool tremolo = false;
        bool vibrato = false;
        std::uint8_t noisebit = 1; // current level of the noise generator
    };

    // Opens the score directory `dir` (the callers end it with '/').  A
    // directory that cannot be used gives an empty tune; the reasons go to the
    // console.  `loop` makes every channel file start again at its end.
    chiptune(const char* dir, bool loop);
    ~chiptune();
    chiptune(const chiptune&) = delete;
    chiptune& operator=(const chiptune&) = delete;

    // The directory had a usable channels.txt (at least one channel).
    bool hasData() const { return numchannels > 0; }
    // The tune produces no more sound.
    bool done() const { return !playing; }

    // (Re)opens stream `i` of `files` on the file `name`; a file that cannot
    // be opened is reported on standard error and leaves the stream failed.
    static void openchannel(std::ifstream* files, int i, const char* name);
    // Reports an error of channel `ch`'s file at character `chr` of line
    // `line` on standard output and ends that channel's reading for good.
    void bitch(const char* msg, int line, int chr, int ch);
    // Reports a warning in the same form; the channel reads on.
    void whine(const char* msg, int line, int chr, int ch);
    // `v` clamped to 0..255.
    static int tobyte(int v);

    // Renders the next n/2 stereo frames into `buffer` at output level `vol`
    // and returns the number of samples rendered before the tune ended: n
    // while it plays on, fewer in the call in which it ends, 0 afterwards.
    // The samples after the returned count are 0.
    int parse16(short* buffer, int n, float vol);
    // The renderer behind parse16; with `sixteenbit` false it writes unsigned
    // 8-bit samples instead.
    int parse(void* buffer, int n, float vol, bool sixteenbit);

    // The generators: each advances its channel's waveform by one frame and
    // returns the channel's sample for it.
    std::uint8_t square(notespec& s);
    std::uint8_t tri(notespec& s);
    std::uint8_t noise(notespec& s);
    std::uint8_t sine(notespec& s);
    std::uint8_t ptri(notespec& s);

    std::int32_t numchannels = 0; // 0 is an empty tune
    char path[maxpathlen + 1] = {};
    std::ifstream channelfile[maxchannels];
    // Per channel, numchannels entries each (none for an empty tune).
    std::unique_ptr<std::int32_t[]> waves;
    bool loop = false;
    std::unique_ptr<char[]> current; // look-ahead character of the reader
    std::unique_ptr<std::int32_t[]> linenum;
    std::unique_ptr<std::int32_t[]> charnum;
    std::unique_ptr<notespec[]> specs;
    std::unique_ptr<std::int32_t[]> lenunit; // frames per length count
    std::unique_ptr<float[]> pan;            // 0 left .. 1 right
    std::unique_ptr<std::int32_t[]> octave;
    std::unique_ptr<std::int32_t[]> notelen; // compared as unsigned
    std::unique_ptr<bool[]> sounding;
    std::unique_ptr<bool[]> resting;
    std::unique_ptr<bool[]> alive;
    std::unique_ptr<std::int32_t[]> ringwith; // -1 for none
    // A note or rest started since the channel file was last (re)opened: a
    // looping file that starts none is not opened again.
    std::unique_ptr<bool[]> passplayed;
    // Remembered sine values of the sine channels (a cache, not state).
    std::unique_ptr<synth::sinememory[]> sines;
    // Each channel's contributions at its pan (a cache, not state).
    std::unique_ptr<synth::panweights[]> panweight;
    bool playing = false;
    bool anyalive = false;

  private:
    void allocate();
    // The name of channel ch's file.
    std::string channelname(int ch) const;
    void readingpass();
    void readchannel(int ch);
    void restartchannel(int ch);
    // Reads the next character of channel ch into its look-ahead.
    void consume(int ch);
    // Consumes a line end.
    void consumeline(int ch);
    std::uint32_t readnumber(int ch);
    float readfraction(int ch);
    void fail(int ch, const char* msg);
    void note(int ch, int semitone);
    void wavenote(int ch);
    void rest(int ch);
    void startsounding(int ch, std::uint32_t lengthcount);
    void envelope(int ch);
    void sweep(int ch);
    void fractioncommand(int ch, float& target, const char* msg);
    // Renders one synthesis frame; returns whether every channel still sounds.
    // `wholelevel`: vol is a whole number of at most 64 (exact integer sums).
    bool frame(int& left, int& right, float vol, bool wholelevel);
    // Frames from now until the first note or rest ends, that frame included.
    int spanlength() const;
    // Renders `frames` frames of a span at a whole output level into the
    // wide sums `left` and `right`.
    void renderspan(int frames, int level, std::int32_t* left, std::int32_t* right);
};
