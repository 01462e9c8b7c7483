/*
 * Checks text_stream's Load, Save and ConvertPlain against in-memory buffers, the failing devices
 * from stream_devices.h and a separate loader process. The fixture keeps one TConvState and one
 * QTextDocument for each test. Its Load and Save build a fresh TConv from that state on every
 * call, so a test can change CurrentCode, PDos or Breaks between two calls to read with one
 * setting and write with another. Round trips compare the saved bytes with the loaded file.
 * Failure cases expect EStreamError or EStreamReadError and then check what the document still
 * holds.
 */
#include "codepage/cp1251.h"
#include "codepage/tconv.h"
#include "core/stream_error.h"
#include "richedit/text_stream.h"
#include "stream_devices.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

class TextStreamTest : public ::testing::Test {
protected:
    // The bytes are copied because QBuffer works on a non-const QByteArray. The buffer and the
    // converter live only for this call, so each load sees the state as it is at that moment.
    void Load(const QByteArray& bytes, bool plainText = true) {
        QByteArray data = bytes;
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        TConv conv(state);
        text_stream::Load(document, stream, plainText, conv);
    }
    // Writes into a fresh buffer and returns it. Any exception from text_stream::Save passes
    // straight to the test, which the unknown-code case relies on.
    QByteArray Save(bool plainText = true) {
        QByteArray data;
        QBuffer stream(&data);
        stream.open(QIODevice::WriteOnly);
        TConv conv(state);
        text_stream::Save(document, stream, plainText, conv);
        return data;
    }
    // Gives one string per QTextBlock, so an empty paragraph between two breaks appears as an
    // empty string.
    QStringList Paragraphs() const {
        QStringList list;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) list << b.text();
        return list;
    }

    TConvState state;
    QTextDocument document;
};

// Uses all 254 byte values other than CR and LF, then CRLF-ended lines. The saved output must
// equal the input, so each of those bytes has to map to a character and back.
TEST_F(TextStreamTest, KoiFileComesBackByteForByte) {
    state.CurrentCode = rcKoi;
    QByteArray file;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') file.append(char(b));
    // The two final CRLFs leave an empty last paragraph, and Save must neither add nor drop a
    // break after it.
    file += "\r\nline two\r\n\r\n";
    Load(file);
    EXPECT_EQ(Save(), file);
}

TEST_F(TextStreamTest, LineBreaksOfEveryKindAreSavedAsCrLf) {
    state.CurrentCode = rcWin;
    // A lone LF, a lone CR and a CRLF are each one break. LF followed by CR counts as two breaks,
    // which creates the empty paragraph between four and five.
    Load("one\ntwo\rthree\r\nfour\n\rfive");
    EXPECT_EQ(Paragraphs(), QStringList({"one", "two", "three", "four", "", "five"}));
    EXPECT_EQ(Save(), QByteArray("one\r\ntwo\r\nthree\r\nfour\r\n\r\nfive"));
}

TEST_F(TextStreamTest, PairSplitAtTheChunkBorderIsOneBreak) {
    state.CurrentCode = rcDos;
    // First the CR is the last byte of the first chunk with the LF across the border. Then both
    // bytes sit at the start of the second chunk. Both ways must give exactly one break.
    for (qint64 crAt : {text_stream::kChunkSize - 1, text_stream::kChunkSize}) {
        QByteArray file(crAt, 'x');
        file += "\r\n\xE0";
        Load(file);
        ASSERT_EQ(document.blockCount(), 2) << crAt;
        // The byte after the pair must land in the second paragraph, which shows the pair made no
        // extra empty block.
        EXPECT_EQ(Paragraphs()[1], QString::fromUtf16(u"р"));
    }
}

TEST_F(TextStreamTest, TextIsHeldAsUnicodeOfTheDisplayCodePage) {
    state.CurrentCode = rcDos;
    Load("\x8F\xE0\xA8\xA2\xA5\xE2, \xF0\xAB\xAA\xA0"); // Привет, Ёлка in 866
    EXPECT_EQ(document.toPlainText(), QString::fromUtf16(u"Привет, Ёлка"));
}

TEST_F(TextStreamTest, RtfCodeShowsPlainBytesUnconverted) {
    state.CurrentCode = rcRtf;
    Load("\xCF\xF0\xE8\xE2\xE5\xF2", /*plainText=*/false);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf16(u"Привет"));
}

// The loaded text has no character that PDos affects. Inserting one at the start makes the first
// saved byte depend on PDos, which is read when Save builds its TConv, so flipping it between two
// saves changes only that byte.
TEST_F(TextStreamTest, PseudographicsOptionSwitchedBeforeSaving) {
    state.CurrentCode = rcDos;
    Load("\x95\xA8\xE1\xAE\xAA"); // letters only
    QTextCursor(&document).insertText(QString::fromUtf16(u"«"));
    state.PDos = true;
    EXPECT_EQ(Save(), QByteArray("<\x95\xA8\xE1\xAE\xAA"));
    state.PDos = false;
    EXPECT_EQ(Save(), QByteArray("\xAB\x95\xA8\xE1\xAE\xAA"));
}

TEST_F(TextStreamTest, WindowsCodeWritesTheDisplayBytesUnchanged) {
    state.CurrentCode = rcWin;
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') all.append(char(b));
    Load(all);
    // characterCount also counts the paragraph separator that ends the document, hence the minus
    // one.
    EXPECT_EQ(document.characterCount() - 1, 254);
    EXPECT_EQ(Save(), all);
}

TEST_F(TextStreamTest, NulBytesSurviveLoadAndSave) {
    state.CurrentCode = rcIso;
    // The length of 11 is given explicitly because the literal holds NUL bytes that would
    // otherwise end the array at the first one.
    const QByteArray file("a\0b\r\n\0\0\r\nc\0", 11);
    Load(file);
    EXPECT_EQ(Save(), file);
}

TEST_F(TextStreamTest, CharactersOutside1251AreSavedAsQuestionMarks) {
    state.CurrentCode = rcWin;
    QTextCursor(&document).insertText(QString::fromUtf16(u"日本 \U0001F600 ok"));
    // There is one question mark per character, so the emoji's surrogate pair becomes a single
    // '?', not two.
    EXPECT_EQ(Save(), QByteArray("?? ? ok"));
}

TEST_F(TextStreamTest, LineSeparatorInsideAParagraphIsSavedAsCrLf) {
    state.CurrentCode = rcWin;
    // QChar::LineSeparator keeps a and b in one block, yet Save still writes it as CRLF.
    QTextCursor(&document).insertText(QString("a") + QChar(QChar::LineSeparator) + "b");
    EXPECT_EQ(Save(), QByteArray("a\r\nb"));
}

TEST_F(TextStreamTest, UnknownCodeReadsUnconvertedAndRefusesToSave) {
    state.CurrentCode = TRusCode(9);
    Load("\xCF\xF0");
    EXPECT_EQ(document.toPlainText(), QString::fromUtf16(u"Пр"));
    EXPECT_THROW(Save(), EStreamError);
    // After clear() there is nothing to write, and Save must still throw rather than produce an
    // empty file.
    document.clear();
    EXPECT_THROW(Save(), EStreamError) << "an empty text is no reason to report success";
}

// UTF-8 goes straight to characters and back: any character, with or without a mark, the
// invalid bytes as U+FFFD.
TEST_F(TextStreamTest, Utf8FilesComeBackByteForByte) {
    state.CurrentCode = rcUtf8;
    // Tests three inputs: mixed scripts with an emoji and an empty paragraph, ASCII whose length
    // is given so the NUL byte is kept, and the empty file.
    const QByteArray files[] = {
        QString::fromUtf8("Ёлка «в лесу» — №5…\r\n中文 ελληνικά 😀\r\n\r\nконец").toUtf8(),
        QByteArray("plain ASCII\r\nwith\0NUL", 20),
        QByteArray(),
    };
    for (const QByteArray& file : files) {
        Load(file);
        EXPECT_EQ(Save(), file) << file.toHex().constData();
    }
    // A four-byte character becomes two UTF-16 units. The CRLF after a multi-byte character must
    // still split the paragraphs where expected.
    Load(QString::fromUtf8("Ёлка\r\n😀").toUtf8());
    EXPECT_EQ(Paragraphs(), QStringList({QString::fromUtf8("Ёлка"), QString::fromUtf8("😀")}));
}

TEST_F(TextStreamTest, Utf8MarkIsReadAndNotWritten) {
    state.CurrentCode = rcUtf8;
    const QByteArray body = QString::fromUtf8("Да\r\nнет").toUtf8();
    // The leading three-byte UTF-8 mark is consumed on load, not shown as a character, and Save
    // writes only the body.
    Load("\xEF\xBB\xBF" + body);
    EXPECT_EQ(Paragraphs(), QStringList({QString::fromUtf8("Да"), QString::fromUtf8("нет")}));
    EXPECT_EQ(Save(), body);
}

TEST_F(TextStreamTest, Utf8InvalidBytesShowAsReplacementCharacters) {
    state.CurrentCode = rcUtf8;
    // In the first line, a byte that is never valid in UTF-8 and a lead byte cut short by the CR
    // each become one U+FFFD. In the second line, each of the six bytes gives its own U+FFFD.
    Load("a\xFF\xD0\r\n\xCF\xF0\xE8\xE2\xE5\xF2");
    const QString r(QChar(0xFFFD));
    EXPECT_EQ(Paragraphs(), QStringList({"a" + r + r, QString(6, QChar(0xFFFD))}));
    // Written back as they are now: characters, not the lost bytes (the window asks first).
    EXPECT_EQ(Save(),
              QByteArray("a\xEF\xBF\xBD\xEF\xBF\xBD\r\n") + QByteArray("\xEF\xBF\xBD").repeated(6));
}

// A character whose bytes lie on both sides of a chunk border is one character, wherever
// the border falls in it; a character cut short by the end of the file is one U+FFFD.
TEST_F(TextStreamTest, Utf8CharacterSplitAtTheChunkBorder) {
    state.CurrentCode = rcUtf8;
    const QByteArray emoji = QString::fromUtf8("😀").toUtf8();
    // before runs from kChunkSize-3 to kChunkSize. The chunk border therefore falls after the
    // emoji's third, second or first byte, or just before it.
    for (qint64 before = text_stream::kChunkSize - 3; before <= text_stream::kChunkSize; ++before) {
        const QByteArray file = QByteArray(before, 'x') + emoji + "\r\nЖ";
        Load(file);
        ASSERT_EQ(document.blockCount(), 2) << before;
        EXPECT_EQ(document.begin().text(), QString(before, 'x') + QString::fromUtf8("😀"));
        EXPECT_EQ(Save(), file) << before;
    }
    // The file ends with only two bytes of a four-byte sequence, and that must give exactly one
    // U+FFFD after the last x.
    Load(QByteArray(text_stream::kChunkSize - 1, 'x') + "\xF0\x9F");
    EXPECT_EQ(document.toPlainText().right(2), QString("x") + QChar(0xFFFD));
}

TEST_F(TextStreamTest, TheConverterNamesTheLineBreak) {
    for (const auto& [style, bytes] :
         {std::pair{LineBreakStyle::Lf, QByteArray("a\nb\nc")},
          std::pair{LineBreakStyle::Cr, QByteArray("a\rb\rc")},
          std::pair{LineBreakStyle::CrLf, QByteArray("a\r\nb\r\nc")}}) {
        // Every load uses the same mixed breaks with Breaks set to CrLf, then changes Breaks
        // before saving. The written breaks depend only on the style at save time, for a
        // single-byte code page and for UTF-8 alike.
        for (int code : {rcDos, rcUtf8}) {
            state.CurrentCode = TRusCode(code);
            state.Breaks = LineBreakStyle::CrLf;
            Load("a\rb\nc");
            state.Breaks = style;
            EXPECT_EQ(Save(), bytes) << code;
        }
    }
    // A line break inside a paragraph too.
    state.CurrentCode = rcWin;
    state.Breaks = LineBreakStyle::Lf;
    // clear() drops the text left by the loop, so the inserted line separator is the only break.
    document.clear();
    QTextCursor(&document).insertText(QString("a") + QChar(QChar::LineSeparator) + "b");
    EXPECT_EQ(Save(), QByteArray("a\nb"));
}

// quorvane-convert's path: bytes to bytes, through characters when a side is UTF-8.
TEST_F(TextStreamTest, ConvertPlainThroughCharactersForUtf8) {
    const QString text = QString::fromUtf8("Ёлка\r\nв лесу");
    QByteArray koi;
    // Builds the KOI bytes in two steps: encode to 1251, then convert those bytes in place with
    // WinToKoi.
    cp1251::AppendEncoded(koi, text.constData(), text.size());
    WinToKoi(reinterpret_cast<unsigned char*>(koi.data()), koi.size());
    // Runs ConvertPlain between two QBuffers, with one TConv built from its own state for each
    // side.
    const auto convert = [](const QByteArray& in, int from, int to) {
        QByteArray inData = in, outData;
        QBuffer input(&inData), output(&outData);
        input.open(QIODevice::ReadOnly);
        output.open(QIODevice::WriteOnly);
        const TConvState fromState{TRusCode(from), false}, toState{TRusCode(to), false};
        TConv reading(fromState), writing(toState);
        text_stream::ConvertPlain(input, reading, output, writing);
        return outData;
    };
    // Covers both directions between KOI and UTF-8, a leading mark dropped by a UTF-8 to UTF-8
    // pass, and a character 1251 cannot hold written as '?'.
    EXPECT_EQ(convert(koi, rcKoi, rcUtf8), text.toUtf8());
    EXPECT_EQ(convert(text.toUtf8(), rcUtf8, rcKoi), koi);
    EXPECT_EQ(convert("\xEF\xBB\xBF" + text.toUtf8(), rcUtf8, rcUtf8), text.toUtf8());
    EXPECT_EQ(convert(QString::fromUtf8("中").toUtf8(), rcUtf8, rcWin), QByteArray("?"));
}

// After a load, the undo history must be empty while undo stays enabled, so the old text can't be
// restored by undo.
TEST_F(TextStreamTest, LoadReplacesTheTextAndItsUndoSteps) {
    state.CurrentCode = rcWin;
    QTextCursor(&document).insertText("old text");
    Load("new");
    EXPECT_EQ(document.toPlainText(), "new");
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

TEST_F(TextStreamTest, EmptyFileAndEmptyText) {
    state.CurrentCode = rcKoi;
    Load("");
    // A characterCount of 1 is only the closing paragraph separator, meaning no text at all.
    // Saving it writes zero bytes.
    EXPECT_EQ(document.characterCount(), 1);
    EXPECT_EQ(Save(), QByteArray());
}

TEST_F(TextStreamTest, ShortWriteIsAnError) {
    state.CurrentCode = rcDos;
    // 200000 characters need 200000 bytes in a single-byte code page. FullDisk takes 100000 and
    // then returns -1, and Save must throw rather than stop quietly.
    QTextCursor(&document).insertText(QString(200000, u'ж'));
    TConv conv(state);
    FullDisk disk(100000);
    EXPECT_THROW(text_stream::Save(document, disk, true, conv), EStreamError);
}

TEST_F(TextStreamTest, ReadErrorIsAFailedLoadNeverAShorterText) {
    QByteArray plain;
    // Appends numbered lines until the text fills at least three chunks, so faults can fall in the
    // first chunk, a later chunk or the last bytes.
    for (int line = 0; plain.size() < 3 * text_stream::kChunkSize; ++line)
        plain += "\xf3\xf2\xf0\xee \xe2\xe5\xf7\xe5\xf0 " + QByteArray::number(line) + "\r\n";
    const QByteArray rtf = "{\\rtf1\\ansi " + plain.replace("\r\n", "\\par ") + "}";
    // failAt is the offset where FailingSource starts failing, and piece is the most bytes one
    // read hands over. A piece smaller than kChunkSize makes one chunk take several reads.
    const struct {
        const char* what;
        bool plainText;
        qint64 failAt;
        qint64 piece;
    } cases[] = {
        {"plain, at the first byte", true, 0, text_stream::kChunkSize},
        {"plain, inside the first chunk", true, 1000, text_stream::kChunkSize},
        {"plain, after two whole chunks", true, 2 * text_stream::kChunkSize, 4096},
        {"plain, one byte before the end", true, plain.size() - 1, 100000},
        {"RTF, at the first byte", false, 0, text_stream::kChunkSize},
        {"RTF, in the middle", false, rtf.size() / 2, 5000},
    };
    for (const auto& c : cases) {
        const QByteArray& bytes = c.plainText ? plain : rtf;
        // Text is put in first, so an empty document after the throw shows the old text was
        // dropped and no part of the new text was kept.
        QTextCursor(&document).insertText("the text shown before");
        FailingSource source(bytes, c.failAt, c.piece);
        state.CurrentCode = rcWin;
        TConv conv(state);
        EXPECT_THROW(text_stream::Load(document, source, c.plainText, conv), EStreamReadError)
            << c.what;
        EXPECT_TRUE(document.isEmpty()) << c.what << ": no part is taken for the whole";
        // The same bytes without the fault load whole.
        FailingSource whole(bytes, bytes.size() + 1, c.piece);
        EXPECT_NO_THROW(text_stream::Load(document, whole, c.plainText, conv)) << c.what;
        EXPECT_FALSE(document.isEmpty()) << c.what;
    }
}

TEST_F(TextStreamTest, ReadErrorStopsAConversion) {
    // With 70000-byte pieces the reads hand over 70000, then 70000, then the 10000 bytes before
    // the fault when that many are asked for. The next read fails, and ConvertPlain must throw.
    FailingSource source(QByteArray(200000, 'a'), 150000, 70000);
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    TConv reading(state), writing(state);
    EXPECT_THROW(text_stream::ConvertPlain(source, reading, sink, writing), EStreamReadError);
}

// The window's own path: a file read through QFile, with a read fault injected under a
// second program. A file device that fails keeps its error even when the failing read still
// handed over some bytes.
TEST(StreamLoadOfAFile, ReadErrorInTheMiddleOfAFileIsAFailedLoad) {
    // Writes 528890 bytes of x to a temporary file. It runs the load helper in plain and RTF mode,
    // once with the fault shim preloaded at offset 100001 and once with failAt -1 and the
    // unchanged environment as control.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("text");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(528890, 'x'));
    file.close();
    for (const char* mode : {"plain", "rtf"}) {
        for (const int failAt : {100001, -1}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (failAt >= 0) {
                env.insert("LD_PRELOAD", QUORVANE_FAULT_SHIM);
                // Switches off ASan's link-order check for the preloaded run, appended to any
                // options already set.
                env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
                env.insert("QUORVANE_FAULT_PATH", QFileInfo(path).canonicalFilePath());
                env.insert("QUORVANE_FAULT_READ_AT", QString::number(failAt));
            }
            QProcess loader;
            loader.setProcessEnvironment(env);
            loader.start(QUORVANE_LOAD_HELPER, {path, mode});
            ASSERT_TRUE(loader.waitForFinished(60000));
            // Compares the helper's trimmed standard output. A faulted run must print "failed" and
            // exit with 1, and the clean run must report all 528890 characters, so a partial load
            // would show as a different message.
            const QString said = QString::fromLatin1(loader.readAllStandardOutput()).trimmed();
            if (failAt >= 0) {
                EXPECT_EQ(said, "failed") << mode;
                EXPECT_EQ(loader.exitCode(), 1) << mode;
            } else {
                EXPECT_EQ(said, "loaded 528890") << mode;
                EXPECT_EQ(loader.exitCode(), 0) << mode;
            }
        }
    }
}

} // namespace
