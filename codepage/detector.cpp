#include "codepage/detector.h"

#include "codepage/detector_model.h"
#include "codepage/rus_code.h"
#include "codepage/utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace detector {

namespace {

using ByteClasses = std::array<std::uint8_t, 256>; // cased class of every byte

// The single-byte readings, indexed like their TRusCode.
using SingleByteClasses = std::array<ByteClasses, kSingleByteCount>;

SingleByteClasses BuildByteClasses() {
    SingleByteClasses all{};
    for (int reading = 0; reading < kSingleByteCount; ++reading)
        for (int b = 0; b < 256; ++b) {
            const char32_t ch = b < 0x80 ? char32_t(b) : kUpperHalves[reading][b - 0x80];
            all[std::size_t(reading)][std::size_t(b)] = std::uint8_t(CasedClass(ClassOf(ch)));
        }
    return all;
}

const SingleByteClasses& ByteClassesOfReadings() {
    static const SingleByteClasses classes = BuildByteClasses();
    return classes;
}

constexpr bool IsLetter(int casedClass) {
    return casedClass < kLetterCount || casedClass >= kClassCount;
}

// UTF-8 read wrongly makes few characters of many bytes, so its reading must pay for what
// single-byte readings never show: a byte that is no part of a character costs more than any
// pair of the model, and so does a character of a script no Russian text has.
constexpr std::uint32_t kBrokenUtf8Cost = 24 * 16;
constexpr std::uint32_t kForeignCharCost = 12 * 16;

// Which reading wins when two read the same bytes as the same text: the commoner code page.
constexpr int kPreference[] = {rcWin, rcDos, rcKoi, rcMac, rcIso};
int PreferenceOf(int code) {
    for (int i = 0; i < int(std::size(kPreference)); ++i)
        if (kPreference[i] == code) return i;
    return int(std::size(kPreference));
}

// What every reading shares: the byte counts, and the cost of each ASCII character after
// another (a pair's cost depends on the two classes only, and Latin letters have no case).
struct Sample {
    std::array<std::uint32_t, 256> byteCounts{};
    std::uint64_t sharedCost = 0;
    std::uint32_t otherSteps = 0; // characters whose cost differs between readings
};

struct Candidate {
    int code = 0;
    int singleByte = -1; // index into kUpperHalves, or -1 for a reading of several bytes
    std::uint64_t cost = 0;
    std::uint64_t tailCost = 0; // of a character cut short at the end: ranks, but is no text
    std::uint32_t letters = 0;
    // UTF-8 whose bytes all make characters, some of several bytes: text by its very form,
    // whatever its language.
    bool wellFormedUtf8 = false;
    double bitsPerChar = 0;
    double posterior = 0;
    double confidence = 0;
};

using SingleByteCosts = std::array<std::uint64_t, kSingleByteCount>;

// All single-byte readings in one pass: each is a chain of dependent look-ups, so running
// them side by side keeps the processor busy.
SingleByteCosts ScoreSingleByteReadings(QByteArrayView bytes) {
    const SingleByteClasses& classes = ByteClassesOfReadings();
    std::array<std::array<std::uint8_t, kSingleByteCount>, 256> classesOfByte{};
    for (int b = 0; b < 256; ++b)
        for (int r = 0; r < kSingleByteCount; ++r)
            classesOfByte[std::size_t(b)][std::size_t(r)] = classes[std::size_t(r)][std::size_t(b)];
    const Step* steps = ScoringSteps();
    SingleByteCosts costs{};
    std::array<int, kSingleByteCount> states;
    states.fill(kStartState);
    for (const char c : bytes) {
        const auto& byteClasses = classesOfByte[static_cast<unsigned char>(c)];
        for (std::size_t r = 0; r < kSingleByteCount; ++r) {
            const Step& step = StepOf(steps, states[r], byteClasses[r]);
            costs[r] += step.cost;
            states[r] = step.next;
        }
    }
    return costs;
}

Sample Measure(QByteArrayView bytes) {
    Sample sample;
    const ByteClasses& ascii = ByteClassesOfReadings()[0];
    const Step* steps = ScoringSteps();
    unsigned char previous = '\n';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        ++sample.byteCounts[b];
        if ((previous | b) < 0x80)
            sample.sharedCost += StepOf(steps, ascii[previous], ascii[b]).cost;
        else ++sample.otherSteps;
        previous = b;
    }
    return sample;
}

// Classes of the characters up to the end of Cyrillic looked up directly, the rest by
// halving: the characters of a UTF-8 text are mostly in that range.
constexpr char32_t kDirectClasses = 0x500;
std::uint8_t FastClassOf(char32_t ch) {
    static const std::array<std::uint8_t, kDirectClasses> direct = [] {
        std::array<std::uint8_t, kDirectClasses> table{};
        for (char32_t c = 0; c < kDirectClasses; ++c) table[c] = ClassOf(c);
        return table;
    }();
    return ch < kDirectClasses ? direct[ch] : ClassOf(ch);
}

// After this many broken sequences the bytes are plainly not UTF-8; the rest is charged at
// the rate of what was scored, which keeps a single-byte text from paying for the reading.
constexpr int kBrokenEnough = 16;

// UTF-8 scored over the characters it decodes, as a single-byte reading over its bytes.
// `steps` counts the characters scored that are not ASCII after ASCII.
Candidate ScoreUtf8(QByteArrayView bytes, std::uint32_t& steps) {
    Candidate c;
    c.code = rcUtf8;
    const Step* scoring = ScoringSteps();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    int state = kStartState;
    bool previousAscii = true;
    int broken = 0;
    qsizetype multiByte = 0;
    qsizetype at = 0;
    if (bytes.startsWith(utf8::kByteOrderMark)) at = utf8::kByteOrderMark.size();
    const qsizetype start = at;
    while (at < bytes.size()) {
        const utf8::Decoded d = utf8::DecodeOne(in + at, bytes.size() - at);
        if (d.cut) {
            // The bytes end inside a character: a file cut at the limit may, but single
            // bytes at the end of a short text must not be free.
            c.tailCost = StepOf(scoring, state, kOtherClass).cost + kForeignCharCost;
            c.cost += c.tailCost;
            break;
        }
        at += d.length;
        const std::uint8_t cls = d.broken ? std::uint8_t(kOtherClass) : FastClassOf(d.ch);
        const int cased = CasedClass(cls);
        const Step& step = StepOf(scoring, state, cased);
        c.cost += step.cost;
        state = step.next;
        if (d.broken) c.cost += kBrokenUtf8Cost;
        else if (cls == kOtherClass && d.ch >= 0x80) c.cost += kForeignCharCost;
        if (d.broken) ++broken;
        else if (d.length > 1) ++multiByte;
        if (IsLetter(cased)) ++c.letters;
        const bool ascii = !d.broken && d.ch < 0x80;
        if (!(ascii && previousAscii)) ++steps;
        previousAscii = ascii;
        if (broken == kBrokenEnough && at < bytes.size()) {
            const double rest = double(bytes.size() - at) / double(at - start);
            c.cost += std::uint64_t(double(c.cost) * rest);
            steps += std::uint32_t(double(steps) * rest);
            break;
        }
    }
    c.wellFormedUtf8 = broken == 0 && multiByte > 0;
    return c;
}

bool ReadSame(const Candidate& a, const Candidate& b, const Sample& sample) {
    if (a.singleByte < 0 || b.singleByte < 0) return false;
    for (int byte = 0x80; byte < 0x100; ++byte)
        if (sample.byteCounts[std::size_t(byte)] != 0 &&
            kUpperHalves[a.singleByte][byte - 0x80] != kUpperHalves[b.singleByte][byte - 0x80])
            return false;
    return true;
}

// The scores are bits of a letter-pair model; pairs in a text are not independent, so the
// evidence is softened before it is turned into odds.
constexpr double kBitsPerOddsBit = 3.0;
// A reading of real Russian costs about 3.5…6 bits a character where its bytes are not ASCII;
// past these bounds it looks less and less like text at all.
constexpr double kPlausibleBits = 6.0;
constexpr double kImplausibleBits = 8.5;

double Plausibility(double bitsPerChar) {
    if (bitsPerChar <= kPlausibleBits) return 1.0;
    if (bitsPerChar >= kImplausibleBits) return 0.0;
    return (kImplausibleBits - bitsPerChar) / (kImplausibleBits - kPlausibleBits);
}

void Rank(std::vector<Candidate>& candidates, const Sample& sample) {
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.cost != b.cost) return a.cost < b.cost;
        return PreferenceOf(a.code) < PreferenceOf(b.code);
    });
    const double bestCost = double(candidates.front().cost);
    double total = 0;
    for (Candidate& c : candidates) {
        c.posterior = std::exp2(-(double(c.cost) - bestCost) / 16.0 / kBitsPerOddsBit);
        total += c.posterior;
    }
    for (Candidate& c : candidates) c.posterior /= total;
    // A reading that shows the same text as another is right whenever that one is.
    for (Candidate& c : candidates) {
        c.confidence = 0;
        for (const Candidate& other : candidates)
            if (&other == &c || ReadSame(c, other, sample)) c.confidence += other.posterior;
        const double plausible = c.wellFormedUtf8 ? 1.0 : Plausibility(c.bitsPerChar);
        c.confidence = std::min(1.0, c.confidence * plausible);
    }
}

} // namespace

bool LooksLikeRtf(QByteArrayView bytes) {
    qsizetype at = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) at = 3;
    while (at < bytes.size() && at < 64 &&
           (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return bytes.sliced(at).startsWith("{\\rtf");
}

Detection DetectCodePage(QByteArrayView bytes) {
    bytes = bytes.first(std::min(bytes.size(), kDetectLimit));
    const Sample sample = Measure(bytes);

    // Each reading the program offers: the single-byte code pages over their bytes, UTF-8
    // over the characters it decodes, both through the same model.
    std::vector<Candidate> candidates;
    const SingleByteClasses& classes = ByteClassesOfReadings();
    const SingleByteCosts costs = ScoreSingleByteReadings(bytes);
    for (int reading = 0; reading < kSingleByteCount; ++reading) {
        Candidate c;
        c.code = reading;
        c.singleByte = reading;
        c.cost = costs[std::size_t(reading)];
        for (int b = 0x80; b < 0x100; ++b)
            if (IsLetter(classes[std::size_t(reading)][std::size_t(b)]))
                c.letters += sample.byteCounts[std::size_t(b)];
        candidates.push_back(c);
    }
    std::uint32_t utf8Steps = 0;
    candidates.push_back(ScoreUtf8(bytes, utf8Steps));

    Detection detection;
    for (Candidate& c : candidates) {
        detection.hasCyrillic = detection.hasCyrillic || c.letters > 0;
        const std::uint32_t steps = c.code == rcUtf8 ? utf8Steps : sample.otherSteps;
        const std::uint64_t textCost = c.cost - c.tailCost;
        c.bitsPerChar = steps == 0 || textCost < sample.sharedCost
                            ? 0.0
                            : double(textCost - sample.sharedCost) / 16.0 / steps;
    }
    Rank(candidates, sample);
    if (!detection.hasCyrillic)
        for (Candidate& c : candidates) c.confidence = 0;

    const bool rtf = LooksLikeRtf(bytes);
    if (rtf) detection.ranked.push_back({rcRtf, 0.0, 1.0});
    for (const Candidate& c : candidates)
        detection.ranked.push_back({c.code, c.bitsPerChar, rtf ? 0.0 : c.confidence});
    return detection;
}

} // namespace detector
