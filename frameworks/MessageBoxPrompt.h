#pragma once
#include "core/Prompt.h"

// The production prompt: a QMessageBox with Chinese buttons.
class MessageBoxPrompt : public Prompt {
public:
    // The text as the box shows it: plain text, each CR, LF or CR LF a line break.
    static QString displayText(const QString& text);

    Answer show(const QString& caption, const QString& text, Icon icon, Buttons buttons) override;
};
