#pragma once
#include "frameworks/list/ListWindowDef.h"

class PagedQuery;
class RowSet;

// The rules of a list window without the window: keys of new rows, required fields,
// saving, deleting with the reference check, the shared lookup after closing.
class ListTable {
public:
    ListTable(const ListWindowDef& def, RowSet& rows);

    const ListWindowDef& def() const { return m_def; }
    RowSet& rows() { return m_rows; }

    // Closes and reopens the main query (paged: its first page).
    void load();
    // A window reading its query a page at a time.
    void setPaging(PagedQuery* paging) { m_paging = paging; }
    // A new row in insert state with the schema's column defaults, its key (and code) and
    // the window's defaults; -1 when no key could be had (GetBillCode has told why).
    int beginAdd();
    bool beginEdit(int row);

    enum class SaveResult { Saved, Missing, Failed };
    // Tests the required fields in order (the first empty one is told with its message and
    // its index stored in `missing`), then writes the row; a database refusal shows its text.
    SaveResult save(const EditDialogDef& dialog, int* missing = nullptr);
    void cancel();
    // Refuses a row other data refer to (with CheckDataUsed's message), asks, deletes.
    // A failing delete is ignored and the row stays. True when the row went.
    bool remove(int row);
    // After the window closed: the lookup list of this table shows the changes.
    void closed();

private:
    void fillSchemaDefaults(int row);

    const ListWindowDef& m_def;
    RowSet& m_rows;
    PagedQuery* m_paging = nullptr;
};
