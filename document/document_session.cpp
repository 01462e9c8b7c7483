#include "document/document_session.h"

#include "codepage/sysbib.h"
#include "codepage/tconv.h"
#include "core/stream_error.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Reads `path` into the text in `code`; false when it cannot be opened or read whole.
bool ReadInto(TStreamText& text, const QString& path, TRusCode code, bool pdos) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const TConvState state{code, pdos};
    TConv conversion(state);
    try {
        text.LoadText(file, code != rcRtf, conversion);
    } catch (const EStreamError&) {
        return false;
    }
    return true;
}

} // namespace

void TDocumentSession::RememberCurrent() {
    PrevFile = CurrentFile;
    PrevCode = CurrentCode;
}

void TDocumentSession::Open(const QString& file, TRusCode code) {
    RememberCurrent();
    CurrentFile = file;
    CurrentCode = code;
}

TDocumentSession::LoadOutcome TDocumentSession::Load() {
    LoadOutcome outcome = LoadOutcome::Loaded;
    if (CurrentFile.isEmpty() || !QFileInfo(CurrentFile).isFile()) {
        CurrentFile = PrevFile;
        CurrentCode = PrevCode;
        outcome = LoadOutcome::NotFound;
    } else if (const auto refusal = RefuseToLoad(CurrentFile, QFileInfo(CurrentFile).size(),
                                                 MemoryProbe ? MemoryProbe() : -1)) {
        refusal_ = *refusal;
        CurrentFile = PrevFile;
        CurrentCode = PrevCode;
        return LoadOutcome::TooLarge;
    } else if (!ReadInto(text_, CurrentFile, CurrentCode, PDos)) {
        stamp_ = {};
        return LoadOutcome::Failed;
    } else {
        stamp_ = DiskStamp::Of(CurrentFile);
        text_.PlaceCaret(PendingCaret);
    }
    text_.MarkModified(false);
    DelTmpFile();
    return outcome;
}

TDocumentSession::ReencodeOutcome TDocumentSession::ReencodeUnnamed(TRusCode code) {
    QString temp = TempName;
    if (temp.isEmpty()) temp = UniqueFileName(TempDirectory(), "~tv", "tmp");
    bool written = !temp.isEmpty();
    if (written && (TempName.isEmpty() || TempStale)) written = SaveAs(temp, CurrentCode).Saved();
    if (!written) {
        if (TempName.isEmpty() && !temp.isEmpty()) QFile::remove(temp); // the name claimed
        return ReencodeOutcome::CopyNotWritten;
    }
    CurrentCode = code;
    PendingCaret = text_.Caret();
    const bool modified = text_.IsModified();
    if (!ReadInto(text_, temp, code, PDos)) {
        if (TempName.isEmpty()) QFile::remove(temp);
        return ReencodeOutcome::CopyNotRead;
    }
    text_.PlaceCaret(PendingCaret);
    TempName = temp;
    TempStale = false;
    text_.MarkModified(modified);
    return ReencodeOutcome::Done;
}

SaveResult TDocumentSession::SaveAs(const QString& path, TRusCode code) const {
    const TConvState state{code, PDos};
    return SaveFile(
        path,
        [&](QIODevice& out) {
            TConv conversion(state);
            text_.SaveText(out, code != rcRtf, conversion);
        },
        TempDirectory());
}

void TDocumentSession::Saved(const QString& path, TRusCode code) {
    CurrentFile = path;
    CurrentCode = code;
    stamp_ = DiskStamp::Of(path);
    text_.MarkModified(false);
    DelTmpFile();
}

bool TDocumentSession::ChangedOnDisk() const {
    if (CurrentFile.isEmpty() || !stamp_.exists) return false;
    const DiskStamp now = DiskStamp::Of(CurrentFile);
    return now.exists && !(now == stamp_);
}

void TDocumentSession::Forget() {
    CurrentFile.clear();
    stamp_ = {};
    DelTmpFile();
    PendingCaret = 0;
}

void TDocumentSession::DelTmpFile() {
    if (TempName.isEmpty() || !QFile::exists(TempName)) return;
    QFile::remove(TempName);
    TempName.clear();
    TempStale = false;
}
