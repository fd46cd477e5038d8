// The channel language, read one character at a time with one character of
// look-ahead (`current`) while the tune renders.  No tokens, no going back:
// an error is found when the reader reaches it, so a channel plays every note
// before its first error.
//
//   c d e f g a b  note: letter, any '#' (up) and '-' (down), length count
//   w(N)D          note of wavelength N frames, D length counts
//   rD             rest of D length counts
//   lN oN vN       length unit in frames, octave, volume (mod 256)
//   n[-]R/U n[-]R~U  volume envelope: step R every U frames / tremolo
//   s[-]R/U s[-]R~U  frequency sweep / vibrato
//   p.F i.F        pan (0 left, 1 right), inflection
//   *N             ring-modulate with channel N (own number: off)
//   ; ...          comment to the line end
//   blank, newline
// Letters may be capitals.  Numbers are plain digit runs (empty is 0).

#include "audio/chiptune.h"

#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

// Wavelengths in frames of C of octave 0 (index 0) to B of octave 6 (83).
constexpr std::int32_t pitcharray[84] = {
    2697, 2546, 2403, 2267, 2140, 2020, 1907, 1800, 1699, 1604, 1513, 1429, // 0
    1349, 1273, 1201, 1134, 1070, 1010, 954,  900,  850,  802,  757,  714,  // 1
    674,  636,  601,  567,  535,  505,  477,  450,  425,  401,  378,  357,  // 2
    337,  318,  300,  283,  268,  253,  238,  225,  212,  200,  189,  179,  // 3
    169,  159,  150,  142,  134,  126,  119,  113,  106,  100,  95,   89,   // 4
    84,   80,   75,   71,   67,   63,   60,   56,   53,   50,   47,   45,   // 5
    42,   40,   38,   35,   33,   32,   30,   28,   27,   25,   24,   22,   // 6
};

const char* const msgpitch = "pitch out of range";
const char* const msgwopen = "w takes positive int argument in ()s";
const char* const msgwclose = "must close w ()s";
const char* const msgenvelope =
    "use '/' to separate volume envelope rise/run or '~' to separate depth/width for tremolo; "
    "no spaces allowed between specifer and value";
const char* const msgsweep =
    "use '/' to separate frequency sweep rise/run or '~' to separate depth/width for vibrato; "
    "no spaces allowed between specifer and value";
const char* const msgpan = "panning should be a decimal value between 0 and 1 with a leading "
                           "decimal point, e.g. '.25' or '.5'";
const char* const msginflection =
    "inflection should be a decimal value between 0 and 1 with a leading decimal point, e.g. "
    "'.25' or '.5'; no spaces allowed between specifer and value";
const char* const msgsyntax = "invalid syntax";
const char* const msgnoloop = "channel file starts no note or rest, so it is not repeated";

bool isdigitchar(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void chiptune::consume(int ch) {
    char c;
    // A failed read leaves the look-ahead as it was.
    if (channelfile[ch].get(c)) {
        current[ch] = c;
        alive[ch] = true;
    } else {
        alive[ch] = false;
    }
    charnum[ch]++;
}

void chiptune::consumeline(int ch) {
    consume(ch);
    linenum[ch]++;
    charnum[ch] = 0;
}

// Digits wrap as unsigned 32-bit arithmetic.
std::uint32_t chiptune::readnumber(int ch) {
    std::uint32_t v = 0;
    while (alive[ch] && isdigitchar(current[ch])) {
        v = v * 10u + std::uint32_t(current[ch] - '0');
        consume(ch);
    }
    return v;
}

float chiptune::readfraction(int ch) {
    float value = 0.0f;
    float step = 0.1f;
    while (alive[ch] && isdigitchar(current[ch])) {
        value += float(current[ch] - '0') * step;
        step *= 0.1f;
        consume(ch);
    }
    return value;
}

void chiptune::fail(int ch, const char* msg) {
    bitch(msg, linenum[ch], charnum[ch], ch);
}

// A length beyond 32 bits becomes the longest length.
void chiptune::startsounding(int ch, std::uint32_t lengthcount) {
    std::uint64_t len = std::uint64_t(std::uint32_t(lenunit[ch])) * lengthcount;
    if (len > std::numeric_limits<std::uint32_t>::max())
        len = std::numeric_limits<std::uint32_t>::max();
    notelen[ch] = std::int32_t(std::uint32_t(len));
    sounding[ch] = true;
    specs[ch].notetime = 0;
    passplayed[ch] = true;
}

// An abandoned note (an error before its length) changes no setting.
void chiptune::note(int ch, int semitone) {
    consume(ch);
    std::int64_t index = std::int64_t(octave[ch]) * 12 + semitone;
    while (alive[ch] && (current[ch] == '#' || current[ch] == '-')) {
        index += current[ch] == '#' ? 1 : -1;
        consume(ch);
    }
    if (index < 0 || index > 83) {
        fail(ch, msgpitch);
        return;
    }
    std::uint32_t length = readnumber(ch);
    notespec& s = specs[ch];
    resting[ch] = false;
    s.wavelength = pitcharray[index];
    startsounding(ch, length);
    // Mid-cycle notes keep the cycle running to its end, so notes join
    // without a click; only a cycle of 0 or 1 frames starts afresh.
    if (s.cyclelen < 2) {
        s.cyclepos = 0;
        s.cyclelen = 1;
    }
}

void chiptune::wavenote(int ch) {
    consume(ch);
    // At the end of the file there is nothing left to complain about.
    if (alive[ch] && current[ch] != '(') {
        fail(ch, msgwopen);
        return;
    }
    consume(ch);
    std::uint32_t wavelength = readnumber(ch);
    if (alive[ch] && current[ch] != ')') {
        fail(ch, msgwclose);
        return;
    }
    consume(ch);
    std::uint32_t length = readnumber(ch);
    notespec& s = specs[ch];
    resting[ch] = false;
    s.wavelength = std::int32_t(wavelength);
    startsounding(ch, length);
    if (s.cyclelen < 2) {
        s.cyclepos = 0;
        s.cyclelen = 1;
    }
}

// A rest leaves the waveform cycle where it is.
void chiptune::rest(int ch) {
    consume(ch);
    std::uint32_t length = readnumber(ch);
    resting[ch] = true;
    startsounding(ch, length);
}

void chiptune::envelope(int ch) {
    consume(ch);
    bool negative = current[ch] == '-';
    if (negative) consume(ch);
    std::uint32_t rise = readnumber(ch);
    if (current[ch] != '/' && current[ch] != '~') {
        fail(ch, msgenvelope);
        return;
    }
    bool tremolo = current[ch] == '~';
    consume(ch);
    std::uint32_t run = readnumber(ch);
    notespec& s = specs[ch];
    s.tremolo = tremolo;
    std::int8_t r = std::int8_t(std::uint8_t(rise & 0xffu));
    s.volrise = negative ? std::int8_t(std::uint8_t(-int(r) & 0xff)) : r;
    s.volrun = run;
}

void chiptune::sweep(int ch) {
    consume(ch);
    bool negative = current[ch] == '-';
    if (negative) consume(ch);
    std::uint32_t rise = readnumber(ch);
    if (current[ch] != '/' && current[ch] != '~') {
        fail(ch, msgsweep);
        return;
    }
    bool vibrato = current[ch] == '~';
    consume(ch);
    std::uint32_t run = readnumber(ch);
    notespec& s = specs[ch];
    s.vibrato = vibrato;
    s.freqrise = std::int32_t(negative ? 0u - rise : rise);
    s.freqrun = run;
}

void chiptune::fractioncommand(int ch, float& target, const char* msg) {
    consume(ch);
    if (current[ch] != '.') {
        fail(ch, msg);
        return;
    }
    consume(ch);
    target = readfraction(ch);
}

void chiptune::readchannel(int ch) {
    std::ifstream& f = channelfile[ch];
    while (f.is_open() && !f.fail() && alive[ch] && !sounding[ch]) {
        switch (lcase(current[ch])) {
        case 'c':
            note(ch, 0);
            break;
        case 'd':
            note(ch, 2);
            break;
        case 'e':
            note(ch, 4);
            break;
        case 'f':
            note(ch, 5);
            break;
        case 'g':
            note(ch, 7);
            break;
        case 'a':
            note(ch, 9);
            break;
        case 'b':
            note(ch, 11);
            break;
        case 'w':
            wavenote(ch);
            break;
        case 'r':
            rest(ch);
            break;
        case 'l':
            consume(ch);
            lenunit[ch] = std::int32_t(readnumber(ch));
            break;
        case 'o':
            consume(ch);
            octave[ch] = std::int32_t(readnumber(ch));
            break;
        case 'v':
            consume(ch);
            specs[ch].volume = std::uint8_t(readnumber(ch) % 256u);
            break;
        case 'n':
            envelope(ch);
            break;
        case 's':
            sweep(ch);
            break;
        case 'p':
            fractioncommand(ch, pan[ch], msgpan);
            break;
        case 'i':
            fractioncommand(ch, specs[ch].inflection, msginflection);
            break;
        case '*': {
            consume(ch);
            std::int32_t partner = std::int32_t(readnumber(ch));
            ringwith[ch] = partner == ch ? -1 : partner;
            break;
        }
        case ';':
            consume(ch);
            while (alive[ch] && current[ch] != '\n') consume(ch);
            consumeline(ch);
            break;
        case ' ':
            consume(ch);
            break;
        case '\n':
            consumeline(ch);
            break;
        default:
            fail(ch, msgsyntax);
            break;
        }
    }
}

// A looping channel whose file ended normally reads it again from the top in
// the next reading pass, with every setting carried over.  A pass that
// started no note or rest would be reopened at once, forever: such a file ends.
void chiptune::restartchannel(int ch) {
    std::ifstream& f = channelfile[ch];
    if (!passplayed[ch]) {
        if (linenum[ch] > 0 || charnum[ch] > 0) whine(msgnoloop, linenum[ch], charnum[ch], ch);
        f.close();
        return;
    }
    f.close();
    openchannel(channelfile, ch, channelname(ch).c_str());
    char c = 0;
    alive[ch] = !f.fail() && f.get(c);
    if (alive[ch])
        current[ch] = c;
    else
        f.close();
    linenum[ch] = 0;
    charnum[ch] = 0;
    passplayed[ch] = false;
}

void chiptune::readingpass() {
    for (int ch = 0; ch < numchannels; ch++) {
        readchannel(ch);
        if (!alive[ch]) {
            if (loop && channelfile[ch].is_open()) restartchannel(ch);
            bool any = false;
            for (int i = 0; i < numchannels; i++) any = any || alive[i];
            anyalive = any;
        }
    }
}
