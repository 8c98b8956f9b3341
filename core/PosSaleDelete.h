#pragma once
#include <QString>

// Deletes one front-counter sale: its lines and its header in one transaction. The database
// then gives the stock back, returns the card part to the member's balance, takes the points
// off and lowers the member's sales total and count. Shows nothing; false (with the
// database's text in `error`) when the sale was not found or the delete failed, and then
// nothing changed.
bool deletePosSale(const QString& billID, QString* error = nullptr);
