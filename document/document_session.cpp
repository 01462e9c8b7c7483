/*
 * Keeps the document's file state around the text control: the current file and code page and the
 * previous pair to fall back on. It also keeps a disk stamp for telling outside changes, the
 * file's line breaks, and the byte values a load brought in along with the reading they came in.
 * Load and ReencodeUnnamed read through TConv watched by WatchedLoad. SaveAs changes no state, so
 * a successful save is reported through Saved. An unnamed text is re-read in another code page
 * through a temporary copy that DelTmpFile removes.
 */
#include "document/document_session.h"

#include "codepage/sysbib.h"
#include "codepage/tconv.h"
#include "core/stream_error.h"
#include "document/load_watch.h"
#include "platform/file_by_name.h"

#include <QFile>

namespace {

// What a completed read learned: the line-break style, when one was found, and one flag for each
// byte value seen.
struct ReadNotes {
    std::optional<LineBreakStyle> breaks;
    std::bitset<256> seen;
};

// Reads `path` into the text in `code`; false when it cannot be opened or read whole.
bool ReadInto(TStreamText& text, const QString& path, TRusCode code, bool pdos, ReadNotes& notes) {
    QFile file;
    if (!OpenByName(file, path, QIODevice::ReadOnly)) return false;
    const TConvState state{code, pdos};
    TConv conversion(state);
    WatchedLoad watched(conversion);
    try {
        // The flag is false only for RTF, which the text control reads itself.
        text.LoadText(file, code != rcRtf, watched);
    } catch (const EStreamError&) {
        // Any stream error counts as a failed read; the notes are left unchanged.
        return false;
    }
    notes = {watched.Breaks(), watched.Seen()};
    return true;
}

// Keeps the first bytes written to it and refuses the rest, which ends the writing there.
class FirstBytes : public QIODevice {
public:
    explicit FirstBytes(qsizetype limit) : limit_(limit) { open(QIODevice::WriteOnly); }
    const QByteArray& Bytes() const { return bytes_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        // For example, with limit 10, 8 bytes kept and a 5-byte write: room is 2, two bytes are
        // kept and -1 is returned, so the write fails there.
        const qint64 room = qMax<qint64>(0, limit_ - bytes_.size());
        bytes_.append(data, qMin(room, length));
        return length <= room ? length : -1;
    }

private:
    QByteArray bytes_;
    qsizetype limit_;
};

} // namespace

void TDocumentSession::RememberCurrent() {
    PrevFile = CurrentFile;
    PrevCode = CurrentCode;
}

// Open only names the file; nothing is read until Load.
void TDocumentSession::Open(const QString& file, TRusCode code) {
    RememberCurrent();
    CurrentFile = file;
    CurrentCode = code;
}

TDocumentSession::LoadOutcome TDocumentSession::Load() {
    LoadOutcome outcome = LoadOutcome::Loaded;
    const FileStatus file = StatusOf(CurrentFile);
    // A path that is not a regular file restores the previous pair. It still clears the modified
    // mark and the temporary copy below, then reports NotFound.
    if (!file.regular) {
        CurrentFile = PrevFile;
        CurrentCode = PrevCode;
        outcome = LoadOutcome::NotFound;
    } else if (const auto refusal =
                   RefuseToLoad(CurrentFile, file.size, MemoryProbe ? MemoryProbe() : -1)) {
        refusal_ = *refusal;
        CurrentFile = PrevFile;
        CurrentCode = PrevCode;
        // TooLarge returns at once, leaving the modified mark and the temporary copy as they were.
        return LoadOutcome::TooLarge;
    } else if (ReadNotes notes; !ReadInto(text_, CurrentFile, CurrentCode, PDos, notes)) {
        // A failed read keeps the new name but forgets its stamp, breaks and seen bytes, and
        // returns before the modified mark is touched.
        stamp_ = {};
        FileBreaks.reset();
        brought_.reset();
        return LoadOutcome::Failed;
    } else {
        stamp_ = DiskStamp::Of(CurrentFile);
        FileBreaks = notes.breaks;
        brought_ = notes.seen;
        broughtCode_ = CurrentCode;
        broughtPDos_ = PDos;
        text_.PlaceCaret(PendingCaret);
    }
    text_.MarkModified(false);
    DelTmpFile();
    return outcome;
}

TDocumentSession::ReencodeOutcome TDocumentSession::ReencodeUnnamed(TRusCode code) {
    QString temp = TempName;
    // A newly claimed name already exists on disk as an empty file.
    if (temp.isEmpty()) temp = UniqueFileName(TempDirectory(), "~tv", "tmp");
    bool written = !temp.isEmpty();
    // The copy is written in the current code page only when it is new or stale; an up-to-date
    // copy is read again as it is.
    if (written && (TempName.isEmpty() || TempStale)) written = SaveAs(temp, CurrentCode).Saved();
    if (!written) {
        // Only a name claimed in this call is removed; an older copy stays.
        if (TempName.isEmpty() && !temp.isEmpty()) RemoveByName(temp); // the name claimed
        return ReencodeOutcome::CopyNotWritten;
    }
    CurrentCode = code;
    // The caret and modified mark are taken before the read replaces the text, and put back after
    // it.
    PendingCaret = text_.Caret();
    const bool modified = text_.IsModified();
    ReadNotes notes;
    if (!ReadInto(text_, temp, code, PDos, notes)) {
        if (TempName.isEmpty()) RemoveByName(temp);
        return ReencodeOutcome::CopyNotRead;
    }
    brought_ = notes.seen; // the breaks are the copy's, not a file's
    broughtCode_ = code;
    broughtPDos_ = PDos;
    text_.PlaceCaret(PendingCaret);
    TempName = temp;
    TempStale = false;
    text_.MarkModified(modified);
    return ReencodeOutcome::Done;
}

SaveResult TDocumentSession::SaveAs(const QString& path, TRusCode code,
                                    const SaveChoices& how) const {
    std::optional<Substitution> substitution;
    // The substitution uses the target's fit, which counts the seen bytes only for the reading
    // they were brought in.
    if (how.replace) substitution = Substitution{FitFor(code), *how.replace};
    const TConvState state{code, PDos, BreaksFor(how), substitution ? &*substitution : nullptr};
    return SaveFile(
        path,
        [&](QIODevice& out) {
            TConv conversion(state);
            text_.SaveText(out, code != rcRtf, conversion);
        },
        TempDirectory());
}

void TDocumentSession::Saved(const QString& path, TRusCode code, const SaveChoices& how) {
    // For RTF the file's breaks are forgotten; otherwise the breaks this save wrote are recorded.
    if (code == rcRtf) FileBreaks.reset();
    else FileBreaks = BreaksFor(how);
    // The seen-byte set holds only under the code page and pseudographics option it was gathered
    // in.
    if (code != broughtCode_ || PDos != broughtPDos_) brought_.reset();
    broughtCode_ = code;
    broughtPDos_ = PDos;
    CurrentFile = path;
    CurrentCode = code;
    stamp_ = DiskStamp::Of(path);
    text_.MarkModified(false);
    DelTmpFile();
}

LineBreakStyle TDocumentSession::BreaksFor(const SaveChoices& how) const {
    return how.keepFileBreaks && FileBreaks ? *FileBreaks : LineBreakStyle::CrLf;
}

CodePageFit TDocumentSession::FitFor(TRusCode code) const {
    // For example, text read as 866 and saved as KOI-8R gets an empty set.
    const bool sameReading = code == broughtCode_ && PDos == broughtPDos_;
    return CodePageFit(code, PDos, sameReading ? brought_ : std::bitset<256>());
}

QByteArray TDocumentSession::Sample(qsizetype limit) const {
    if (!CurrentFile.isEmpty()) {
        QFile file;
        // A named document samples the file on disk, not the text; a read error gives an empty
        // sample.
        if (!OpenByName(file, CurrentFile, QIODevice::ReadOnly)) return {};
        const QByteArray start = file.read(limit);
        return file.error() == QFileDevice::NoError ? start : QByteArray();
    }
    // An unnamed text is written through the converter, so the sample holds the first bytes a save
    // in the current code page would write.
    FirstBytes first(limit);
    const TConvState state{CurrentCode, PDos};
    TConv conversion(state);
    try {
        text_.SaveText(first, CurrentCode != rcRtf, conversion);
    } catch (const EStreamError&) {
        // The text goes on past the limit (or cannot be written in its code page at all).
    }
    return first.Bytes();
}

bool TDocumentSession::ChangedOnDisk() const {
    // An unnamed text, or one with no stamp from a read or save, never counts as changed; neither
    // does a file that has since vanished.
    if (CurrentFile.isEmpty() || !stamp_.exists) return false;
    const DiskStamp now = DiskStamp::Of(CurrentFile);
    return now.exists && !(now == stamp_);
}

void TDocumentSession::Forget() {
    CurrentFile.clear();
    stamp_ = {};
    FileBreaks.reset();
    brought_.reset();
    // -1 matches no code page, so FitFor uses an empty set until a load or save sets it.
    broughtCode_ = -1;
    DelTmpFile();
    PendingCaret = 0;
}

void TDocumentSession::DelTmpFile() {
    // Only an existing copy is removed and its name forgotten.
    if (TempName.isEmpty() || !StatusOf(TempName).exists) return;
    RemoveByName(TempName);
    TempName.clear();
    TempStale = false;
}
