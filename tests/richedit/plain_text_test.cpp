/*
 * Checks TPlainText against a single QString model. ExpectSameText asks the store every question
 * (length, lines, pieces, characters, slices) and compares each answer with one computed from the
 * string. Texts are drawn from fixed seeds, built in chunks, and then edited through Replace,
 * ReplaceEach and ReplaceRanges, with each edit also applied to the model. Any disagreement in
 * positions, line starts or piece layout therefore fails at or soon after the edit that caused it.
 */
#include "richedit/plain_text.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The line starts of a text kept as one string: what TPlainText must answer.
std::vector<int> LineStarts(const QString& text) {
    // A line starts at 0 and after each '\n'. For example, "a\n" gives {0, 2}: two lines, the
    // second empty.
    std::vector<int> starts{0};
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == u'\n') starts.push_back(i + 1);
    return starts;
}

// Compares every answer of the store with the same question asked of one string.
void ExpectSameText(const TPlainText& text, const QString& model, std::mt19937& random,
                    const char* where) {
    SCOPED_TRACE(where);
    // ASSERTs stop the helper before later steps index `starts` with sizes that already disagree.
    ASSERT_EQ(text.Length(), model.size());
    const std::vector<int> starts = LineStarts(model);
    ASSERT_EQ(text.LineCount(), int(starts.size()));
    ASSERT_EQ(text.Text(), model);

    // The pieces: in order, none empty but the one of an empty text, none too long.
    ASSERT_GE(text.PieceCount(), 1);
    // The pieces must tile the text: each PieceStart equals the total size of the pieces before
    // it, and PieceOf at a piece's first position names that piece, not the one before.
    int position = 0;
    for (int p = 0; p < text.PieceCount(); ++p) {
        ASSERT_EQ(text.PieceStart(p), position) << p;
        ASSERT_TRUE(text.PieceCount() == 1 || !text.Piece(p).isEmpty()) << p;
        ASSERT_LE(text.Piece(p).size(), 128 * 1024) << p;
        ASSERT_EQ(text.PieceOf(position), p);
        position += int(text.Piece(p).size());
    }
    ASSERT_EQ(position, model.size());
    // The end position belongs to the last piece, not to a piece past it.
    ASSERT_EQ(text.PieceOf(model.size()), text.PieceCount() - 1);

    // Positions: the ends, each piece's edges, and a few anywhere.
    std::vector<int> positions{0, int(model.size())};
    for (int p = 0; p < text.PieceCount(); ++p) {
        positions.push_back(text.PieceStart(p));
        // The position just before each piece start is checked too, because a lookup off by one at
        // a boundary shows up there.
        positions.push_back(std::max(0, text.PieceStart(p) - 1));
    }
    std::uniform_int_distribution<int> anywhere(0, int(model.size()));
    for (int i = 0; i < 20; ++i) positions.push_back(anywhere(random));
    for (const int at : positions) {
        const int line =
            int(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
        ASSERT_EQ(text.LineOf(at), line) << "position " << at;
        // At past the last character must give '\0'.
        ASSERT_EQ(text.At(at), at < model.size() ? model[at] : QChar(u'\0')) << at;
    }
    // Lines: the first, the last, and a few between.
    std::vector<int> lines{0, int(starts.size()) - 1};
    std::uniform_int_distribution<int> anyLine(0, int(starts.size()) - 1);
    for (int i = 0; i < 20; ++i) lines.push_back(anyLine(random));
    for (const int line : lines) {
        const int start = starts[size_t(line)];
        // The line's length leaves out its '\n': with start 0 and next start 6 the length is 5.
        // The last line runs to the end of the model.
        const int end = line + 1 < int(starts.size()) ? starts[size_t(line) + 1] - 1 : model.size();
        ASSERT_EQ(text.LineStart(line), start) << "line " << line;
        ASSERT_EQ(text.LineLength(line), end - start) << "line " << line;
    }
    // Line numbers out of range on either side give -1.
    ASSERT_EQ(text.LineStart(int(starts.size())), -1);
    ASSERT_EQ(text.LineStart(-1), -1);
    const int from = anywhere(random);
    // The 300 characters from a random start may run past the end; QString::mid clips them, so Mid
    // must clip the same way.
    ASSERT_EQ(text.Mid(from, 300), model.mid(from, 300));
}

// Random characters: Cyrillic and Latin letters, blanks, and line breaks `breakEvery`
// characters on average (none for 0).
QString RandomText(std::mt19937& random, int size, int breakEvery) {
    static const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяABCxyz ,.");
    std::uniform_int_distribution<int> letter(0, int(letters.size()) - 1);
    // A '\n' comes with probability 1/breakEvery. std::max keeps the distribution's range valid
    // when breakEvery is 0, where it is never consulted.
    std::uniform_int_distribution<int> lineBreak(0, std::max(1, breakEvery) - 1);
    QString text;
    text.reserve(size);
    for (int i = 0; i < size; ++i)
        text.append(breakEvery > 0 && lineBreak(random) == 0 ? QChar(u'\n')
                                                             : letters[letter(random)]);
    return text;
}

// The text is appended in slices of `chunk`, with the last slice shorter. For example, 500000
// characters with chunk 333333 are appended as 333333 and then 166667.
TPlainText Built(const QString& text, int chunk) {
    TPlainText::Builder builder;
    for (int at = 0; at < text.size(); at += chunk)
        builder.Append(QStringView(text).mid(at, chunk));
    return builder.Finish();
}

TEST(PlainText, EmptyTextHasOneEmptyLine) {
    const TPlainText text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.LineCount(), 1);
    EXPECT_EQ(text.LineStart(0), 0);
    EXPECT_EQ(text.LineLength(0), 0);
    EXPECT_EQ(text.LineStart(1), -1);
    EXPECT_EQ(text.LineOf(5), 0);
    EXPECT_EQ(text.At(0), QChar(u'\0'));
    EXPECT_EQ(text.Text(), QString());
    EXPECT_EQ(text.PieceCount(), 1);
    EXPECT_TRUE(text.Piece(0).isEmpty());
    EXPECT_EQ(TPlainText::Builder().Finish().Text(), QString());
}

TEST(PlainText, LinesOfASmallText) {
    TPlainText text;
    text.Replace(0, 0, u"first\n\nthird line\n");
    EXPECT_EQ(text.LineCount(), 4);
    const struct {
        int position, line;
    } positions[] = {{0, 0}, {5, 0}, {6, 1}, {7, 2}, {17, 2}, {18, 3}, {500, 3}, {-3, 0}};
    for (auto p : positions) EXPECT_EQ(text.LineOf(p.position), p.line) << p.position;
    EXPECT_EQ(text.LineText(2), "third line");
    EXPECT_EQ(text.LineText(3), "");
    EXPECT_EQ(text.LineText(4), "");
    // Replace returns what it removed, here the 6 characters from 3 through 8.
    EXPECT_EQ(text.Replace(3, 6, u"-"), "st\n\nth");
    EXPECT_EQ(text.Text(), "fir-ird line\n");
    // The position -5 is clamped to 0 and the 2 characters are counted from there, so "fi" goes.
    // Position 100 is clamped to the end, so nothing is removed and "!" is appended.
    EXPECT_EQ(text.Replace(-5, 2, u"F"), "fi");
    EXPECT_EQ(text.Replace(100, 5, u"!"), "");
    EXPECT_EQ(text.Text(), "Fr-ird line\n!");
    // The text put in may be the text's own characters.
    text.Replace(3, 0, text.Piece(0).sliced(2, 10));
    EXPECT_EQ(text.Text(), "Fr--ird line\nird line\n!");
    EXPECT_EQ(text.LineCount(), 3);
}

// Thousands of random edits, small and large, against the same edits on one string.
TEST(PlainText, RandomEditsAgreeWithAString) {
    std::mt19937 random(20);
    QString model = RandomText(random, 300000, 60);
    TPlainText text = Built(model, 10000);
    ExpectSameText(text, model, random, "built");
    for (int step = 0; step < 3000; ++step) {
        const int kind = int(random() % 100);
        const int size = model.size();
        // The position ranges over 0..size inclusive, so appending at the end is also drawn.
        int position = size == 0 ? 0 : int(random() % uint(size + 1));
        int length = 0;
        QString inserted;
        if (kind < 50) { // a typed character or a deleted one
            if (random() % 2) inserted = RandomText(random, 1, 10);
            else length = 1;
        } else if (kind < 75) { // a few words or lines
            length = int(random() % 200);
            inserted = RandomText(random, int(random() % 300), 20);
        } else if (kind < 85) { // a span over several pieces
            length = int(random() % 250000);
            inserted = RandomText(random, int(random() % 2000), 40);
        } else if (kind < 95) { // a long insertion, a line or lines
            inserted = RandomText(random, int(random() % 200000), random() % 2 ? 0 : 80);
        } else { // wherever the text is, from far before it to far after it
            // The position runs from -10 to size + 9, and lengths reach 29999, so Replace's
            // clamping is exercised at both ends.
            position = int(random() % uint(size + 20)) - 10;
            length = int(random() % 30000);
            inserted = RandomText(random, int(random() % 30), 5);
        }
        // Keep the text between a few pieces and about a dozen.
        if (size > 900000) length = std::max(length, int(inserted.size()) + 100000);
        // These clamps mirror how Replace treats out-of-range arguments, so the model removes
        // exactly what the store reports.
        const int from = std::clamp(position, 0, size);
        const int count = std::clamp(length, 0, size - from);
        const QString removed = text.Replace(position, length, inserted);
        ASSERT_EQ(removed, model.mid(from, count)) << "step " << step;
        model.replace(from, count, inserted);
        // The full comparison runs every third step and after every large edit; the other steps
        // check only the length, to keep the run short.
        if (step % 3 == 0 || kind >= 75) ExpectSameText(text, model, random, "edited");
        else ASSERT_EQ(text.Length(), model.size());
        // A failed ASSERT inside ExpectSameText returns only from that helper, so the loop must
        // stop here itself.
        if (HasFatalFailure()) return;
    }
    ExpectSameText(text, model, random, "last");
    // Everything removed at once.
    text.Replace(0, text.Length(), u"");
    ExpectSameText(text, QString(), random, "emptied");
}

TEST(PlainText, BuilderFillsTheSameTextInAnyChunks) {
    std::mt19937 random(7);
    const QString model = RandomText(random, 500000, 70);
    // Chunk sizes on either side of 65536, one odd size, and the whole text in one Append must all
    // give the same text with at least 7 pieces.
    for (const int chunk : {1000, 65536, 65537, 333333, 500000}) {
        const TPlainText text = Built(model, chunk);
        ExpectSameText(text, model, random, "built");
        EXPECT_GE(text.PieceCount(), 7) << chunk;
    }
}

// A line of millions of characters is only pieces; editing it in the middle and at its
// ends keeps it one line.
TEST(PlainText, VeryLongLine) {
    std::mt19937 random(10);
    // breakEvery 0 gives no line breaks, so the 3 million characters are one line.
    QString model = RandomText(random, 3'000'000, 0);
    TPlainText text = Built(model, 64 * 1024);
    EXPECT_EQ(text.LineCount(), 1);
    EXPECT_EQ(text.LineLength(0), 3'000'000);
    EXPECT_GE(text.PieceCount(), 40);
    for (int i = 0; i < 200; ++i) {
        // Each edit swaps one character for two, so the line grows by 200 in all.
        const int at = int(random() % uint(model.size()));
        text.Replace(at, 1, u"ЖЖ");
        model.replace(at, 1, QStringLiteral("ЖЖ"));
    }
    // 1.5 million characters are replaced by one '\n', which splits the line into two.
    text.Replace(1'000'000, 1'500'000, u"\n");
    model.replace(1'000'000, 1'500'000, QStringLiteral("\n"));
    ExpectSameText(text, model, random, "cut");
    // Replacing that '\n' with a 2-million-character line without breaks joins the two lines
    // again. The model only drops the '\n', so its size plus 2'000'000 is the expected length.
    text.Replace(1'000'000, 1, RandomText(random, 2'000'000, 0));
    model.replace(1'000'000, 1, QString());
    EXPECT_EQ(text.LineCount(), 1);
    EXPECT_EQ(text.LineLength(0), model.size() + 2'000'000);
}

TEST(PlainText, ReplaceEachAgreesWithReplacementsFromTheEnd) {
    std::mt19937 random(3);
    const QString original = RandomText(random, 400000, 50);
    const struct {
        const char* what;
        int every; // positions about this far apart
        int length;
        QString text;
    } cases[] = {
        {"shorter", 40, 3, "x"},  {"longer, with a line break", 500, 1, "a\nbc"},
        {"removed", 100, 7, ""},  {"inserted", 30, 0, "ё"},
        {"adjacent", 2, 2, "zz"},
    };
    for (const auto& c : cases) {
        std::vector<int> positions;
        // Each next position lies at least `length` past the previous one, so the spans never
        // overlap; with every = 2 they may touch. The loop stops before a span would run past the
        // end. The positions are in the original text's coordinates, and the model applies them
        // from the end so that earlier positions stay valid.
        for (int at = int(random() % 10); at + c.length <= original.size();
             at += c.length + int(random() % uint(c.every)))
            positions.push_back(at);
        TPlainText text = Built(original, 70000);
        text.ReplaceEach(positions, c.length, c.text);
        QString model = original;
        for (auto p = positions.rbegin(); p != positions.rend(); ++p)
            model.replace(*p, c.length, c.text);
        ExpectSameText(text, model, random, c.what);
    }
}

TEST(PlainText, ReplaceRangesOfDifferentTexts) {
    std::mt19937 random(4);
    const QString original = RandomText(random, 300000, 50);
    std::vector<QString> texts;
    std::vector<TPlainText::Range> ranges;
    for (int at = 5; at + 20 < original.size(); at += 20 + int(random() % 3000))
        texts.push_back(RandomText(random, int(random() % 40), 10));
    // Every length is below 20 and every gap is at least 20, so these ranges neither overlap nor
    // touch.
    int at = 5;
    for (const QString& t : texts) {
        ranges.push_back({at, int(random() % 20), t});
        at += 20 + int(random() % 3000);
    }
    // The last regular range gets length 10, so a range starting 2 after it overlaps it; the store
    // is expected to leave that one out. A range starting past the end is expected to be appended,
    // as the model does.
    ranges.back().length = 10;
    ranges.push_back({ranges.back().position + 2, 5, u"overlaps and is left out"});
    ranges.push_back({int(original.size()) + 10, 3, u"past the end"});
    TPlainText text = Built(original, 65536);
    text.ReplaceRanges(ranges);
    QString model = original;
    // The append comes first because every other range lies before the original end, where it
    // shifts nothing.
    model.append(QStringLiteral("past the end"));
    // The model applies the ranges from the last regular one back to the first, skipping the
    // overlapping and past-end ranges at the back.
    for (size_t i = ranges.size() - 2; i-- > 0;)
        model.replace(ranges[i].position, ranges[i].length, ranges[i].text.toString());
    ExpectSameText(text, model, random, "ranges");
}

} // namespace
