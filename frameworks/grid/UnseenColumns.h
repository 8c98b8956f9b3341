#pragma once
#include <QString>
#include <QStringList>

// Columns a window keeps for its own use (cost, margin, keys), by the window's key and the
// column's title: declared hidden, they are never shown, offered in "设置列...", exported
// or printed, whatever the user's column settings say.
namespace UnseenColumns {
void declare(const QString& windowKey, const QStringList& captions);
bool contains(const QString& windowKey, const QString& caption);
} // namespace UnseenColumns
