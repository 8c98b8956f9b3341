#pragma once
#include <QString>

// Every message box of the system goes through here. Production installs a QMessageBox
// version (frameworks), tests a scripted one.
class Prompt {
public:
    enum Icon { NoIcon, Information, Warning, Critical, Question };
    enum Buttons { OkButton, YesNoButtons };
    enum Answer { Ok, Yes, No, Cancel };

    virtual ~Prompt() = default;
    virtual Answer show(const QString& caption, const QString& text, Icon icon, Buttons buttons) = 0;

    static Prompt& current();
    static void install(Prompt* prompt); // not owned; nullptr restores the console prompt

    // The shapes the shop's messages take.
    static void plain(const QString& text);                      // caption = program title, no icon
    static void hint(const QString& text, Icon icon = Information); // "系统提示"
    static void info(const QString& text, Icon icon = Information); // "系统信息"
    static bool ask(const QString& caption, const QString& text, Icon icon = Information); // Yes/No, true on Yes
};

// Prints to stderr and answers No/Ok: used before a window system is up (QarvoSetup's
// command line) and as the fallback.
class ConsolePrompt : public Prompt {
public:
    Answer show(const QString& caption, const QString& text, Icon icon, Buttons buttons) override;
};
