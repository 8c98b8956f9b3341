/*
 * Sends every message through the installed prompt, or through the console prompt when none is
 * installed; the static helpers only fix the caption and the buttons.
 */
#include "core/Prompt.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
ConsolePrompt g_console;
Prompt* g_prompt = nullptr;
} // namespace

Prompt& Prompt::current() { return g_prompt ? *g_prompt : g_console; }
void Prompt::install(Prompt* prompt) { g_prompt = prompt; }

void Prompt::plain(const QString& text)
{
    current().show(QCoreApplication::applicationName(), text, NoIcon, OkButton);
}

void Prompt::hint(const QString& text, Icon icon) { current().show(QStringLiteral("系统提示"), text, icon, OkButton); }
void Prompt::info(const QString& text, Icon icon) { current().show(QStringLiteral("系统信息"), text, icon, OkButton); }

bool Prompt::ask(const QString& caption, const QString& text, Icon icon)
{
    return current().show(caption, text, icon, YesNoButtons) == Yes;
}

Prompt::Answer ConsolePrompt::show(const QString& caption, const QString& text, Icon, Buttons buttons)
{
    std::fprintf(stderr, "[%s] %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    // Nobody can answer on a console, so a question is declined and a notice is just acknowledged.
    return buttons == YesNoButtons ? No : Ok;
}
