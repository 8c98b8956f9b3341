#pragma once
#include "core/Prompt.h"

// The production prompt: a QMessageBox with Chinese buttons.
class MessageBoxPrompt : public Prompt {
public:
    Answer show(const QString& caption, const QString& text, Icon icon, Buttons buttons) override;
};
