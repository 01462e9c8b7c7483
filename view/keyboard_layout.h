#pragma once

#include <QString>

#include <memory>

// Which kind of letters the caret stands in: the keyboard follows them when the automatic
// layout switching option is on.
enum class LetterScript { NoLetter, Cyrillic, Latin };

// The script of the letter before the caret, or after it when there is none before.
LetterScript ScriptAt(const QString& text, int caret);

// Switches the desktop's keyboard layout group; does nothing where the session offers no way.
class KeyboardLayouts {
public:
    virtual ~KeyboardLayouts() = default;
    virtual void Select(LetterScript script) = 0;

    // The X11 (XKB) implementation when the application runs on X11, else one that does nothing.
    static std::unique_ptr<KeyboardLayouts> ForThisSession();
};
