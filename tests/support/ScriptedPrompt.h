#pragma once
#include "core/Prompt.h"

#include <QList>
#include <QString>

// Installed for the life of a test: answers each prompt from the script (matched by text)
// and records it; a prompt nobody expected fails the running test.
class ScriptedPrompt : public Prompt {
public:
    struct Shown {
        QString caption, text;
        Icon icon;
        Buttons buttons;
    };

    ScriptedPrompt();
    ~ScriptedPrompt() override;

    // The next prompt must show exactly `text`; it gets `answer`.
    ScriptedPrompt& expect(const QString& text, Answer answer = Ok);
    // The next prompt must start with `text` (a message that ends with the database's reason).
    ScriptedPrompt& expectStart(const QString& text, Answer answer = Ok);
    bool allAnswered() const { return m_script.isEmpty(); }
    QStringList texts() const;

    QList<Shown> shown;
    Answer show(const QString& caption, const QString& text, Icon icon, Buttons buttons) override;

private:
    struct Step {
        QString text;
        Answer answer;
        bool prefix;
    };
    QList<Step> m_script;
};
