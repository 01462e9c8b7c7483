#pragma once

#include "codepage/code_page_fit.h"
#include "codepage/line_breaks.h"
#include "codepage/rus_code.h"
#include "document/disk_stamp.h"
#include "document/load_budget.h"
#include "platform/file_saver.h"
#include "richedit/stream_text.h"

#include <QString>

#include <bitset>
#include <functional>
#include <optional>

// What a save does beyond the code page.
struct SaveChoices {
    // In place of the characters the code page does not keep; none: the converters' own way,
    // as when nothing is lost.
    std::optional<Replacement> replace;
    bool keepFileBreaks = false; // the file's own line breaks instead of CR LF
};

// The file behind the text on screen: its name and code page, the previous ones to go back
// to, the caret to restore after a load, and the private copy through which a text without
// a file changes its code page. Every load and save names its code page itself; nothing is
// read from a window. Questions and messages are the window's: this class only does the work
// and says how it went.
class TDocumentSession {
public:
    explicit TDocumentSession(TStreamText& text) : text_(text) {}
    ~TDocumentSession() { DelTmpFile(); }
    TDocumentSession(const TDocumentSession&) = delete;
    TDocumentSession& operator=(const TDocumentSession&) = delete;

    QString CurrentFile;
    QString PrevFile;
    TRusCode CurrentCode = rcDos;
    TRusCode PrevCode = rcDos;
    bool PDos = false; // MS-DOS 866 with pseudographics look-alikes
    int PendingCaret = 0;
    QString TempName;
    bool TempStale = false; // the text changed since its private copy was written
    // How the file ends its lines, as read or last written (none: no file, RTF, or a file
    // without a line break).
    std::optional<LineBreakStyle> FileBreaks;

    bool IsRtf() const { return CurrentCode == rcRtf; }

    // Remembers the file and code page shown now, to go back to when the next one is missing.
    void RememberCurrent();
    // Switches to another file (and code page) to be loaded next.
    void Open(const QString& file, TRusCode code);

    enum class LoadOutcome {
        Loaded,   // the text is the file's, unmodified, the caret at PendingCaret
        NotFound, // no such file: the previous file and code page are current again
        Failed,   // the file could not be read whole; the text is not to be trusted
        TooLarge  // refused before reading (RefusalReason says why); the text stays as it was
    };
    // Reads CurrentFile in CurrentCode; a file the window cannot hold is refused before it
    // is read, and the previous file and code page are current again. Loaded and NotFound leave the
    // text unmodified and the private copy deleted, as after any load.
    LoadOutcome Load();

    enum class ReencodeOutcome { Done, CopyNotWritten, CopyNotRead };
    // A text without a file read again in `code`: written in the current code page to its
    // private copy (unless the copy is up to date) and read back in the new one. The modified
    // flag and the caret stay.
    ReencodeOutcome ReencodeUnnamed(TRusCode code);

    // Writes the text into `path` in `code` (and the current pseudographics option). Writes
    // only: the current file and code page do not change.
    SaveResult SaveAs(const QString& path, TRusCode code, const SaveChoices& how = {}) const;
    // After a successful save of the text as `path` in `code`.
    void Saved(const QString& path, TRusCode code, const SaveChoices& how = {});
    // The line breaks a save writes.
    LineBreakStyle BreaksFor(const SaveChoices& how) const;

    // Which characters a save in `code` keeps. What the current file brought when it was read
    // in this same code page counts as kept: an unedited file is written back as it was.
    CodePageFit FitFor(TRusCode code) const;

    // The start of the file as it is on disk, at most `limit` bytes; for a text without a
    // file, the start of the text written in its code page. Empty when it cannot be read.
    QByteArray Sample(qsizetype limit) const;

    // A new empty text: no file, no private copy, the caret at the start.
    void Forget();
    // The text was edited: a text without a file needs its copy written again.
    void Edited() {
        if (CurrentFile.isEmpty()) TempStale = true;
    }
    void DelTmpFile();

    // Why the last load was refused (TooLarge).
    const QString& RefusalReason() const { return refusal_; }
    // The memory the machine can still give; tests put a figure of their own.
    std::function<qint64()> MemoryProbe = &AvailableMemory;

    // Whether another program changed the file since this session last read or wrote it (a
    // file that is gone is no change to warn about: saving makes it again).
    bool ChangedOnDisk() const;
    // Takes the file as it is on disk now as the one last read (the user chose to keep the text).
    void AcceptDiskState() { stamp_ = DiskStamp::Of(CurrentFile); }

private:
    TStreamText& text_;
    QString refusal_;
    DiskStamp stamp_;
    // The bytes of the text (above ASCII) the last read found, and in which code page.
    std::bitset<256> brought_;
    int broughtCode_ = -1;
    bool broughtPDos_ = false;
};
