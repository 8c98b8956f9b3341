/*
 * Grabs the native connection handle from the Qt SQL driver and keeps either the sqlite3 pointer
 * or a PGcancel object made from the PGconn, so cancel() can stop a statement on either backend.
 */
#include "database/StatementCancel.h"

#include "database/Database.h"

#include <QSqlDriver>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>

StatementCancel::StatementCancel(Database& db)
{
    const QVariant h = db.handle().driver()->handle();
    if (!h.isValid() || !h.data()) return;
    // The handle is recognised by its QVariant type name; any other driver leaves both pointers
    // null and cancel() does nothing.
    if (std::strcmp(h.typeName(), "sqlite3*") == 0)
        m_sqlite = *static_cast<sqlite3* const*>(h.constData());
    else if (std::strcmp(h.typeName(), "PGconn*") == 0)
        if (PGconn* conn = *static_cast<PGconn* const*>(h.constData())) m_pg = PQgetCancel(conn);
}

StatementCancel::~StatementCancel()
{
    if (m_pg) PQfreeCancel(static_cast<PGcancel*>(m_pg));
}

void StatementCancel::cancel()
{
    if (m_sqlite) sqlite3_interrupt(static_cast<sqlite3*>(m_sqlite));
    if (m_pg) {
        char reason[256];
        PQcancel(static_cast<PGcancel*>(m_pg), reason, sizeof reason);
    }
}
