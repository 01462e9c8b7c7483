#pragma once

#include "codepage/rus_code.h"
#include "core/font_attributes.h"
#include "settings/recent_files.h"
#include "settings/saved_screens.h"
#include "view/dialogs.h"
#include "view/held_key.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QToolButton;
class TRichEdit;
class TDocumentSession;
class KeyboardLayouts;
class FindDialog;
class WindowPeers;
struct TDragDropInfo;
struct WindowEntry;
class SetupHost;
class TfmSetup;
class TfmAboutForm;
class HelpWindow;
class HelpKey;
struct SaveChoices;
class TPrinterService;
class TRichPrinter;
class TRichPreviewForm;

// The document window: one per process. Its state and handlers keep the names the program's
// documentation gives them; the logic that needs no window lives in small classes beside it
// (recent files, stored options, command line, saving).
class TfmView : public QMainWindow {
    Q_OBJECT
public:
    TfmView(Dialogs& dialogs, QStringList arguments, QWidget* parent = nullptr);
    // Tests put their own keyboard in place of the session's.
    void SetKeyboardLayouts(std::unique_ptr<KeyboardLayouts> layouts);
    ~TfmView() override;

    // ---- State ----
    // The file behind the text: its name, code page, previous ones, temporary copy.
    TDocumentSession& Doc() { return *doc_; }
    const TDocumentSession& Doc() const { return *doc_; }
    bool SettingsApplied = false;
    bool EventsOn = false;
    bool KbdPara = false;
    TFontAttributes DefAttributes; // re-applied after loads
    RecentFiles Recent;

    // ---- Controls ----
    TRichEdit* RichEdit1 = nullptr;
    QToolButton *sbDos, *sbWin, *sbKoi, *sbMac, *sbIso, *sbRtf;
    QToolButton *sbWrap, *sbNew, *sbOpen, *sbSave, *sbPrint, *sbPreview;
    QToolButton *sbCut, *sbCopy, *sbPaste, *sbBack, *sbFind, *sbRepl;
    QToolButton *sbLeft, *sbCenter, *sbRight, *sbBullet, *sbNastr;
    QWidget *Bevel8, *Bevel9, *Bevel10;
    QLabel *Label1, *Label2;
    QMenu *N8, *N14, *N20, *N26, *N33, *N45, *meWnd, *N34, *PopupMenu1;
    QAction *N15, *N6; // "Окно": "Новое окно" and the separator above the windows
    QAction *N9, *N10, *meClsW, *N11, *meOpenW, *N19, *N12, *N5, *mPreview, *N13, *N30, *N43;
    std::array<QAction*, 5> FileItems{}; // File1 … File5
    QAction *mDos, *mWin, *mKoi, *mMac, *mIso, *mRtf, *mUtf8;
    // Editing (menu "Редактирование" and the context menu).
    QAction *mBack, *mCut, *mCopy, *mIns, *mInsF, *mCutStr, *N16;
    QAction *N1, *N2, *N3, *N4, *N7, *mpDelStr;
    // Search.
    QAction *N21, *N23, *N22, *N32, *N24, *N25;
    // Appearance and screens.
    QAction *N27, *N28, *meColor, *meFont, *N47, *N48, *N49, *N50, *N29, *meDefault, *N44;
    std::array<QAction*, 5> mmSaved{}; // mmSaved1 … mmSaved5
    std::array<QAction*, 5> pmSaved{}; // pmSaved1 … pmSaved5
    // Help.
    QAction *N35, *N36, *WWW1, *N18;

    // ---- Editing state ----
    int IndentMode = 0; // 0 none, 1 first line (F11), 2 right (F12), 3 tab stops (F2)
    bool TabCollecting = false;
    QList<double> TabStops;
    int MarkedPos = -1;
    bool DialogsClosed = true;

    QToolButton* CodeButton(int code) const;
    QAction* CodeItem(int code) const;

    // ---- Start-up and window (creation, first showing, activation, closing) ----
    void FormCreate();
    void FormShow();
    void LoadFromCommandLine(); // once the window stands on the screen
    void FormActivate();
    void OfferReload();
    bool FormClose(); // false: the window stays open
    void FormInterface();
    void AllDefault();
    void WaitCaption(const QString& text);
    void FillCaption();
    void TaskBarName();
    void ShowRichEdit(bool show);
    void DelTmpFile();
    void DownButt();
    void StrCount();
    void AllStrCount();
    void SetRect();

    // ---- Loading and re-encoding ----
    void sbOpenClick();
    void LoadNewFile(int caret);
    void LoadNow();
    void Encoding(int code);
    void TempEncoding(int code);
    void N33Click();

    // ---- Saving, the save question, new texts ----
    bool QuestSave();
    bool QuickSave();
    bool SaveTxt();
    void NewText();
    void sbSaveClick();
    void N19Click();
    void N12Click();
    void sbNewClick();
    void N8Click();
    void RichEdit1Change();

    // ---- Editing commands, navigation, status line ----
    void RichEdit1KeyDown(QKeyEvent* event, bool* handled);
    void RichEdit1KeyUp(QKeyEvent* event);
    void RichEdit1MouseDown(QMouseEvent* event);
    void RichEdit1SelectionChange();
    static int PixToInd(int pixels);
    int GetLine() const;
    void PosCounts();
    void PasteText();
    void CopyText();
    void CutText();
    void DeleteLine();
    void N14Click();
    void PopupMenu1Popup();
    void N20Click();
    // ---- Search and replace ----
    bool LastFindIsReplace = false;
    FindDialog* SearchDialog(bool replace); // made on first use, kept for the window's life
    void FindDialogOpen();                  // Ctrl+F, sbFind, N21
    void ReplaceDialogOpen();               // Ctrl+R, sbRepl, N23
    void FindNext();                        // F3, N22
    void ReplaceNext();                     // F4, N32
    void CloseDialogs();
    void FindNew();
    void ReplaceNew();
    void ReplaceAll();
    // Replaces every occurrence from the start of the text as one undo step; the count.
    int ReplaceEverywhere(const QString& what, const QString& with, bool matchCase);

    // ---- Appearance ----
    void meColorClick();
    void meFontClick();
    void SetSelFont(const TFontAttributes& font);
    void sbWrapClick();
    void HintWrap();
    void AlignText(int alignment); // 0 left, 1 right, 2 centre
    void AlignBut();
    void N45Click();
    void sbBulletClick();
    void N50Click();
    void ShowAlignButtons(bool show);

    // ---- Saved screens ----
    SavedScreens Screens; // index 0 the default screen, 1 … 5 as read last
    void FillParamDefault();
    void SavedScrRead();
    void SaveScreen(int n);
    void ChangeScreen(int index);

    // ---- The settings dialog ----
    TfmSetup* SetupOk(); // made on first use, kept for the window's life
    void sbNastrClick();
    void N29Click();
    // The page setup the settings dialog's "Отступы" opens; false when there is no printer
    // to set up (no page setup: no printer).
    std::function<bool()> PageSetupCommand;
    // The settings dialog's input box (caption, prompt); nothing for Cancel. None: Qt's own.
    std::function<std::optional<QString>(const QString&, const QString&)> InputQuery;
    // ---- Help, the About window, the maker's page and mail ----
    void AboutOk();                  // the About window, made on first use
    TfmAboutForm* AboutForm() const; // null until then
    void N36Click();                 // "О программе": centred over the window, modal
    void N35Click();                 // "Содержание": the help at topic 10
    void WWW1Click();                // the maker's web page in the desktop's browser
    void N18Click();                 // a new mail to the author in the desktop's mail program
    void ShowHelp(int context);      // the help window at the topic of a help context number
    HelpWindow* Help() const;        // null until the help is first shown
    int HelpContextFor(QWidget* target) const; // the topic F1 opens for a menu or control
    // ---- Printing ----
    bool BlackWhite = false; // print in black, as the stored page settings say
    bool PrinterOk();
    void BeforePrint();
    void sbPrintClick();
    void N13Click();
    void mPageClick();
    void mPreviewClick();
    // Tests look at the preview window here instead of its running modally.
    std::function<void(TRichPreviewForm&)> PreviewShown;
    void UpdatePrintCommands();
    // Tests put their own printer in place of the system's (before the first print).
    void SetPrinterService(std::unique_ptr<TPrinterService> service);
    TRichPrinter* Printer() const; // none before PrinterOk made it

    // ---- Recent files ----
    void SaveHist();
    void LoadHist();
    void FileClick(int n); // File1Click … File5Click

    // ---- Other windows, Exit, dropped files ----
    WindowPeers& Peers() { return *peers_; }
    void FillMenu();                              // "Окно" opens
    void ChangeWindow(const WindowEntry& window); // a window item chosen
    void N10Click();                              // "Новое окно" (both items, Ctrl+W)
    void meOpenWClick();
    void meClsWClick(); // also Esc
    void N30Click();    // "Выход"
    void WMDropFiles(const TDragDropInfo& info);
    // ---- Which code page: detection, all readings, the status bar (tfmview_detect.cpp) ----
    QAction *mDetect, *mAllCodes, *mDetectOnOpen, *mKeepBreaks;
    QLabel *StatusCode, *StatusBreaks; // the file's code page and line breaks
    void DetectEncoding();             // Ctrl+0, "Определить кодировку"
    void ShowReadings();               // "Все кодировки..."
    // The code page to read a file opened now in: its likely one when the option says so and
    // the file is not among the recent ones, else `otherwise`.
    TRusCode CodeForOpening(const QString& file, TRusCode otherwise);
    void ShowFileFormat();
    // ---- Saving without silent loss (tfmview_lossy.cpp) ----
    // Fills in how a save into `code` goes, asking first when the code page cannot keep every
    // character; false: the user cancelled, and the caret stands on the first such character.
    bool AskSaveChoices(int code, SaveChoices& choices);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildActions();
    void FollowDocument();
    void BuildToolbar(QWidget* panel);
    void BuildMenus();
    void BuildWindowCommands();
    void AcceptDroppedFiles();
    void CloseWhenAsked();
    FileDialogRequest OpenRequest() const;
    void ConnectHelp();
    void BuildCodePageExtras();
    void ApplyAppearance(const struct Appearance& appearance);
    void ApplyDefAttributes();
    bool SaveInto(const QString& path, int code);
    void Message(const QString& text, MsgKind kind = MsgKind::Error);
    void SetDirectories(const QString& file);
    void StorePlacement();
    void ToggleSelStyle(int bit);
    void EscapePressed();
    bool SameAsSearched(const QString& selected) const;
    void ConnectPrinting();

    Dialogs& dialogs_;
    std::unique_ptr<TDocumentSession> doc_;
    std::unique_ptr<KeyboardLayouts> layouts_;
    std::unique_ptr<FindDialog> findDialog_;
    std::unique_ptr<FindDialog> replaceDialog_;
    std::unique_ptr<WindowPeers> peers_;
    std::unique_ptr<SetupHost> setupHost_; // outlives the dialog that uses it
    std::unique_ptr<TfmSetup> setup_;
    std::unique_ptr<TfmAboutForm> aboutForm_;
    std::unique_ptr<HelpWindow> helpWindow_;
    std::unique_ptr<HelpKey> helpKey_;
    QStringList arguments_;
    QString openDirectory_;
    QString saveDirectory_;
    int openFilterIndex_ = 1;
    QButtonGroup* codeButtons_ = nullptr;
    HeldKey f2Held_; // tells a repeat of a held F2 from letting it go
    bool shownOnce_ = false;
    bool askingReload_ = false;
    struct PrintParts;
    std::shared_ptr<PrintParts> print_; // the printer, made on first need
};
