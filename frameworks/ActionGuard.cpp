/*
 * Runs one action and turns anything it throws into a critical message with a single OK button: a
 * DbError by its message, any other std::exception by its what() text read in the local 8-bit
 * encoding.
 */
#include "frameworks/ActionGuard.h"

#include "core/Prompt.h"
#include "database/Database.h"

QString ActionGuard::errorText(const QString& reason)
{
    return QStringLiteral("数据库操作失败，当前操作已中止，未保存的内容仍保留在窗口中。\n请检查与数据库服务器的连接后再试。\n\n")
        + reason;
}

bool ActionGuard::run(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const DbError& e) {
        Prompt::current().show(QStringLiteral("错误框"), errorText(e.message()), Prompt::Critical, Prompt::OkButton);
    } catch (const std::exception& e) {
        Prompt::current().show(QStringLiteral("错误框"), errorText(QString::fromLocal8Bit(e.what())), Prompt::Critical,
                               Prompt::OkButton);
    }
    // Reached only after a caught exception; anything thrown that is neither of the two types
    // passes through run uncaught.
    return false;
}
