/*
 * Looks up character classes and builds, on first use, the step table of the scoring machine. For
 * every state (previous cased class plus a sentence-start flag) and every next cased class, a step
 * costs the pair cost of the two uncased classes, plus a case cost when the next class is a
 * letter. The next state records the new cased class and whether a sentence starts or is kept
 * there.
 */
#include "codepage/detector_model.h"

#include <algorithm>
#include <array>

namespace detector {

// lower_bound needs kClassedChars sorted by character; a character above 0xFFFF never matches and
// falls to the other class.
std::uint8_t ClassOf(char32_t ch) {
    const ClassedChar* end = kClassedChars + kClassedCharCount;
    const ClassedChar* at = std::lower_bound(
        kClassedChars, end, ch, [](const ClassedChar& c, char32_t key) { return c.ch < key; });
    return at != end && at->ch == ch ? at->cls : std::uint8_t(kOtherClass);
}

namespace {

using StepTable = std::array<Step, kStateCount * kCasedClassCount>;

struct Cased {
    int cls;
    bool upper;
};
// For example, cased class 70 gives {5, true}, and 5 gives {5, false}.
Cased Uncase(int casedClass) {
    return casedClass >= kClassCount ? Cased{casedClass - kClassCount, true}
                                     : Cased{casedClass, false};
}

StepTable BuildSteps() {
    StepTable steps{};
    for (int state = 0; state < kStateCount; ++state) {
        const bool sentenceStart = state >= kCasedClassCount;
        const Cased previous = Uncase(state % kCasedClassCount);
        // The row of kCaseCost: a preceding letter decides by its case, even at a sentence start;
        // otherwise 0 at a sentence start and 1 after another non-letter.
        const int caseContext = previous.cls < kLetterCount ? (previous.upper ? 3 : 2)
                                : sentenceStart             ? 0
                                                            : 1;
        for (int casedClass = 0; casedClass < kCasedClassCount; ++casedClass) {
            const Cased next = Uncase(casedClass);
            unsigned cost = kPairCost[previous.cls][next.cls];
            if (next.cls < kLetterCount) cost += kCaseCost[caseContext][next.upper ? 1 : 0];
            // The start flag moves the next state up by kCasedClassCount (98), so that states fit
            // in the byte of Step.
            const bool nextStart =
                kStartsSentence[next.cls] || (sentenceStart && kKeepsSentenceStart[next.cls]);
            steps[std::size_t(state * kCasedClassCount + casedClass)] = {
                std::uint16_t(cost), std::uint8_t(casedClass + (nextStart ? kCasedClassCount : 0))};
        }
    }
    return steps;
}

} // namespace

const Step* ScoringSteps() {
    static const StepTable steps = BuildSteps();
    return steps.data();
}

} // namespace detector
