#include "codepage/tconv.h"
#include "core/stream_error.h"
#include "richedit/text_stream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

class TextStreamTest : public ::testing::Test {
protected:
    void Load(const QByteArray& bytes, bool plainText = true) {
        QByteArray data = bytes;
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        TConv conv(state);
        text_stream::Load(document, stream, plainText, conv);
    }
    QByteArray Save(bool plainText = true) {
        QByteArray data;
        QBuffer stream(&data);
        stream.open(QIODevice::WriteOnly);
        TConv conv(state);
        text_stream::Save(document, stream, plainText, conv);
        return data;
    }
    QStringList Paragraphs() const {
        QStringList list;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) list << b.text();
        return list;
    }

    TConvState state;
    QTextDocument document;
};

TEST_F(TextStreamTest, KoiFileComesBackByteForByte) {
    state.CurrentCode = rcKoi;
    QByteArray file;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') file.append(char(b));
    file += "\r\nline two\r\n\r\n";
    Load(file);
    EXPECT_EQ(Save(), file);
}

TEST_F(TextStreamTest, LineBreaksOfEveryKindAreSavedAsCrLf) {
    state.CurrentCode = rcWin;
    Load("one\ntwo\rthree\r\nfour\n\rfive");
    EXPECT_EQ(Paragraphs(), QStringList({"one", "two", "three", "four", "", "five"}));
    EXPECT_EQ(Save(), QByteArray("one\r\ntwo\r\nthree\r\nfour\r\n\r\nfive"));
}

TEST_F(TextStreamTest, PairSplitAtTheChunkBorderIsOneBreak) {
    state.CurrentCode = rcDos;
    for (qint64 crAt : {text_stream::kChunkSize - 1, text_stream::kChunkSize}) {
        QByteArray file(crAt, 'x');
        file += "\r\n\xE0";
        Load(file);
        ASSERT_EQ(document.blockCount(), 2) << crAt;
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
    EXPECT_EQ(document.characterCount() - 1, 254);
    EXPECT_EQ(Save(), all);
}

TEST_F(TextStreamTest, NulBytesSurviveLoadAndSave) {
    state.CurrentCode = rcIso;
    const QByteArray file("a\0b\r\n\0\0\r\nc\0", 11);
    Load(file);
    EXPECT_EQ(Save(), file);
}

TEST_F(TextStreamTest, CharactersOutside1251AreSavedAsQuestionMarks) {
    state.CurrentCode = rcWin;
    QTextCursor(&document).insertText(QString::fromUtf16(u"日本 \U0001F600 ok"));
    EXPECT_EQ(Save(), QByteArray("?? ? ok"));
}

TEST_F(TextStreamTest, LineSeparatorInsideAParagraphIsSavedAsCrLf) {
    state.CurrentCode = rcWin;
    QTextCursor(&document).insertText(QString("a") + QChar(QChar::LineSeparator) + "b");
    EXPECT_EQ(Save(), QByteArray("a\r\nb"));
}

TEST_F(TextStreamTest, UnknownCodeReadsUnconvertedAndRefusesToSave) {
    state.CurrentCode = TRusCode(9);
    Load("\xCF\xF0");
    EXPECT_EQ(document.toPlainText(), QString::fromUtf16(u"Пр"));
    EXPECT_THROW(Save(), EStreamError);
    document.clear();
    EXPECT_THROW(Save(), EStreamError) << "an empty text is no reason to report success";
}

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
    EXPECT_EQ(document.characterCount(), 1);
    EXPECT_EQ(Save(), QByteArray());
}

// A device that takes only a few bytes and then refuses.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(qint64 room) : room_(room) { open(WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override {
        if (room_ <= 0) return -1;
        const qint64 n = qMin(len, room_);
        room_ -= n;
        return n;
    }

private:
    qint64 room_;
};

TEST_F(TextStreamTest, ShortWriteIsAnError) {
    state.CurrentCode = rcDos;
    QTextCursor(&document).insertText(QString(200000, u'ж'));
    TConv conv(state);
    FullDisk disk(100000);
    EXPECT_THROW(text_stream::Save(document, disk, true, conv), EStreamError);
}

TEST_F(TextStreamTest, ReadErrorKeepsWhatWasRead) {
    // A device that yields one chunk and then fails.
    class FailingSource : public QIODevice {
    public:
        FailingSource() { open(ReadOnly); }
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char* data, qint64 max) override {
            if (served_) return -1;
            served_ = true;
            const QByteArray part("first\r\nsecond");
            const qint64 n = qMin<qint64>(max, part.size());
            memcpy(data, part.constData(), size_t(n));
            return n;
        }
        qint64 writeData(const char*, qint64) override { return -1; }

    private:
        bool served_ = false;
    } source;
    state.CurrentCode = rcWin;
    TConv conv(state);
    text_stream::Load(document, source, true, conv);
    EXPECT_EQ(Paragraphs(), QStringList({"first", "second"}));
}

} // namespace
