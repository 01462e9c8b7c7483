/*
 * Tells whether the letter at the caret is Cyrillic or Latin and, on X11, locks a matching XKB
 * group for it. On other sessions the Select of NoLayouts does nothing. ForThisSession picks the
 * implementation from the running application, and the X11 one reads the group names again on each
 * Select.
 */
#include "view/keyboard_layout.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef QUORVANE_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/extensions/XKBstr.h>
#endif

namespace {
LetterScript ScriptOf(QChar c) {
    // Letters of other scripts, digits and punctuation all count as no letter.
    if (!c.isLetter()) return LetterScript::NoLetter;
    if (c.script() == QChar::Script_Cyrillic) return LetterScript::Cyrillic;
    if (c.script() == QChar::Script_Latin) return LetterScript::Latin;
    return LetterScript::NoLetter;
}

class NoLayouts : public KeyboardLayouts {
public:
    void Select(LetterScript) override {}
};

#ifdef QUORVANE_HAVE_X11
// Locks the XKB group whose name says Russian (or any Cyrillic layout) for Cyrillic, and the
// first other group for Latin.
class XkbLayouts : public KeyboardLayouts {
public:
    explicit XkbLayouts(Display* display) : display_(display) {}
    void Select(LetterScript script) override {
        // Outside letters the current layout is kept.
        if (script == LetterScript::NoLetter) return;
        const int group = GroupFor(script);
        // No fitting group gives -1, and then nothing is locked.
        if (group >= 0) {
            XkbLockGroup(display_, XkbUseCoreKbd, unsigned(group));
            // Flushed so that the lock request goes out at once rather than waiting in the
            // client's buffer.
            XFlush(display_);
        }
    }

private:
    int GroupFor(LetterScript script) const {
        XkbDescPtr keyboard = XkbAllocKeyboard();
        if (!keyboard) return -1;
        int found = -1;
        if (XkbGetNames(display_, XkbGroupNamesMask, keyboard) == Success && keyboard->names) {
            // Stops at the first fit. With the groups "English (US)" and "Russian", Cyrillic gives
            // 1 and Latin gives 0, the first group whose name has none of the three words.
            for (int g = 0; g < XkbNumKbdGroups && found < 0; ++g) {
                const Atom atom = keyboard->names->groups[g];
                if (atom == 0) continue;
                char* raw = XGetAtomName(display_, atom);
                // A name that cannot be fetched reads as empty and so counts as non-Cyrillic.
                const QString name = QString::fromUtf8(raw ? raw : "");
                if (raw) XFree(raw);
                const bool cyrillic = name.contains("Russian", Qt::CaseInsensitive) ||
                                      name.contains("Cyrillic", Qt::CaseInsensitive) ||
                                      name.contains("Ukrainian", Qt::CaseInsensitive);
                if (cyrillic == (script == LetterScript::Cyrillic)) found = g;
            }
            XkbFreeNames(keyboard, XkbGroupNamesMask, True);
        }
        XkbFreeKeyboard(keyboard, 0, True);
        return found;
    }

    Display* display_;
};
#endif
} // namespace

LetterScript ScriptAt(const QString& text, int caret) {
    // The letter before the caret is preferred: in "abcгде" with the caret at 3, 'c' gives Latin.
    if (caret > 0 && caret <= text.size()) {
        const LetterScript before = ScriptOf(text[caret - 1]);
        if (before != LetterScript::NoLetter) return before;
    }
    // Caret 0 looks only after itself; a caret outside 0…size-1 gives no letter.
    if (caret >= 0 && caret < text.size()) return ScriptOf(text[caret]);
    return LetterScript::NoLetter;
}

std::unique_ptr<KeyboardLayouts> KeyboardLayouts::ForThisSession() {
#ifdef QUORVANE_HAVE_X11
    // Without a GUI application or an X11 display the do-nothing implementation is used.
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (Display* display = x11->display()) return std::make_unique<XkbLayouts>(display);
#endif
    return std::make_unique<NoLayouts>();
}
