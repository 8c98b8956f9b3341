/*
 * Stands in for the program's prompt while alive. expect and expectStart queue steps in order, and
 * each shown prompt is recorded in shown before it is checked against the head of the queue. A
 * match removes that step and returns its answer; a mismatch fails the running test.
 */
#include "tests/support/ScriptedPrompt.h"

#include <QTest>

ScriptedPrompt::ScriptedPrompt() { Prompt::install(this); }
ScriptedPrompt::~ScriptedPrompt() { Prompt::install(nullptr); }

ScriptedPrompt& ScriptedPrompt::expect(const QString& text, Answer answer)
{
    m_script.append({text, answer, false});
    return *this;
}

ScriptedPrompt& ScriptedPrompt::expectStart(const QString& text, Answer answer)
{
    m_script.append({text, answer, true});
    return *this;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const Shown& s : shown) out << s.text;
    return out;
}

Prompt::Answer ScriptedPrompt::show(const QString& caption, const QString& text, Icon icon, Buttons buttons)
{
    shown.append({caption, text, icon, buttons});
    // A prefix step needs only the start of the text to agree; an exact step needs the whole text
    // equal.
    const bool matches = !m_script.isEmpty()
        && (m_script.first().prefix ? text.startsWith(m_script.first().text) : m_script.first().text == text);
    if (!matches) {
        const QByteArray msg = QStringLiteral("unexpected prompt [%1] %2%3")
                                   .arg(caption, text,
                                        m_script.isEmpty() ? QString() : QStringLiteral(" (expected %1)").arg(m_script.first().text))
                                   .toUtf8();
        QTest::qFail(msg.constData(), __FILE__, __LINE__);
        // After failing, answers No to a yes/no prompt and Ok to any other, and leaves the script
        // untouched.
        return buttons == YesNoButtons ? No : Ok;
    }
    return m_script.takeFirst().answer;
}
